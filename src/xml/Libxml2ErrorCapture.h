#pragma once

#include <libxml/globals.h>
#include <libxml/xmlerror.h>

namespace vexa::xml {

// While alive, the errors that libxml2 raises on this thread outside a context of their own (those
// of the XML parser, of its decoders) go to a collector, and its unstructured notices are dropped
// rather than printed to standard error. libxml2 keeps these handlers per thread: other threads'
// errors go where they went.
class TLibxml2ErrorCapture {
 public:
  TLibxml2ErrorCapture(void* collected, xmlStructuredErrorFunc collect)
      : FOldHandler(xmlStructuredError),
        FOldContext(xmlStructuredErrorContext),
        FOldNoticeHandler(xmlGenericError),
        FOldNoticeContext(xmlGenericErrorContext) {
    xmlSetStructuredErrorFunc(collected, collect);
    xmlSetGenericErrorFunc(nullptr, IgnoreNotice);
  }
  ~TLibxml2ErrorCapture() {
    xmlSetStructuredErrorFunc(FOldContext, FOldHandler);
    xmlSetGenericErrorFunc(FOldNoticeContext, FOldNoticeHandler);
  }
  TLibxml2ErrorCapture(const TLibxml2ErrorCapture&) = delete;
  TLibxml2ErrorCapture& operator=(const TLibxml2ErrorCapture&) = delete;

 private:
  static void IgnoreNotice(void*, const char*, ...) {}

  xmlStructuredErrorFunc FOldHandler;
  void* FOldContext;
  xmlGenericErrorFunc FOldNoticeHandler;
  void* FOldNoticeContext;
};

}  // namespace vexa::xml

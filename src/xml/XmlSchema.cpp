#include "xml/XmlSchema.h"

#include <fmt/format.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/uri.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace vexa::xml {
namespace {

struct TLibxmlError {
  std::string Message;
  int Line = 0;
  int Column = 0;
};
using TLibxmlErrors = std::vector<TLibxmlError>;

// Keeps libxml2's errors; its warnings are left out. Nothing may be thrown through libxml2, so
// an error that finds no memory to be kept in is lost.
void CollectError(void* errors, xmlErrorPtr error) noexcept {
  if (!error || error->level < XML_ERR_ERROR) return;
  try {
    std::string message = error->message ? error->message : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
      message.pop_back();
    }
    static_cast<TLibxmlErrors*>(errors)->push_back({std::move(message), error->line, error->int2});
  } catch (const std::bad_alloc&) {
  }
}

void IgnoreNotice(void*, const char*, ...) {}

// While alive, the errors that libxml2 raises on this thread outside a schema context (those
// of the XML parser) go to a list, and its unstructured notices are dropped rather than
// printed to standard error.
class TErrorCapture {
 public:
  explicit TErrorCapture(TLibxmlErrors& errors)
      : FOldHandler(xmlStructuredError),
        FOldContext(xmlStructuredErrorContext),
        FOldNoticeHandler(xmlGenericError),
        FOldNoticeContext(xmlGenericErrorContext) {
    xmlSetStructuredErrorFunc(&errors, CollectError);
    xmlSetGenericErrorFunc(nullptr, IgnoreNotice);
  }
  ~TErrorCapture() {
    xmlSetStructuredErrorFunc(FOldContext, FOldHandler);
    xmlSetGenericErrorFunc(FOldNoticeContext, FOldNoticeHandler);
  }
  TErrorCapture(const TErrorCapture&) = delete;
  TErrorCapture& operator=(const TErrorCapture&) = delete;

 private:
  xmlStructuredErrorFunc FOldHandler;
  void* FOldContext;
  xmlGenericErrorFunc FOldNoticeHandler;
  void* FOldNoticeContext;
};

// The folder of the schema being compiled on this thread; outside a compilation nothing may
// be loaded at all.
thread_local const std::filesystem::path* tSchemaFolder = nullptr;

class TCompilingIn {
 public:
  explicit TCompilingIn(const std::filesystem::path& folder) { tSchemaFolder = &folder; }
  ~TCompilingIn() { tSchemaFolder = nullptr; }
  TCompilingIn(const TCompilingIn&) = delete;
  TCompilingIn& operator=(const TCompilingIn&) = delete;
};

// The local file a URL names, or nothing for any other kind of URL.
std::filesystem::path LocalPath(std::string_view url) {
  if (url.substr(0, 7) == "file://") {
    url.remove_prefix(7);
    if (url.substr(0, 10) == "localhost/") url.remove_prefix(9);
  } else if (url.substr(0, 5) == "file:") {
    url.remove_prefix(5);
  } else if (url.find("://") != std::string_view::npos) {
    return {};
  }
  const std::string escaped(url);
  char* unescaped = xmlURIUnescapeString(escaped.c_str(), 0, nullptr);
  if (!unescaped) return {};
  std::filesystem::path path(unescaped);
  xmlFree(unescaped);
  return path;
}

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const auto relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

xmlParserInputPtr LoadFromSchemaFolder(const char* url, const char* id, xmlParserCtxtPtr context) {
  if (!tSchemaFolder || !url) return nullptr;
  const std::filesystem::path local = LocalPath(url);
  if (local.empty()) return nullptr;
  std::error_code error;
  const auto path = std::filesystem::weakly_canonical(local, error);
  if (error || !IsInside(path, *tSchemaFolder)) return nullptr;
  return xmlNoNetExternalEntityLoader(path.c_str(), id, context);
}

void InitLibxml() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(LoadFromSchemaFolder);
  });
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// libxml2 reads the text in the encoding its declaration names, whatever it is told. The head
// of the text with that encoding rewritten as UTF-8 and padded with blanks to the same length,
// so that every line and column stays where it was; empty when nothing needs rewriting.
std::string DeclarationAsUtf8(std::string_view xml) {
  if (xml.size() < 6 || xml.substr(0, 5) != "<?xml" || !IsBlank(xml[5])) return {};
  const std::string_view declaration = xml.substr(0, xml.find("?>"));
  const std::size_t name = declaration.find("encoding");
  if (name == std::string_view::npos) return {};
  std::size_t at = name + 8;
  while (at < declaration.size() && IsBlank(declaration[at])) ++at;
  if (at >= declaration.size() || declaration[at] != '=') return {};
  ++at;
  while (at < declaration.size() && IsBlank(declaration[at])) ++at;
  if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return {};
  const char quote = declaration[at];
  const std::size_t value = at + 1;
  const std::size_t valueEnd = declaration.find(quote, value);
  if (valueEnd == std::string_view::npos) return {};
  std::string head(declaration.substr(0, valueEnd + 1));
  constexpr std::string_view kUtf8 = "UTF-8";
  const std::size_t length = valueEnd - value;
  if (length >= kUtf8.size()) {
    head.replace(value, length + 1,
                 fmt::format("{}{}{}", kUtf8, quote, std::string(length - kUtf8.size(), ' ')));
  } else {
    // Too short to hold the name: the declaration goes without an encoding.
    head.replace(name, valueEnd + 1 - name, std::string(valueEnd + 1 - name, ' '));
  }
  return head;
}

// The document as libxml2 reads it: the rewritten head, then the text itself.
struct TDocumentSource {
  std::string_view Xml;
  std::string Head;
  std::size_t Read = 0;
};

int ReadDocument(void* context, char* buffer, int length) {
  auto& source = *static_cast<TDocumentSource*>(context);
  const std::size_t wanted =
      std::min(static_cast<std::size_t>(length), source.Xml.size() - source.Read);
  for (std::size_t copied = 0; copied < wanted;) {
    const std::size_t at = source.Read + copied;
    const bool inHead = at < source.Head.size();
    const std::string_view from = inHead ? std::string_view(source.Head) : source.Xml;
    const std::size_t end = inHead ? source.Head.size() : source.Xml.size();
    const std::size_t count = std::min(wanted - copied, end - at);
    std::memcpy(buffer + copied, from.data() + at, count);
    copied += count;
  }
  source.Read += wanted;
  return static_cast<int>(wanted);
}

}  // namespace

TXmlSchemaPtr TXmlSchema::Compile(const std::filesystem::path& xsdFile) {
  TLibxmlErrors errors;
  TErrorCapture capture(errors);
  const std::filesystem::path folder = xsdFile.parent_path();
  TCompilingIn compiling(folder);
  xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(xsdFile.c_str());
  if (!parser) throw std::bad_alloc();
  xmlSchemaSetParserStructuredErrors(parser, CollectError, &errors);
  xmlSchemaPtr schema = xmlSchemaParse(parser);
  xmlSchemaFreeParserCtxt(parser);
  if (!schema) {
    throw EXmlSchemaError(fmt::format("Schema file {} does not compile: {}", xsdFile.string(),
                                      errors.empty() ? "unknown error" : errors.front().Message));
  }
  return TXmlSchemaPtr(new TXmlSchema(xsdFile, schema));
}

TXmlSchemaPtr TXmlSchema::FromFile(const std::filesystem::path& xsdFile) {
  InitLibxml();
  std::error_code error;
  const auto path = std::filesystem::canonical(xsdFile, error);
  if (error || !std::filesystem::is_regular_file(path)) {
    throw EXmlSchemaError(fmt::format("Schema file {} cannot be read: {}", xsdFile.string(),
                                      error ? error.message() : "not a regular file"));
  }
  static std::mutex mutex;
  static std::map<std::filesystem::path, TXmlSchemaPtr> compiled;
  std::lock_guard lock(mutex);
  auto& schema = compiled[path];
  if (!schema) schema = Compile(path);
  return schema;
}

TXmlSchema::~TXmlSchema() {
  xmlSchemaFree(FSchema);
}

std::vector<TXmlTextError> TXmlSchema::Validate(std::string_view xml) const {
  TDocumentSource source{xml, DeclarationAsUtf8(xml)};
  TLibxmlErrors errors;
  {
    TErrorCapture capture(errors);
    xmlSchemaValidCtxtPtr context = xmlSchemaNewValidCtxt(FSchema);
    if (!context) throw std::bad_alloc();
    xmlSchemaSetValidStructuredErrors(context, CollectError, &errors);
    xmlParserInputBufferPtr input =
        xmlParserInputBufferCreateIO(ReadDocument, nullptr, &source, XML_CHAR_ENCODING_NONE);
    const int result =
        input ? xmlSchemaValidateStream(context, input, XML_CHAR_ENCODING_UTF8, nullptr, nullptr)
              : -1;
    xmlSchemaFreeValidCtxt(context);
    if (result < 0 && errors.empty()) {
      throw EXmlSchemaError(
          fmt::format("The document could not be validated against {}", FFileName.string()));
    }
  }
  TTextPositions positions(xml);
  std::vector<TXmlTextError> result;
  result.reserve(errors.size());
  for (auto& error : errors) {
    if (error.Line <= 0) {
      result.push_back({std::move(error.Message), {}, 0, 0, 0});
      continue;
    }
    const std::size_t offset = positions.ByteOffsetOf(error.Line, error.Column);
    result.push_back({std::move(error.Message), std::string(positions.SourceLineAt(offset)),
                      error.Line, error.Column, positions.At(offset).CharOffset});
  }
  return result;
}

}  // namespace vexa::xml

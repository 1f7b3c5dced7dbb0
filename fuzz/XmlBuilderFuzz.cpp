// The tree builder on any file (its bytes read as Windows-1252, as the program reads files),
// then the writer on every tree it builds: a text either fails with an error placed inside it,
// or gives a tree with sound positions whose written text parses again into a tree that is
// written the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Windows1252.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlWriter.h"

using namespace vexa::xml;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool SoundPosition(const TNodePosition& p) {
  return p.StartLine >= 1 && p.StartLinePos >= 1 &&
         (p.StartLine < p.FinishLine ||
          (p.StartLine == p.FinishLine && p.StartLinePos <= p.FinishLinePos));
}

void CheckPositions(const IXmlDocumentNodePtr& document) {
  TXmlMappingScanner::Scan(document, [](const IXmlNodePtr& node, bool&) {
    Check(SoundPosition(node->NodePosition()));
    if (node->IsTagNode() && node->AsTagNode()->TextNode()) {
      Check(SoundPosition(node->AsTagNode()->TextNode()->NodePosition()));
    }
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string xml = vexa::platform::windows1252::ToUtf8(
      std::string_view(reinterpret_cast<const char*>(data), size));
  TXmlTextError error;
  const auto first = TXmlMappingBuilder().TryGetXml(xml, error);
  if (!first) {
    Check(!error.Reason.empty() && error.Line >= 1 && error.Column >= 1);
    Check(error.FilePos >= 0 && static_cast<std::size_t>(error.FilePos) <= xml.size());
    return 0;
  }
  CheckPositions(first);
  TXmlMappingWriter writer;
  const std::string written = writer.Write(first, true);
  const auto second = TXmlMappingBuilder().TryGetXml(written, error);
  Check(second != nullptr);
  Check(writer.Write(second, true) == written);
  return 0;
}

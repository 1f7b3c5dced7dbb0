#include "tiss/validation/ValidationUtils.h"

namespace vexa::tiss::validation {

std::string TrimBlanks(std::string_view text) {
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

TMessageSource SourceOf(const xml::IXmlNodePtr& element) {
  if (!element) return {};
  const xml::TNodePosition& position = element->NodePosition();
  return {TrimBlanks(element->Xml()), static_cast<int>(position.StartLine),
          static_cast<int>(position.StartLinePos)};
}

}  // namespace vexa::tiss::validation

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexa::xml {

// The head of a document text: the text up to the end of the root's first child element, with
// the root's end tag added; a small well-formed document that tells what the file is before
// the whole text is parsed. Nothing when the text is not well formed up to there or its root
// has no child element.
std::optional<std::string> DocumentHead(std::string_view xml);

// The byte offset of the document type declaration ("<!DOCTYPE"), read up to the root's start
// tag; nothing when there is none there.
std::optional<std::size_t> DoctypeAt(std::string_view xml);

}  // namespace vexa::xml

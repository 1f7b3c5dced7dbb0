#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xml/XmlExceptions.h"
#include "xml/XmlMessage.h"

// How the tools print messages: one per line, every value escaped so that a line stays one
// line and reads back without ambiguity.
namespace vexa::tools {

enum class TFormat { Text, Tsv };

// Which messages get a line: all of them, or only errors, warnings and fatal messages (the
// text summary still counts every message).
enum class TShown { All, Problems };

// "text" or "tsv"; nothing for any other name.
std::optional<TFormat> ParseFormat(std::string_view name);

// A backslash as \\, a tab as \t, each line break (CR LF, CR or LF) as \n.
std::string Escaped(std::string_view text);
// The same, appended to escaped.
void AppendEscaped(std::string& escaped, std::string_view text);

// Takes the output a piece at a time, each piece whole lines.
using TOutputSink = std::function<void(std::string_view)>;

// The messages of one file, a line each, handed to write in pieces of some tens of KB, so that
// the output of many messages is never held whole:
//   text: FILE:LINE:COLUMN: TYPE: [Guia: N] [Campo: F] REASON [RULE KEY], then the summary,
//         "FILE: 1 erro fatal, 2 erros, 0 avisos, 0 informações, 3 sucessos"
//   tsv:  FILE, TYPE, LINE, COLUMN, RULE KEY, GUIDE NUMBER, FIELD, REASON, separated by tabs
void WriteMessages(std::string_view file, const std::vector<xml::IXmlMessagePtr>& messages,
                   TFormat format, TShown shown, const TOutputSink& write);

// The errors of a document that is not read (it does not parse, or it declares a document
// type), as tiss-check prints them, on standard error.
void PrintUnreadDocument(std::string_view file, const std::vector<xml::IXmlMessagePtr>& errors);

}  // namespace vexa::tools

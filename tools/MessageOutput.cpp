/*
 * Formats the messages of one file as text or tab-separated lines and passes them to a sink in
 * pieces. WriteMessages filters the messages, has each line appended to one shared buffer and
 * hands that over whenever it is large enough. The line writers get a message's rule, guide number
 * and field from FieldsOf and escape the free text, so that a line break inside a value cannot
 * split a line. The buffer is reused after each piece, so a sink must finish with the view, or
 * copy it, before it returns.
 */
#include "MessageOutput.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "CommandLine.h"
#include "tiss/model/PtBrFormat.h"
#include "tiss/validation/ValidationMessages.h"

namespace vexa::tools {

namespace {

using tiss::validation::IValidationIdentityPtr;
using tiss::validation::IValidationMessage;
using tiss::validation::TLoteGuiasMonitoramentoValidationMessage;
using tiss::validation::TLoteGuiasValidationMessage;

// What a line shows of a message, whatever made it: a rule, the parser or an exception. The
// views point into the message and into the rule's identity, which the fields hold.
struct TMessageFields {
  IValidationIdentityPtr Rule;
  std::string_view RuleKey;
  // This view and Campo have no holder here, so the fields must not outlive the message they came
  // from.
  std::string_view NumeroGuia;
  std::string_view Campo;
};

TMessageFields FieldsOf(const xml::IXmlMessage& message) {
  TMessageFields fields;
  const auto* ruleMessage = dynamic_cast<const IValidationMessage*>(&message);
  // The parser's and other plain messages end here with every field empty, which the line writers
  // take as nothing to show.
  if (ruleMessage == nullptr) return fields;
  try {
    // If either call throws, RuleKey stays empty but the guide number and field below are still
    // filled in.
    fields.Rule = ruleMessage->Validation();
    fields.RuleKey = fields.Rule->Name();
  } catch (const std::exception&) {
    // A message that no rule made, though it has the rule messages' shape.
  }
  // The type that also carries a Campo is tried first; in the other order a message matching both
  // would lose it.
  if (const auto* monitoramento =
          dynamic_cast<const TLoteGuiasMonitoramentoValidationMessage*>(&message)) {
    fields.NumeroGuia = monitoramento->NumeroGuia();
    fields.Campo = monitoramento->Campo();
  } else if (const auto* lote = dynamic_cast<const TLoteGuiasValidationMessage*>(&message)) {
    fields.NumeroGuia = lote->NumeroGuia();
  }
  return fields;
}

std::string_view TypeName(xml::TMessageType type) {
  switch (type) {
    case xml::mtInformation:
      return "information";
    case xml::mtWarning:
      return "warning";
    case xml::mtError:
      return "error";
    case xml::mtFatal:
      return "fatal";
    case xml::mtSuccess:
      return "success";
  }
  // Reached only by a value outside the enumerators. With no default in the switch, compilers can
  // warn about an enumerator that has no case.
  return "error";
}

// The summary's words per type, singular and plural, in the order it counts them.
struct TCountName {
  xml::TMessageType Type;
  std::string_view One;
  std::string_view Many;
};
// A type without an entry here would be missing from the summary.
constexpr std::array<TCountName, 5> kCountNames = {{
    {xml::mtFatal, "erro fatal", "erros fatais"},
    {xml::mtError, "erro", "erros"},
    {xml::mtWarning, "aviso", "avisos"},
    {xml::mtInformation, "informação", "informações"},
    {xml::mtSuccess, "sucesso", "sucessos"},
}};

// The lines below take the file name escaped once for all of them, and append to the output.

void AppendSummary(std::string& output, std::string_view escapedFile,
                   const std::vector<xml::IXmlMessagePtr>& messages) {
  // Counts over the whole list once per type, including messages that got no line of their own.
  std::vector<std::string> counts;
  for (const TCountName& name : kCountNames) {
    const auto count = std::count_if(messages.begin(), messages.end(),
                                     [&](const auto& m) { return m->MsgType() == name.Type; });
    // Only 1 takes the singular, so none reads "0 avisos" and one reads "1 aviso".
    counts.push_back(
        fmt::format("{} {}", tiss::TPtBrFormat::Count(count), count == 1 ? name.One : name.Many));
  }
  fmt::format_to(std::back_inserter(output), "{}: {}\n", escapedFile, fmt::join(counts, ", "));
}

void AppendTextLine(std::string& output, std::string_view escapedFile,
                    const xml::IXmlMessage& message) {
  const TMessageFields fields = FieldsOf(message);
  // Absent parts leave no empty brackets: guide 123, no field, reason R and rule key K give
  // "[Guia: 123] R [K]".
  std::string text;
  if (!fields.NumeroGuia.empty()) text += fmt::format("[Guia: {}] ", Escaped(fields.NumeroGuia));
  if (!fields.Campo.empty()) text += fmt::format("[Campo: {}] ", Escaped(fields.Campo));
  text += Escaped(message.Reason());
  if (!fields.RuleKey.empty()) text += fmt::format(" [{}]", fields.RuleKey);
  fmt::format_to(std::back_inserter(output), "{}:{}:{}: {}: {}\n", escapedFile, message.Line(),
                 message.LinePos(), TypeName(message.MsgType()), text);
}

void AppendTsvLine(std::string& output, std::string_view escapedFile,
                   const xml::IXmlMessage& message) {
  const TMessageFields fields = FieldsOf(message);
  // Every line has seven tabs, whatever is empty, so each column keeps its position for a reader
  // that splits on them.
  fmt::format_to(std::back_inserter(output), "{}\t{}\t{}\t{}\t{}\t", escapedFile,
                 TypeName(message.MsgType()), message.Line(), message.LinePos(), fields.RuleKey);
  AppendEscaped(output, fields.NumeroGuia);
  output += '\t';
  AppendEscaped(output, fields.Campo);
  output += '\t';
  AppendEscaped(output, message.Reason());
  output += '\n';
}

}  // namespace

std::optional<TFormat> ParseFormat(std::string_view name) {
  if (name == "text") return TFormat::Text;
  if (name == "tsv") return TFormat::Tsv;
  return std::nullopt;
}

std::string Escaped(std::string_view text) {
  std::string escaped;
  // A lower bound: each escape is two characters and replaces one or two, so the result is never
  // shorter than the text.
  escaped.reserve(text.size());
  AppendEscaped(escaped, text);
  return escaped;
}

// For a, tab, b, CR, LF the first round appends a and the tab's escape, the second appends b and a
// single line-break escape, and the loop ends.
void AppendEscaped(std::string& escaped, std::string_view text) {
  // The backslash has to be escaped too, or a value holding a backslash followed by n would read
  // back as a line break.
  const auto special = [](char c) { return c == '\\' || c == '\t' || c == '\r' || c == '\n'; };
  // Runs without a character to escape are appended whole.
  for (std::size_t i = 0; i < text.size();) {
    const auto run =
        std::find_if(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), special);
    const auto at = static_cast<std::size_t>(run - text.begin());
    escaped.append(text.substr(i, at - i));
    // Nothing special is left, and text[at] below would be past the end.
    if (at == text.size()) break;
    // Moved on before the switch, so that the CR case can look at the next character and swallow
    // the LF of a pair.
    i = at + 1;
    switch (text[at]) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        if (i < text.size() && text[i] == '\n') ++i;
        escaped += "\\n";
        break;
      default:
        escaped += "\\n";
    }
  }
}

void WriteMessages(std::string_view file, const std::vector<xml::IXmlMessagePtr>& messages,
                   TFormat format, TShown shown, const TOutputSink& write) {
  const auto isShown = [shown](const xml::IXmlMessage& message) {
    const xml::TMessageType type = message.MsgType();
    return shown == TShown::All || type == xml::mtError || type == xml::mtWarning ||
           type == xml::mtFatal;
  };
  constexpr std::size_t kPiece = 64 * 1024;
  const std::string escapedFile = Escaped(file);
  std::string output;
  // The size is checked after a line is appended, so a piece can exceed kPiece by part of a line;
  // the extra 4 KB usually takes that without reallocating.
  output.reserve(kPiece + 4 * 1024);
  for (const auto& message : messages) {
    if (!isShown(*message)) continue;
    if (format == TFormat::Tsv) {
      AppendTsvLine(output, escapedFile, *message);
    } else {
      AppendTextLine(output, escapedFile, *message);
    }
    if (output.size() >= kPiece) {
      write(output);
      // Keeps the capacity, so later pieces reuse the same memory.
      output.clear();
    }
  }
  // Uses the unfiltered list, so text output has a summary even when no message is shown, while
  // tsv output may then be empty and write is not called.
  if (format == TFormat::Text) AppendSummary(output, escapedFile, messages);
  if (!output.empty()) write(output);
}

void PrintUnreadDocument(std::string_view file, const std::vector<xml::IXmlMessagePtr>& errors) {
  // Through PrintErrors a failed write is remembered and ends the run with kCannotRun in
  // ExitStatusAfterOutput.
  WriteMessages(file, errors, TFormat::Text, TShown::Problems, &PrintErrors);
}

}  // namespace vexa::tools

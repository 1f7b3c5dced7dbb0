/*
 * Turns validation messages into plain rows and writes such rows out as a text report. Each
 * message is copied into a row numbered by its position, and the report then works from the rows
 * alone, so it carries the same numbers and trimmed excerpts. A placeholder row has the same shape
 * but is built without a message.
 */
#include "app/zelvano/MessageRows.h"

#include <fmt/format.h>

#include "platform/Funcoes.h"

namespace zelvano {

namespace {

std::string TrimmedBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Blank or empty text ends here, so the search for the last non-blank below always finds one.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Lines at CR LF, a lone CR or a lone LF.
std::vector<std::string> Lines(const std::string& text) {
  // Starting with one line keeps the result non-empty even for empty text, which lets the report
  // call front() unchecked; "a\r\nb" gives two lines and a trailing break adds an empty one.
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

}  // namespace

TMessageRow MessageRow(const vexa::xml::IXmlMessage& message, int id) {
  TMessageRow row;
  row.Id = id;
  row.MsgId = message.Id();
  row.HasSolvers = !message.Solvers().empty();
  row.MsgType = message.MsgType();
  row.Msg = message.Msg();
  row.Reason = vexa::platform::RemoverEntreChaves(message.Reason());
  row.SrcText = TrimmedBlanks(message.SrcText());
  row.Line = message.Line();
  row.LinePos = message.LinePos();
  row.FilePos = message.FilePos();
  return row;
}

std::vector<TMessageRow> MessageRows(const TMessageList& messages) {
  std::vector<TMessageRow> rows;
  rows.reserve(messages.size());
  for (const auto& message : messages) {
    // The size is read before the push, so ids run from 1 in message order.
    rows.push_back(MessageRow(*message, static_cast<int>(rows.size()) + 1));
  }
  return rows;
}

TMessageRow PlaceholderRow(TPlaceholder kind) {
  TMessageRow row;
  row.Id = 1;
  row.MsgType = kPlaceholderType;
  row.Msg = kind == TPlaceholder::Validando
                ? "Validando arquivo...\r\nAguarde enquanto o zelvano analisa o arquivo."
                : "Convertendo arquivo...\r\nAguarde enquanto o zelvano converte a versão desse "
                  "arquivo.";
  return row;
}

std::string MensagensTxt(const std::string& fileName, const std::string& versaoTiss,
                         const std::vector<TMessageRow>& rows) {
  const std::string equals(59, '=');
  std::string text = equals + "\r\nRELATÓRIO DE MENSAGENS DE VALIDAÇÃO DE ARQUIVO XML TISS\r\n" +
                     equals + "\r\n\r\nArquivo: " + fileName + "\r\n";
  if (!versaoTiss.empty()) text += "\r\nVersão TISS: " + versaoTiss + "\r\n";
  text += fmt::format("\r\nQtde de mensagens: {}\r\n", rows.size());
  // Eleven spaces match the eleven characters of "DESCRIÇÃO: ", so continuation lines align under
  // the first; changing that label means changing this width.
  const std::string indent(11, ' ');
  for (const TMessageRow& row : rows) {
    text += fmt::format("\r\n{}\r\n\r\nNo: {}\r\n\r\nTRECHO: {}\r\n\r\n", std::string(59, '-'),
                        row.Id, row.SrcText);
    const std::vector<std::string> lines = Lines(row.Msg);
    text += "DESCRIÇÃO: " + lines.front() + "\r\n";
    for (std::size_t i = 1; i < lines.size(); ++i) text += indent + lines[i] + "\r\n";
  }
  return text;
}

}  // namespace zelvano

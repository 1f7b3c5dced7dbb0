#pragma once

#include <string>
#include <vector>

#include "app/zelvano/EventsFwd.h"

// The rows of the message panel, one plain struct per message, and the text export of them.
namespace zelvano {

// The type of the row that stands alone while a validation or a conversion runs.
inline constexpr int kPlaceholderType = 5;

struct TMessageRow {
  int Id = 0;         // position in the list, from 1
  std::string MsgId;  // the message's id; empty for the placeholder
  bool HasSolvers = false;
  int MsgType = 0;      // TMessageType, or kPlaceholderType
  std::string Msg;      // the message's prefix (its line ...) and reason, whole
  std::string Reason;   // the reason without its {...} spans
  std::string SrcText;  // trimmed
  int Line = 0;
  int LinePos = 0;
  int FilePos = 0;
};

// The row of a message at position id (from 1).
TMessageRow MessageRow(const vexa::xml::IXmlMessage& message, int id);
std::vector<TMessageRow> MessageRows(const TMessageList& messages);

enum class TPlaceholder { Validando, Convertendo };
TMessageRow PlaceholderRow(TPlaceholder kind);

// The messages report as a text file (UTF-8, CR LF): a header with the file name without its
// folder, the TISS version when there is one and the count, then one block per row whose
// further lines of the description are indented under its first.
std::string MensagensTxt(const std::string& fileName, const std::string& versaoTiss,
                         const std::vector<TMessageRow>& rows);

}  // namespace zelvano

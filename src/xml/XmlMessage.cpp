/*
 * Builds the messages shown to the user from a type, a reason, the source text and a position. The
 * named factories fix the type and go through Create, while TXmlError fixes mtError and has a
 * Create of its own, so that its callers get the derived type. The shown text is not stored: Msg
 * joins the virtual MessagePrefix and the reason at each call.
 */
#include "xml/XmlMessage.h"

#include <fmt/format.h>

namespace vexa::xml {

// Draws a new identifier for the message. FSolvers starts empty; fixes are added later through
// Solvers().
TXmlMessage::TXmlMessage(TMessageType msgType, TMessageText reason, std::string srcText, int line,
                         int linePos, int filePos)
    : FId(platform::TSequentialGuid::New()),
      FMsgType(msgType),
      FReason(std::move(reason)),
      FSrcText(std::move(srcText)),
      FLine(line),
      FLinePos(linePos),
      FFilePos(filePos) {}

std::shared_ptr<TXmlMessage> TXmlMessage::Create(TMessageType msgType, TMessageText reason,
                                                 std::string srcText, int line, int linePos,
                                                 int filePos) {
  return std::make_shared<TXmlMessage>(msgType, std::move(reason), std::move(srcText), line,
                                       linePos, filePos);
}

std::shared_ptr<TXmlMessage> TXmlMessage::CreateSuccess(TMessageText reason, std::string srcText,
                                                        int line, int linePos, int filePos) {
  return Create(mtSuccess, std::move(reason), std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TXmlMessage> TXmlMessage::CreateInfo(TMessageText reason, std::string srcText,
                                                     int line, int linePos, int filePos) {
  return Create(mtInformation, std::move(reason), std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TXmlMessage> TXmlMessage::CreateWarn(TMessageText reason, std::string srcText,
                                                     int line, int linePos, int filePos) {
  return Create(mtWarning, std::move(reason), std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TXmlMessage> TXmlMessage::CreateError(TMessageText reason, std::string srcText,
                                                      int line, int linePos, int filePos) {
  return Create(mtError, std::move(reason), std::move(srcText), line, linePos, filePos);
}

std::string TXmlMessage::Msg() const {
  std::string prefix = MessagePrefix();
  if (prefix.empty()) return FReason.Text();
  return prefix + ' ' + FReason.Text();
}

std::string TXmlMessage::MessagePrefix() const {
  if (FLine == 0) return {};
  return fmt::format("[Linha: {}]", FLine);
}

TXmlError::TXmlError(TMessageText reason, std::string srcText, int line, int linePos, int filePos)
    : TXmlMessage(mtError, std::move(reason), std::move(srcText), line, linePos, filePos) {}

std::shared_ptr<TXmlError> TXmlError::Create(TMessageText reason, std::string srcText, int line,
                                             int linePos, int filePos) {
  return std::make_shared<TXmlError>(std::move(reason), std::move(srcText), line, linePos, filePos);
}

// Line, column and offset are narrowed to int, so each must fit one.
std::shared_ptr<TXmlError> TXmlError::At(const TXmlTextError& error, std::string srcText) {
  return Create(error.Reason, std::move(srcText), static_cast<int>(error.Line),
                static_cast<int>(error.Column), static_cast<int>(error.FilePos));
}

}  // namespace vexa::xml

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/SequentialGuid.h"
#include "xml/XmlTextPositions.h"

// The message model: every finding of a check reaches the user as one of these, with its
// position in the source text and the automatic fixes offered for it.
namespace vexa::xml {

enum TMessageType { mtInformation, mtWarning, mtError, mtFatal, mtSuccess };

// An automatic fix offered with a message. Solve changes the checked tree, so the other
// messages of the same validation, their positions and their fixes, are stale after it: the
// document is validated again before another fix is applied.
class ISolver {
 public:
  virtual ~ISolver() = default;
  virtual std::string Id() const = 0;
  virtual std::string Name() const = 0;
  virtual std::string Description() const = 0;
  virtual void Solve() = 0;
  // The whole document as it reads after Solve.
  virtual std::string SolvedXml() = 0;
};
using ISolverPtr = std::shared_ptr<ISolver>;
using TSolverList = std::vector<ISolverPtr>;

// The text of a message. Copies share one string, so a rule that says the same thing of guide
// after guide keeps its text once.
class TMessageText {
 public:
  TMessageText(std::string text) : FText(std::make_shared<const std::string>(std::move(text))) {}
  TMessageText(const char* text) : TMessageText(std::string(text)) {}
  const std::string& Text() const { return *FText; }

 private:
  std::shared_ptr<const std::string> FText;
};

class IXmlMessage {
 public:
  virtual ~IXmlMessage() = default;
  virtual std::string Id() const = 0;
  virtual TMessageType MsgType() const = 0;
  // The text shown to the user: position prefix, then the reason.
  virtual std::string Msg() const = 0;
  virtual const std::string& Reason() const = 0;
  virtual const std::string& SrcText() const = 0;
  // 1-based; 0 when the message has no position.
  virtual int Line() const = 0;
  virtual int LinePos() const = 0;
  // Character offset in the file; 0 when the source gives none.
  virtual int FilePos() const = 0;
  // The check that makes the message adds its fixes here.
  virtual TSolverList& Solvers() = 0;
  virtual const TSolverList& Solvers() const = 0;
};
using IXmlMessagePtr = std::shared_ptr<IXmlMessage>;

class TXmlMessage : public virtual IXmlMessage {
 public:
  TXmlMessage(TMessageType msgType, TMessageText reason, std::string srcText, int line, int linePos,
              int filePos);

  static std::shared_ptr<TXmlMessage> Create(TMessageType msgType, TMessageText reason,
                                             std::string srcText, int line, int linePos,
                                             int filePos);
  static std::shared_ptr<TXmlMessage> CreateSuccess(TMessageText reason, std::string srcText,
                                                    int line, int linePos, int filePos);
  static std::shared_ptr<TXmlMessage> CreateInfo(TMessageText reason, std::string srcText, int line,
                                                 int linePos, int filePos);
  static std::shared_ptr<TXmlMessage> CreateWarn(TMessageText reason, std::string srcText, int line,
                                                 int linePos, int filePos);
  static std::shared_ptr<TXmlMessage> CreateError(TMessageText reason, std::string srcText,
                                                  int line, int linePos, int filePos);

  std::string Id() const override { return FId.Text(); }
  TMessageType MsgType() const override { return FMsgType; }
  std::string Msg() const override;
  const std::string& Reason() const override { return FReason.Text(); }
  const std::string& SrcText() const override { return FSrcText; }
  int Line() const override { return FLine; }
  int LinePos() const override { return FLinePos; }
  int FilePos() const override { return FFilePos; }
  TSolverList& Solvers() override { return FSolvers; }
  const TSolverList& Solvers() const override { return FSolvers; }

  // "[Linha: n]" for a positioned message, empty otherwise; subclasses append their own parts.
  virtual std::string MessagePrefix() const;

 private:
  platform::TSequentialGuid FId;
  TMessageType FMsgType;
  TMessageText FReason;
  std::string FSrcText;
  int FLine;
  int FLinePos;
  int FFilePos;
  TSolverList FSolvers;
};

// A parse or schema error of a document text.
class TXmlError : public TXmlMessage {
 public:
  TXmlError(TMessageText reason, std::string srcText, int line, int linePos, int filePos);

  static std::shared_ptr<TXmlError> Create(TMessageText reason, std::string srcText, int line,
                                           int linePos, int filePos);
  // The error at its place in the text, with srcText for its source line.
  static std::shared_ptr<TXmlError> At(const TXmlTextError& error, std::string srcText);
};

}  // namespace vexa::xml

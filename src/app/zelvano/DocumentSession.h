#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/zelvano/Interfaces.h"
#include "app/zelvano/TextDigest.h"
#include "platform/Executor.h"
#include "platform/Observable.h"
#include "tiss/model/ModelInterfacesFwd.h"
#include "tiss/model/TissEnums.h"

namespace vexa::tiss::document {
struct TConversionTargets;
struct TValidation;
}  // namespace vexa::tiss::document

namespace zelvano {

class IDocumentLog;

enum class TNotice { Information, Error };

// What a document session needs of the window that shows it: the editor's text, a few things to
// show, and the user's answers. Tests script it.
class IDocumentView {
 public:
  virtual ~IDocumentView() = default;

  // The text in the editor.
  virtual std::string Text() const = 0;
  // Puts a text that a command made (a fix, a conversion, a guide command, the format) in the
  // editor's place, and the session marks the file modified; or the text that a save read back,
  // which is the file's.
  virtual void SetText(const std::string& text) = 0;
  // The same, the text beginning the editor's undo history: no undo reaches back before it.
  virtual void SetTextAsNew(const std::string& text) = 0;
  // A conversion runs: the editor is read-only and the messages say so; false puts back the
  // messages shown before.
  virtual void ShowConverting(bool converting) = 0;
  // Work on the document runs on a worker (an export): the editor is read-only meanwhile.
  virtual void ShowWorking(bool working) = 0;
  // The names of the commands that run once the validation in progress ends, in order; none
  // when nothing waits.
  virtual void ShowWaitingCommands(const std::vector<std::string>& commands) = 0;
  // The guides of the validation after a guide command are shown: the guide at that position
  // (from 1) becomes the current one.
  virtual void ShowGuide(int ordem) = 0;
  // The editor goes to a line (from 1).
  virtual void GoToLine(int line) = 0;
  virtual void Notify(const std::string& text, TNotice kind) = 0;
  // A question answered with "Sim" or "Não"; "Não" is the default.
  virtual bool Confirm(const std::string& title, const std::string& question) = 0;

  // The fix to apply of several; -1 when none was chosen.
  virtual int ChooseSolver(const std::vector<std::string>& descriptions) = 0;
  // The version to convert to; empty when the user gave up.
  virtual std::string ChooseTargetVersion(
      const vexa::tiss::document::TConversionTargets& targets) = 0;
  // The regime of attendance for the guides without one; nothing when the user gave up.
  virtual std::optional<std::string> ChooseRegimeAtendimento() = 0;
  // The guide's boxes edited in its tree; false when the user gave up.
  virtual bool EditGuide(const std::string& versao,
                         const vexa::tiss::binding::IGuiaTissPtr& guia) = 0;
};

// One open document as the window works on it, without the window: the last validation and the
// text it validated, whether the editor's text is still that text, and the commands that act on
// a validation (fixes, guide edit and deletion, conversion, format, the text export, reports).
// A command asked for while the editor's text differs from the validated one validates the
// current text first and runs on that result; a command asked for while a validation runs waits
// for its end, once however often it is asked for, and one asked for while a conversion or an
// export runs is refused with a notice. Waiting commands run one at a time, in the order asked:
// the next starts once the one before has ended (its dialogs closed, its rewrite validated, its
// work done), and a command asked for while another runs (inside its dialog's event loop) waits
// behind it. Each dialog's answer applies to the validation it was asked about: when that is gone
// once the dialog has closed, nothing changes and the user is told why.
// Everything runs on the executor's thread; the conversion's work runs on a worker of it.
class TDocumentSession {
 public:
  using TEnabledValidationsSource = std::function<TEnabledValidationsPtr()>;

  TDocumentSession(IZelvanoControllerPtr controller, IDocumentView& view, IDocumentLog& log,
                   vexa::platform::IExecutorPtr executor,
                   TEnabledValidationsSource enabledValidations);
  ~TDocumentSession();
  TDocumentSession(const TDocumentSession&) = delete;
  TDocumentSession& operator=(const TDocumentSession&) = delete;

  // A file is open, its text in the editor, and neither a validation nor a conversion runs.
  bool Ready() const;
  // A conversion or other work on the document's tree runs on a worker.
  bool Busy() const { return FConverting || FWorking; }
  // A command runs: its dialog is open, or its work runs on a worker.
  bool CommandRunning() const { return FCommandsRunning > 0 || Busy(); }
  // The last published validation; nothing before the first and after a validation started.
  const std::shared_ptr<vexa::tiss::document::TValidation>& Validation() const {
    return FValidation;
  }
  const vexa::tiss::binding::IArquivoTissPtr& ArquivoTiss() const;
  // The messages shown of the last validation.
  const TMessageList& Messages() const { return FMessages; }
  // The batch of the last validation; nothing without one.
  vexa::tiss::binding::ILoteGuiasPtr LoteGuias() const;
  // The editor holds the text of the last validation, and no command has changed its tree.
  bool IsCurrent() const;
  // The text may be changed and saved: the editor holds the file byte for byte, read in an
  // encoding the program writes. Otherwise the document is only shown (and, held whole, may be
  // saved under another name), and the commands that change the text are refused.
  bool Editable() const;
  // The editor holds the file's text byte for byte.
  bool HoldsFileExactly() const { return FTextShown && FTextExact; }

  // The text of a file just loaded is in the editor, byte for byte when exact, and is validated:
  // an editable file of three lines or fewer is shown pretty-printed first (one that is not well
  // formed, or that declares a document type, stays as it is). Until then every command is
  // refused.
  void FileOpened(std::shared_ptr<const std::string> text, bool exact);
  void ExecutarNovoTeste();
  void FormatarXML();
  // Converts the editor's text of a guide batch to the version the user chooses, on a worker;
  // the converted text replaces the editor's and is validated. A failure leaves both as they were.
  void ConverterVersao();
  // Applies a fix of the message with that id and validates again.
  void ExecuteSolver(const std::string& messageId);
  // The same once the event in progress (the click that asked for it) is done; one at a time.
  void ExecuteSolverLater(const std::string& messageId);
  // The guide at that position of the batch (from 1) edited by the user.
  void EditarGuia(int ordem);
  // The guides at those positions deleted, after the user confirms.
  void ExcluirGuias(const std::vector<int>& ordens);
  // Runs command (a report), named as the user asked for it, on the validation of the editor's
  // text.
  void OnValidatedText(const std::string& name, std::function<void()> command);
  // The messages shown, as the text file of their export; empty without messages. Taken before
  // the save dialog is asked, which a validation started meanwhile would leave nothing to take.
  std::string MensagensTXT() const;
  // Writes that text to target; a failure is told.
  void ExportarMensagensTXT(const std::string& text, const std::string& target);
  // Runs work, which reads the validation's tree, on a worker, with every command refused until
  // done runs on the executor's thread; the next waiting command runs after done. Work must
  // catch its own exceptions.
  void RunInBackground(std::function<void()> work, std::function<void()> done);

 private:
  // The finding that a fix was asked for; the same in the result of validating the edited text
  // when the same rule reports it at the same source text.
  struct TFinding {
    int MsgType;
    std::string RuleOrReason;
    std::string SrcText;
    bool operator==(const TFinding&) const = default;
  };
  static TFinding FindingOf(const vexa::xml::IXmlMessage& message);

  void StateChanged(const TStateChangeArgs& args);
  void Validated(const TValidateArgs& args);
  void FileClosed();
  // The file was saved: the document is what its bytes read back as.
  void Saved(const TFileSaveArgs& args);
  void Validate();
  // A command by the name the user knows it by, and what it acts on (a finding, guides): two
  // presses of one command on one subject are one command.
  struct TCommandName {
    TCommandName(const char* shown) : Shown(shown) {}
    TCommandName(std::string shown, std::string subject = {})
        : Shown(std::move(shown)), Subject(std::move(subject)) {}
    bool operator==(const TCommandName&) const = default;
    std::string Shown;
    std::string Subject;
  };
  // The guides a guide command was asked for, by their positions (from 1) in the batch shown
  // then, and that batch's size; kept true while the commands before it delete guides.
  struct TGuideChoice {
    std::vector<int> Ordens;
    std::size_t Guias = 0;
    // One of them was deleted by a command before.
    bool Deleted = false;
    // The guides at those positions (valid, distinct) of a batch of this size were deleted.
    void Removed(const std::vector<int>& removed);
  };
  using TGuideChoicePtr = std::shared_ptr<TGuideChoice>;
  // What a dialog is asked about: the validation shown, with the editor holding its text. The
  // dialog runs the event loop, so once it has closed its answer applies only while the session
  // still holds both, and the session may be gone.
  struct TAsked {
    TDocumentSession* Session;
    std::weak_ptr<char> Alive;
    std::shared_ptr<vexa::tiss::document::TValidation> Validation;
    // True when the answer still applies; otherwise the user is told refusal, when the session
    // is still there to tell it.
    bool StillHolds(const char* refusal) const;
  };
  TAsked Asking() { return {this, FLifetime, FValidation}; }

  // Runs command now when nothing else of the session runs, or makes it wait: while a
  // validation runs, while other commands wait and while another command runs; while a
  // conversion or an export runs, the user is told to wait; before the text is shown, nothing.
  void Ask(const TCommandName& name, std::function<void()> command,
           TGuideChoicePtr guides = nullptr);
  void RunCommand(const std::function<void()>& command);
  // Command waits for the validation of the editor's text, unless the same command already does;
  // the command being run from the head of the queue goes back there.
  void Wait(const TCommandName& name, std::function<void()> command,
            TGuideChoicePtr guides = nullptr);
  void ShowWaiting();
  void ClearWaiting();
  // The first waiting command runs once the session is ready and no command runs.
  void RunNextWhenReady();
  void RunNextWaiting();
  // The editor takes a text written anew from the document, with the line ends of its own.
  void SetRewritten(const std::string& text);
  // Runs command at once when the editor's text is the validated one, else after validating it.
  void WhenCurrent(const TCommandName& name, std::function<void()> command,
                   TGuideChoicePtr guides = nullptr);
  void Later(std::function<void()> call);
  void Formatar();
  void Converter();
  void ApplySolverOf(const vexa::xml::IXmlMessagePtr& message);
  // The guides chosen to act on, in the order chosen; nothing, and the user told refusal, when
  // the batch is no longer the one they were chosen in.
  std::optional<std::vector<vexa::tiss::binding::IGuiaTissPtr>> ChosenGuides(
      const TGuideChoice& choice, const char* refusal);
  TGuideChoicePtr ChooseGuides(std::vector<int> ordens) const;
  using TGuidesAction = std::function<void(
      const TGuideChoice& choice, const std::vector<vexa::tiss::binding::IGuiaTissPtr>& guias)>;
  // Runs action, as the command of that name, on the guides at those positions of the batch
  // shown, once the editor's text is validated and no other command runs.
  void OnChosenGuides(const TCommandName& name, std::vector<int> ordens, const char* refusal,
                      TGuidesAction action);
  void Excluir(const TGuideChoice& choice,
               const std::vector<vexa::tiss::binding::IGuiaTissPtr>& selecionadas);
  void Rewrite(const std::string& text, int ordem);
  void FinishConversion(const std::string& fromVersion, const std::string& target,
                        vexa::tiss::TEnumTipoTransacaoTiss tipoTransacao,
                        const std::shared_ptr<std::string>& converted,
                        const std::shared_ptr<std::string>& failure);
  const vexa::xml::IXmlMessagePtr* FindMessage(const std::string& id) const;

  IZelvanoControllerPtr FController;
  IDocumentView& FView;
  IDocumentLog& FLog;
  vexa::platform::IExecutorPtr FExecutor;
  TEnabledValidationsSource FEnabledValidations;

  std::shared_ptr<vexa::tiss::document::TValidation> FValidation;
  TMessageList FMessages;
  TTextDigest FValidatedXml;
  bool FTextShown = false;
  // The editor holds the file's text byte for byte.
  bool FTextExact = false;
  // The commands waiting for the validation of the editor's text, each with its name and the
  // guides it acts on, in the order asked.
  struct TWaiting {
    TCommandName Name;
    std::function<void()> Command;
    TGuideChoicePtr Guides;
  };
  std::deque<TWaiting> FWaiting;
  bool FNextPosted = false;
  // A command runs (its dialog may be open): what is asked for meanwhile waits behind it.
  int FCommandsRunning = 0;
  // The command run from the head of the queue, which goes back there if it must wait again.
  std::optional<TCommandName> FRunningFromQueue;
  // A validation runs, and whether it published a result.
  bool FValidating = false;
  bool FPublished = false;
  // The guides of the batch of the last validation shown, which the guides grid shows.
  std::size_t FGuiasShown = 0;
  // The guide to make current once the validation after a guide command is shown.
  int FGuideAfterValidation = 0;
  bool FConverting = false;
  bool FWorking = false;
  bool FSolverPosted = false;
  std::chrono::steady_clock::time_point FValidationStart;
  // Calls posted to the executor hold a weak reference: a session gone meanwhile drops them.
  std::shared_ptr<char> FLifetime = std::make_shared<char>();
  vexa::platform::TListenerToken FStateChangeToken = 0;
  vexa::platform::TListenerToken FValidateToken = 0;
  vexa::platform::TListenerToken FFileCloseToken = 0;
  vexa::platform::TListenerToken FFileSaveToken = 0;
};

}  // namespace zelvano

/*
 * Runs the commands of one document against the text in its view: validation, formatting, version
 * conversion, fixes, and the editing and deletion of guides. Ask runs a command, refuses it or
 * queues it; WhenCurrent adds a validation first when the command needs findings that match the
 * text. A command that changes the text puts it in the view, marks the controller modified and
 * calls Validate, whose result arrives in Validated and lets the next waiting command run. Dialogs
 * and background work let other events in, so code that continues after them first checks that the
 * session is alive.
 */
#include "app/zelvano/DocumentSession.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "app/util/TextoDoErro.h"
#include "app/zelvano/DocumentLog.h"
#include "app/zelvano/Events.h"
#include "app/zelvano/MessageRows.h"
#include "platform/Files.h"
#include "platform/Windows1252.h"
#include "reports/rows/ArquivoRows.h"
#include "tiss/document/DocumentConversion.h"
#include "tiss/document/DocumentGuides.h"
#include "tiss/document/DocumentText.h"
#include "tiss/document/DocumentValidation.h"
#include "tiss/model/BindingInterfaces.h"
#include "xml/LineEnds.h"
#include "xml/XmlUtils.h"

namespace zelvano {

namespace document = vexa::tiss::document;
using vexa::tiss::binding::IGuiaTissPtr;
using vexa::tiss::binding::TGuiaTissList;

namespace {

// The commands by the names the user knows them by, for the status of those that wait.
constexpr const char* kNovoTeste = "Executar Novo Teste";
constexpr const char* kFormatar = "Formatar XML";
constexpr const char* kConverter = "Converter Versão";
constexpr const char* kCorrigir = "Corrigir";
constexpr const char* kEditarGuia = "Editar Guia";
constexpr const char* kExcluirGuias = "Excluir Guias";

constexpr const char* kMinimoUmaGuia = "O arquivo XML deve conter o mínimo de 1 (uma) guia.";
constexpr const char* kAguardeConversao =
    "Aguarde o fim da conversão de versão do arquivo para executar este comando.";
constexpr const char* kAguardeTrabalho =
    "Aguarde o fim da exportação em andamento do arquivo para executar este comando.";
// An answer given to a dialog whose validation was replaced while it was open.
constexpr const char* kEdicaoNaoAplicada =
    "O arquivo mudou enquanto a guia era editada: a edição não foi aplicada.";
constexpr const char* kExclusaoNaoAplicada =
    "O arquivo mudou enquanto a exclusão era confirmada: nenhuma guia foi excluída.";
constexpr const char* kCorrecaoNaoAplicada =
    "O arquivo mudou enquanto a correção era escolhida: ela não foi aplicada.";
constexpr const char* kConversaoNaoAplicada = "O arquivo mudou enquanto a versão era escolhida.";
// Guides chosen in a batch that changed before the command could run.
constexpr const char* kGuiaMudou =
    "A guia escolhida não está mais no lote como estava quando foi escolhida: a edição não foi "
    "feita. Escolha a guia de novo.";
constexpr const char* kGuiasMudaram =
    "As guias escolhidas não estão mais no lote como estavam quando foram escolhidas: nenhuma "
    "guia foi excluída. Escolha as guias de novo.";

// An empty reason gives the first sentence alone, as when the user gives no answer to the regime
// question.
std::string ConversionFailed(const std::string& reason) {
  return reason.empty() ? "Conversão não realizada." : "Conversão não realizada.\n\n" + reason;
}

// Refuses a document type, which formatting would drop with its entities expanded.
std::string Indented(const std::string& text, vexa::xml::TTextReading reading) {
  document::RefuseDoctype(text);
  return vexa::xml::TXmlUtils::IndentXML(text, reading);
}

// Without counting every line of a large text.
bool HasMoreLinesThan(std::string_view text, int lines) {
  std::size_t at = 0;
  for (int breaks = 0; breaks < lines; ++breaks) {
    at = text.find('\n', at);
    if (at == std::string_view::npos) return false;
    ++at;
  }
  return true;
}

}  // namespace

TDocumentSession::TDocumentSession(IZelvanoControllerPtr controller, IDocumentView& view,
                                   IDocumentLog& log, vexa::platform::IExecutorPtr executor,
                                   TEnabledValidationsSource enabledValidations)
    : FController(std::move(controller)),
      FView(view),
      FLog(log),
      FExecutor(std::move(executor)),
      FEnabledValidations(std::move(enabledValidations)) {
  // Attached before the window's listeners, so that they find the session up to date.
  TValidatorEvents& events = FController->Events();
  FStateChangeToken =
      events.OnStateChange().Attach([this](const TStateChangeArgs& a) { StateChanged(a); });
  FValidateToken = events.OnValidate().Attach([this](const TValidateArgs& a) { Validated(a); });
  // A close that a listener refused leaves the session as it was; only an accepted one clears it.
  FFileCloseToken = events.OnFileClose().Attach([this](TFileCloseArgs& a) {
    if (a.CanClose()) FileClosed();
  });
  FFileSaveToken = events.OnFileSave().Attach([this](const TFileSaveArgs& a) { Saved(a); });
}

// The listeners capture this, and the controller is shared and may outlive the session, so each of
// them must be detached here.
TDocumentSession::~TDocumentSession() {
  TValidatorEvents& events = FController->Events();
  events.OnStateChange().Detach(FStateChangeToken);
  events.OnValidate().Detach(FValidateToken);
  events.OnFileClose().Detach(FFileCloseToken);
  events.OnFileSave().Detach(FFileSaveToken);
}

// Returns a reference, so the case without a validation needs a null pointer that outlives the
// call. The result is null too when the validation bound no TISS file.
const vexa::tiss::binding::IArquivoTissPtr& TDocumentSession::ArquivoTiss() const {
  static const vexa::tiss::binding::IArquivoTissPtr kNone;
  return FValidation ? FValidation->ArquivoTiss : kNone;
}

vexa::tiss::binding::ILoteGuiasPtr TDocumentSession::LoteGuias() const {
  const auto& arquivo = ArquivoTiss();
  return arquivo ? vexa::reports::rows::LoteGuiasOf(*arquivo) : nullptr;
}

// The state in which a command may start: file open, its text already in the editor, no validation
// running and no conversion or export under way. It says nothing about whether the findings match
// the text; IsCurrent does.
bool TDocumentSession::Ready() const {
  const TFileStateFlags flags = FController->FileStateFlags();
  return flags.Contains(sfAberto) && FTextShown && !flags.Contains(sfValidando) && !Busy();
}

bool TDocumentSession::Editable() const {
  return HoldsFileExactly() && FController->TextReading().Wide == vexa::xml::TWideEncoding::None;
}

// Compares digests instead of tracking edits, so an edit that is undone makes the validation
// current again. Validate drops FValidation, so this is false from that call until the new result
// arrives.
bool TDocumentSession::IsCurrent() const {
  return FValidation && !FValidation->Stale && TTextDigest::Of(FView.Text()) == FValidatedXml;
}

TDocumentSession::TFinding TDocumentSession::FindingOf(const vexa::xml::IXmlMessage& message) {
  // A rule's finding is the same when the same rule reports it at the same source text (its
  // reason may name values that the edit changed); any other message must read the same.
  const auto* ruleMessage = dynamic_cast<const vexa::xml::IValidationMessage*>(&message);
  // A rule message that also carries ignored messages is left out of this case and compared by its
  // reason, like a message that comes from no rule.
  if (ruleMessage != nullptr &&
      dynamic_cast<const document::THasIgnoredMessages*>(&message) == nullptr) {
    return {message.MsgType(), ruleMessage->Validation()->Name(), message.SrcText()};
  }
  return {message.MsgType(), message.Reason(), message.SrcText()};
}

// Called on every state change, so the old and new values of FValidating are compared to find the
// start and the end of a validation. The start sets the clock that Validated reads and clears
// FPublished, which only Validated sets again.
void TDocumentSession::StateChanged(const TStateChangeArgs& args) {
  const bool wasValidating =
      std::exchange(FValidating, args.FileStateFlags().Contains(sfValidando));
  if (FValidating && !wasValidating) {
    FValidationStart = std::chrono::steady_clock::now();
    FPublished = false;
  } else if (wasValidating && !FValidating && !FPublished) {
    // The validation ended without a result: what waited for it has nothing to run on.
    ClearWaiting();
    FGuideAfterValidation = 0;
  }
}

// Takes over the whole result at once: validation, messages and the digest of the text they belong
// to. IsCurrent and FindMessage depend on these three coming from the same run.
void TDocumentSession::Validated(const TValidateArgs& args) {
  FPublished = true;
  FValidation = args.Validation();
  FMessages = args.ValidationMessages();
  FValidatedXml = args.XmlDigest();
  if (const auto& arquivo = args.ArquivoTiss()) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - FValidationStart);
    FLog.RecordValidation(arquivo, FController->FileName(), static_cast<unsigned>(elapsed.count()));
  }
  const auto lote = LoteGuias();
  // Kept apart from FValidation, which Validate drops: ChooseGuides needs the count while the next
  // validation runs.
  FGuiasShown = lote ? lote->Guias().size() : 0;
  // After every listener of this result has seen it.
  if (const int ordem = std::exchange(FGuideAfterValidation, 0); ordem > 0 && lote) {
    Later([this, ordem] { FView.ShowGuide(ordem); });
  }
  RunNextWhenReady();
}

// Returns to the state before a file was shown. With FTextShown false, Ask ignores commands until
// FileOpened sets it again.
void TDocumentSession::FileClosed() {
  FValidation = nullptr;
  FMessages.clear();
  FValidatedXml = {};
  FTextShown = false;
  FTextExact = false;
  FGuiasShown = 0;
  ClearWaiting();
  FGuideAfterValidation = 0;
}

void TDocumentSession::Saved(const TFileSaveArgs& args) {
  // The bytes read back otherwise than the text saved (a character written as a reference, or as
  // "?"): the editor takes the file's text, whose findings and hash are those of what was
  // written. Read otherwise than the file was, the same text has other findings.
  if (args.Content() == FView.Text() && !args.ReadingChanged()) return;
  if (args.FirstEditableCopy()) {
    // The text shown before was the file's in an encoding the program does not write, under a
    // declaration that says so: no undo of an edit of the copy brings that declaration back.
    FView.SetTextAsNew(args.Content());
  } else if (args.Content() != FView.Text()) {
    FView.SetText(args.Content());
  }
  // Needed also when the text stayed the same and only its reading changed, since the findings
  // depend on the reading.
  Validate();
}

// Keeps a waiting choice pointing at the same guides after others were deleted from the batch.
// With Ordens {2, 5} of 6 guides and {1, 3} removed, 2 becomes 1, 5 becomes 3 and Guias becomes 4.
// If a chosen guide is itself among the removed, Deleted is set and ChosenGuides later refuses the
// choice.
void TDocumentSession::TGuideChoice::Removed(const std::vector<int>& removed) {
  for (int& ordem : Ordens) {
    const int before = ordem;
    if (std::find(removed.begin(), removed.end(), before) != removed.end()) Deleted = true;
    ordem -= static_cast<int>(
        std::count_if(removed.begin(), removed.end(), [&](int gone) { return gone < before; }));
  }
  // The count is unsigned: the minimum keeps it from wrapping below zero.
  Guias -= std::min(Guias, removed.size());
}

// To be called after a dialog, on a TAsked taken before it opened. The lifetime is tested first
// because Session must not be followed once the session is gone; in that case there is also no
// view left to notify. Otherwise the same validation object must still be in place and match the
// text, or the user is told the refusal.
bool TDocumentSession::TAsked::StillHolds(const char* refusal) const {
  if (Alive.expired()) return false;
  if (Session->FValidation == Validation && Session->Ready() && Session->IsCurrent()) return true;
  Session->FView.Notify(refusal, TNotice::Information);
  return false;
}

// Without an open file and its text the command is dropped silently. During a conversion or an
// export it is refused with a notice and not queued. During a validation, behind other waiting
// commands or while a command is still running (its dialog open, for instance) it waits, so that
// commands keep their order.
void TDocumentSession::Ask(const TCommandName& name, std::function<void()> command,
                           TGuideChoicePtr guides) {
  const TFileStateFlags flags = FController->FileStateFlags();
  if (!flags.Contains(sfAberto) || !FTextShown) return;
  if (Busy()) {
    FView.Notify(FConverting ? kAguardeConversao : kAguardeTrabalho, TNotice::Information);
  } else if (flags.Contains(sfValidando) || !FWaiting.empty() || FCommandsRunning > 0) {
    Wait(name, std::move(command), std::move(guides));
    // The queue may have been held up by something other than a validation, so no later result is
    // sure to start it; the call returns at once if the session is not ready.
    RunNextWhenReady();
  } else {
    RunCommand(command);
  }
}

// The count stays above zero while the command's dialogs are open, which makes Ask queue whatever
// is asked meanwhile. If the session ended during the command, no member may be touched any more,
// not even to lower the count.
void TDocumentSession::RunCommand(const std::function<void()>& command) {
  // A dialog of the command may end the session (its window closed meanwhile).
  const std::weak_ptr<char> alive = FLifetime;
  ++FCommandsRunning;
  command();
  if (alive.expired()) return;
  --FCommandsRunning;
  if (FCommandsRunning == 0) FRunningFromQueue.reset();
  RunNextWhenReady();
}

// Posts the next command instead of running it here, so that the caller, often a listener of the
// validation, finishes first. FNextPosted keeps two calls in a row from posting twice.
void TDocumentSession::RunNextWhenReady() {
  if (FWaiting.empty() || FNextPosted || FCommandsRunning > 0 || !Ready()) return;
  FNextPosted = true;
  Later([this] { RunNextWaiting(); });
}

void TDocumentSession::RunNextWaiting() {
  FNextPosted = false;
  // A validation, a conversion or an export started meanwhile: its end runs the next.
  if (FWaiting.empty() || FCommandsRunning > 0 || !Ready()) return;
  // Moved out of the queue before it runs, because the command may itself add to the queue through
  // WhenCurrent.
  TWaiting next = std::move(FWaiting.front());
  FWaiting.pop_front();
  ShowWaiting();
  // Lets Wait recognise this command if it has to wait again for a validation, and give it back
  // its place at the front.
  FRunningFromQueue = next.Name;
  RunCommand(next.Command);
}

// Holds a command once per name: asking for it again while it waits changes nothing. A command
// that came from the queue and needs a fresh validation returns to the front, ahead of those asked
// after it; others join at the end.
void TDocumentSession::Wait(const TCommandName& name, std::function<void()> command,
                            TGuideChoicePtr guides) {
  const auto same = [&](const TWaiting& waiting) { return waiting.Name == name; };
  if (std::any_of(FWaiting.begin(), FWaiting.end(), same)) return;
  TWaiting waiting{name, std::move(command), std::move(guides)};
  if (FRunningFromQueue == name) {
    FWaiting.push_front(std::move(waiting));
  } else {
    FWaiting.push_back(std::move(waiting));
  }
  ShowWaiting();
}

// Several waiting commands may share the shown name and differ in detail, such as edits of guides
// 3 and 4; the user sees the name once, in queue order.
void TDocumentSession::ShowWaiting() {
  std::vector<std::string> names;
  for (const TWaiting& waiting : FWaiting) {
    if (std::find(names.begin(), names.end(), waiting.Name.Shown) == names.end()) {
      names.push_back(waiting.Name.Shown);
    }
  }
  FView.ShowWaitingCommands(names);
}

void TDocumentSession::ClearWaiting() {
  if (FWaiting.empty()) return;
  FWaiting.clear();
  FView.ShowWaitingCommands({});
}

// The posted call holds only a weak reference to FLifetime, so it does nothing when the session
// was destroyed before its turn.
void TDocumentSession::Later(std::function<void()> call) {
  FExecutor->Post([alive = std::weak_ptr<char>(FLifetime), call = std::move(call)] {
    if (alive.lock()) call();
  });
}

// The old findings go first, so nothing can act on them while the new ones are awaited. The
// validation gets its own copy of the text: edits made meanwhile do not reach it, and IsCurrent
// then finds that the digests differ.
void TDocumentSession::Validate() {
  FMessages.clear();
  FValidation = nullptr;
  FController->Validate(std::make_shared<const std::string>(FView.Text()), FEnabledValidations());
}

// Runs the command at once when the findings match the text. Otherwise it is queued before
// Validate is called, so that it is already waiting when the result arrives; if the validation
// ends without a result, StateChanged drops it.
void TDocumentSession::WhenCurrent(const TCommandName& name, std::function<void()> command,
                                   TGuideChoicePtr guides) {
  if (!Ready()) return;
  if (IsCurrent()) {
    command();
    return;
  }
  // The command acts on the text as it stands: validate it first.
  Wait(name, std::move(command), std::move(guides));
  Validate();
}

void TDocumentSession::FileOpened(std::shared_ptr<const std::string> text, bool exact) {
  FTextShown = true;
  FTextExact = exact;
  // A text of few lines, typically a whole file written on one line, is indented on opening, which
  // also marks the file as modified. Texts with more than three line breaks are left as they are.
  if (Editable() && !HasMoreLinesThan(*text, 3)) {
    try {
      SetRewritten(Indented(*text, FController->TextReading()));
      FController->Modify();
      FLog.LogFormatarXML(true);
      Validate();
      return;
    } catch (const std::exception&) {
      // Not well formed, or a document type: its validation will say why.
    }
  }
  // The text opened itself, which the editor need not give back.
  FController->Validate(std::move(text), FEnabledValidations());
}

void TDocumentSession::SetRewritten(const std::string& text) {
  // The line ends are taken from the text still in the editor, so it must be read before it is
  // replaced.
  FView.SetText(vexa::xml::KeepLineEnds(FView.Text(), text));
}

void TDocumentSession::ExecutarNovoTeste() {
  // Asks for no editable text, unlike the commands that rewrite it: a document that cannot be
  // edited can still be validated again.
  Ask(kNovoTeste, [this] { Validate(); });
}

void TDocumentSession::FormatarXML() {
  if (Editable()) Ask(kFormatar, [this] { Formatar(); });
}

// The new text is built completely before the editor is touched, so a failure leaves the document
// unchanged and unmodified.
void TDocumentSession::Formatar() {
  std::string indented;
  try {
    indented = Indented(FView.Text(), FController->TextReading());
  } catch (const std::exception& e) {
    FView.Notify(fmt::format("Não foi possível formatar o XML: {}", e.what()), TNotice::Error);
    return;
  }
  SetRewritten(indented);
  FController->Modify();
  FLog.LogFormatarXML(false);
  Validate();
}

void TDocumentSession::ConverterVersao() {
  if (Editable()) Ask(kConverter, [this] { Converter(); });
}

void TDocumentSession::Converter() {
  if (!ArquivoTiss()) return;
  // The text in the editor is what gets converted, edited since the last validation or not: the
  // versions offered and the regime question follow it.
  const std::string text = FView.Text();
  document::TConversionTargets targets;
  try {
    targets = document::ConversionTargets(text);
  } catch (const std::exception& e) {
    FView.Notify(ConversionFailed(TextoDoErro(e)), TNotice::Error);
    return;
  }
  if (targets.Next.empty() && targets.Previous.empty()) {
    FLog.LogConversaoNaoSuportada(targets.TipoTransacao, targets.Versao);
    FView.Notify(fmt::format("Não há conversões disponíveis na versão {} para esse tipo de "
                             "transação.",
                             targets.Versao),
                 TNotice::Information);
    return;
  }
  // Both dialogs may outlast the session, so it is checked after each one before any member is
  // used.
  const std::weak_ptr<char> alive = FLifetime;
  const std::string target = FView.ChooseTargetVersion(targets);
  // No version chosen is a silent cancel, whereas no answer to the regime question below is
  // reported as a conversion not done.
  if (target.empty() || alive.expired()) return;
  std::optional<std::string> regime;
  if (document::AsksRegimeAtendimento(text, target)) {
    regime = FView.ChooseRegimeAtendimento();
    if (alive.expired()) return;
    if (!regime) {
      FView.Notify(ConversionFailed({}), TNotice::Error);
      return;
    }
  }
  // The dialogs ran the event loop: the text chosen for must still be the editor's.
  if (!Ready() || FView.Text() != text) {
    FView.Notify(ConversionFailed(kConversaoNaoAplicada), TNotice::Error);
    return;
  }
  // From here until FinishConversion the session is busy: Ask refuses commands, and those already
  // queued stay there.
  FConverting = true;
  FView.ShowConverting(true);
  auto converted = std::make_shared<std::string>();
  auto failure = std::make_shared<std::string>();
  // The work gets copies of all it needs, the reading included, and touches neither the session
  // nor the view. Its outcome travels in the two shared strings, which live on even if the session
  // does not.
  FExecutor->Run(
      [text, target, regime, reading = FController->TextReading(), converted, failure] {
        try {
          *converted = document::ConvertText(text, target, regime, reading);
        } catch (const std::exception& e) {
          *failure = TextoDoErro(e);
          // An empty failure means success to FinishConversion, so an error without a text must
          // still put something here.
          if (failure->empty()) *failure = "erro desconhecido";
        }
      },
      [alive = std::weak_ptr<char>(FLifetime), this, from = targets.Versao, target,
       tipo = targets.TipoTransacao, converted, failure] {
        if (alive.lock()) FinishConversion(from, target, tipo, converted, failure);
      });
}

// The busy state ends first on every path. The result is then dropped if the file was closed
// meanwhile.
void TDocumentSession::FinishConversion(const std::string& fromVersion, const std::string& target,
                                        vexa::tiss::TEnumTipoTransacaoTiss tipoTransacao,
                                        const std::shared_ptr<std::string>& converted,
                                        const std::shared_ptr<std::string>& failure) {
  FConverting = false;
  FView.ShowConverting(false);
  if (!FController->FileStateFlags().Contains(sfAberto)) return;
  if (!failure->empty()) {
    const std::weak_ptr<char> alive = FLifetime;
    FView.Notify(ConversionFailed(*failure), TNotice::Error);
    // No validation follows a failed conversion, so the queue has to be started here; after a
    // success the result of Validate does it.
    if (!alive.expired()) RunNextWhenReady();
    return;
  }
  // The conversion kept the text's line ends.
  FView.SetText(*converted);
  FController->Modify();
  FLog.LogConverterVersao(tipoTransacao, fromVersion, target);
  Validate();
}

// The pointer leads into FMessages and holds only until that list is next cleared or replaced, as
// Validate and Validated do.
const vexa::xml::IXmlMessagePtr* TDocumentSession::FindMessage(const std::string& id) const {
  const auto found = std::find_if(FMessages.begin(), FMessages.end(),
                                  [&](const auto& message) { return message->Id() == id; });
  return found != FMessages.end() ? &*found : nullptr;
}

// One fix at a time may be posted: further requests, also for other messages, are ignored until it
// has had its turn.
void TDocumentSession::ExecuteSolverLater(const std::string& messageId) {
  if (FSolverPosted) return;
  FSolverPosted = true;
  Later([this, messageId] {
    FSolverPosted = false;
    ExecuteSolver(messageId);
  });
}

void TDocumentSession::ExecuteSolver(const std::string& messageId) {
  // While a validation runs there is no message to act on.
  if (!Ready() || !Editable()) return;
  const vexa::xml::IXmlMessagePtr* message = FindMessage(messageId);
  if (message == nullptr || (*message)->Solvers().empty()) return;
  // The fixes belong to the text that was validated: once it was edited, or other messages were
  // found meanwhile, the same finding's fix of the text as it stands.
  const TFinding finding = FindingOf(**message);
  // The finding is part of the name, so the same fix asked twice waits once, while fixes of
  // different findings can wait together.
  const TCommandName name{
      kCorrigir, fmt::format("{}\n{}\n{}", finding.MsgType, finding.RuleOrReason, finding.SrcText)};
  // The message id serves as long as its result is still in place. After an edit or another
  // validation, the first message with a fix and an equal finding stands in for it; when there is
  // none, the fix was no longer needed and nothing happens.
  Ask(name, [this, name, messageId, finding] {
    const vexa::xml::IXmlMessagePtr* asked = FindMessage(messageId);
    if (IsCurrent() && asked != nullptr && FindingOf(**asked) == finding) {
      ApplySolverOf(*asked);
      return;
    }
    WhenCurrent(name, [this, finding] {
      const auto same = std::find_if(FMessages.begin(), FMessages.end(), [&](const auto& m) {
        return !m->Solvers().empty() && FindingOf(*m) == finding;
      });
      if (same != FMessages.end() && Ready() && IsCurrent()) ApplySolverOf(*same);
    });
  });
}

void TDocumentSession::ApplySolverOf(const vexa::xml::IXmlMessagePtr& message) {
  const auto& solvers = message->Solvers();
  vexa::xml::ISolverPtr solver;
  // A single fix is applied without asking.
  if (solvers.size() == 1) {
    solver = solvers.front();
  } else {
    std::vector<std::string> descriptions;
    for (const auto& candidate : solvers) descriptions.push_back(candidate->Description());
    const TAsked asked = Asking();
    const int chosen = FView.ChooseSolver(descriptions);
    if (chosen < 0 || chosen >= static_cast<int>(solvers.size()) ||
        !asked.StillHolds(kCorrecaoNaoAplicada)) {
      return;
    }
    solver = solvers[static_cast<std::size_t>(chosen)];
  }
  if (!solver || !Ready()) return;
  FLog.LogSolverAction(*solver);
  const int line = message->Line();
  // Builds the text from the validation, which the call to Validate below drops, so that call has
  // to come last.
  SetRewritten(document::ApplyFix(*FValidation, *solver));
  FView.GoToLine(line);
  FController->Modify();
  Validate();
}

TDocumentSession::TGuideChoicePtr TDocumentSession::ChooseGuides(std::vector<int> ordens) const {
  // The grid shows the batch of the last validation, also while the next one runs.
  const std::size_t guias =
      FValidation ? (LoteGuias() ? LoteGuias()->Guias().size() : 0) : FGuiasShown;
  if (guias == 0) return nullptr;
  // Positions count from 1. In a batch of 12, 0 and 13 are dropped while 1 and 12 stay, so a
  // choice may end up empty without being null; null means there is no batch at all.
  std::erase_if(ordens, [&](int ordem) { return ordem <= 0 || ordem > static_cast<int>(guias); });
  return std::make_shared<TGuideChoice>(TGuideChoice{std::move(ordens), guias});
}

std::optional<std::vector<IGuiaTissPtr>> TDocumentSession::ChosenGuides(const TGuideChoice& choice,
                                                                        const char* refusal) {
  const auto lote = LoteGuias();
  const TGuiaTissList todas = lote ? lote->Guias() : TGuiaTissList();
  // The count is the check that the batch is still the one chosen from, and it keeps the index
  // below in range. A guide picked in the grid during the validation that follows a deletion
  // carries the old count, for example 5 against 4, and is refused.
  if (!lote || choice.Deleted || todas.size() != choice.Guias) {
    FView.Notify(refusal, TNotice::Information);
    return std::nullopt;
  }
  std::vector<IGuiaTissPtr> guias;
  for (const int ordem : choice.Ordens) guias.push_back(todas[static_cast<std::size_t>(ordem - 1)]);
  return guias;
}

// The choice is fixed when the command is asked, not when it runs. Both queue entries, the one
// made by Ask and the one made by WhenCurrent, share the same object with the action, so a
// correction by Removed reaches the action wherever the command waits.
void TDocumentSession::OnChosenGuides(const TCommandName& name, std::vector<int> ordens,
                                      const char* refusal, TGuidesAction action) {
  if (!Editable()) return;
  const TGuideChoicePtr choice = ChooseGuides(std::move(ordens));
  if (!choice) return;
  const auto act = [this, choice, refusal, action = std::move(action)] {
    if (const auto guias = ChosenGuides(*choice, refusal)) action(*choice, *guias);
  };
  const auto command = [this, name, act, choice] { WhenCurrent(name, act, choice); };
  Ask(name, command, choice);
}

void TDocumentSession::EditarGuia(int ordem) {
  if (ordem <= 0) return;
  const TCommandName name{kEditarGuia, std::to_string(ordem)};
  OnChosenGuides(name, {ordem}, kGuiaMudou,
                 [this](const TGuideChoice& choice, const std::vector<IGuiaTissPtr>& guias) {
                   // The number was outside the batch, so ChooseGuides dropped it.
                   if (guias.empty()) return;
                   const IGuiaTissPtr& guia = guias.front();
                   const std::string versao = ArquivoTiss()->Versao();
                   const TAsked asked = Asking();
                   if (!FView.EditGuide(versao, guia) || !asked.StillHolds(kEdicaoNaoAplicada)) {
                     return;
                   }
                   FLog.LogEditarGuiaTiss(guia->TipoGuia(), guia->NumeroGuia(), versao);
                   // The text is written again from the validation's model, and the same guide is
                   // shown once the new validation is in.
                   Rewrite(document::RewrittenText(*FValidation), choice.Ordens.front());
                 });
}

void TDocumentSession::ExcluirGuias(const std::vector<int>& ordens) {
  const TCommandName name{kExcluirGuias, fmt::format("{}", fmt::join(ordens, ","))};
  OnChosenGuides(name, ordens, kGuiasMudaram, std::bind_front(&TDocumentSession::Excluir, this));
}

void TDocumentSession::Excluir(const TGuideChoice& choice,
                               const std::vector<IGuiaTissPtr>& selecionadas) {
  const std::string pergunta =
      fmt::format("Deseja excluir {} guia(s) selecionada(s) do arquivo XML?", selecionadas.size());
  const TAsked asked = Asking();
  if (!FView.Confirm("Confirmação", pergunta) || !asked.StillHolds(kExclusaoNaoAplicada)) return;
  // A batch must keep one guide, so choosing all 3 of 3 is refused before any is deleted.
  if (selecionadas.size() >= choice.Guias) {
    FView.Notify(kMinimoUmaGuia, TNotice::Information);
    return;
  }
  const auto lote = LoteGuias();
  const std::string versao = ArquivoTiss()->Versao();
  std::vector<int> excluidas;
  bool minimo = false;
  for (std::size_t i = 0; i < selecionadas.size(); ++i) {
    const IGuiaTissPtr& guia = selecionadas[i];
    const std::string numero = guia->NumeroGuia();
    if (document::ExcluirGuia(*lote, guia)) {
      FLog.LogExcluirGuiaTiss(guia->TipoGuia(), numero, versao);
      // Records the position held when the guides were chosen, not the present one, which shifts
      // as the batch shrinks; Removed expects the former.
      excluidas.push_back(choice.Ordens[i]);
    } else if (lote->Guias().size() <= 1) {
      minimo = true;
    }
  }
  FLog.LogExcluirGuiasTiss(static_cast<int>(selecionadas.size()), versao);
  // The guides chosen after these, in the same batch, moved up.
  for (TWaiting& waiting : FWaiting) {
    // An equal count marks a choice made in the batch as it was before this deletion. If guide 2
    // of 5 went, a waiting edit of guide 4 becomes one of guide 3 of 4, which matches the batch
    // after the new validation.
    if (waiting.Guides && waiting.Guides->Guias == choice.Guias) waiting.Guides->Removed(excluidas);
  }
  Rewrite(document::RewrittenText(*FValidation), 1);
  if (minimo) FView.Notify(kMinimoUmaGuia, TNotice::Information);
}

// The guide to show is set before Validate, because Validated takes it up; a validation that ends
// without a result clears it.
void TDocumentSession::Rewrite(const std::string& text, int ordem) {
  SetRewritten(text);
  FController->Modify();
  FGuideAfterValidation = ordem;
  Validate();
}

// Gives commands defined outside the session the same treatment: they wait their turn in Ask and
// then run on findings that match the text.
void TDocumentSession::OnValidatedText(const std::string& name, std::function<void()> command) {
  Ask(name, [this, name, command] { WhenCurrent(name, command); });
}

std::string TDocumentSession::MensagensTXT() const {
  // Also empty while a validation runs, since Validate clears the messages at its start.
  if (!FController->FileStateFlags().Contains(sfAberto) || FMessages.empty()) return {};
  const std::filesystem::path file = std::filesystem::u8path(FController->FileName());
  return MensagensTxt(file.filename().string(), FController->VersaoTiss(), MessageRows(FMessages));
}

void TDocumentSession::ExportarMensagensTXT(const std::string& text, const std::string& target) {
  try {
    // Written in Windows-1252, converted from the UTF-8 used in the program. A file error is shown
    // to the user and goes no further.
    vexa::platform::WriteFileSafely(std::filesystem::u8path(target),
                                    vexa::platform::windows1252::FromUtf8(text));
  } catch (const vexa::platform::EFileError& e) {
    FView.Notify(fmt::format("Não foi possível salvar o arquivo {}: {}", target,
                             vexa::platform::ReasonText(e.Reason())),
                 TNotice::Error);
  }
}

// Drops both functions silently when the session is not ready. Until the work ends, the session
// counts as busy and Ask refuses commands; done runs only if the session still exists.
void TDocumentSession::RunInBackground(std::function<void()> work, std::function<void()> done) {
  if (!Ready()) return;
  FWorking = true;
  FView.ShowWorking(true);
  FExecutor->Run(std::move(work),
                 [alive = std::weak_ptr<char>(FLifetime), this, done = std::move(done)] {
                   if (!alive.lock()) return;
                   // Cleared before done is called, so that done finds the session no longer busy.
                   FWorking = false;
                   FView.ShowWorking(false);
                   done();
                   // What done shows may have ended the session.
                   if (!alive.expired()) RunNextWhenReady();
                 });
}

}  // namespace zelvano

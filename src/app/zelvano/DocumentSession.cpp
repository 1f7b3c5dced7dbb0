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

std::string ConversionFailed(const std::string& reason) {
  return reason.empty() ? "Conversão não realizada." : "Conversão não realizada.\n\n" + reason;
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
  FFileCloseToken = events.OnFileClose().Attach([this](TFileCloseArgs& a) {
    if (a.CanClose()) FileClosed();
  });
}

TDocumentSession::~TDocumentSession() {
  TValidatorEvents& events = FController->Events();
  events.OnStateChange().Detach(FStateChangeToken);
  events.OnValidate().Detach(FValidateToken);
  events.OnFileClose().Detach(FFileCloseToken);
}

const vexa::tiss::binding::IArquivoTissPtr& TDocumentSession::ArquivoTiss() const {
  static const vexa::tiss::binding::IArquivoTissPtr kNone;
  return FValidation ? FValidation->ArquivoTiss : kNone;
}

vexa::tiss::binding::ILoteGuiasPtr TDocumentSession::LoteGuias() const {
  const auto& arquivo = ArquivoTiss();
  return arquivo ? vexa::reports::rows::LoteGuiasOf(*arquivo) : nullptr;
}

bool TDocumentSession::Ready() const {
  const TFileStateFlags flags = FController->FileStateFlags();
  return flags.Contains(sfAberto) && FTextShown && !flags.Contains(sfValidando) && !Busy();
}

bool TDocumentSession::IsCurrent() const {
  return FValidation && !FValidation->Stale && TTextDigest::Of(FView.Text()) == FValidatedXml;
}

TDocumentSession::TFinding TDocumentSession::FindingOf(const vexa::xml::IXmlMessage& message) {
  // A rule's finding is the same when the same rule reports it at the same source text (its
  // reason may name values that the edit changed); any other message must read the same.
  const auto* ruleMessage = dynamic_cast<const vexa::xml::IValidationMessage*>(&message);
  if (ruleMessage != nullptr &&
      dynamic_cast<const document::THasIgnoredMessages*>(&message) == nullptr) {
    return {message.MsgType(), ruleMessage->Validation()->Name(), message.SrcText()};
  }
  return {message.MsgType(), message.Reason(), message.SrcText()};
}

void TDocumentSession::StateChanged(const TStateChangeArgs& args) {
  const TFileStateFlags flags = args.FileStateFlags();
  if (flags.Contains(sfValidando)) {
    FValidationStart = std::chrono::steady_clock::now();
  } else if (!FWaiting.empty()) {
    // The validation ended without a result: what waited for it has nothing to run on.
    ClearWaiting();
    FGuideAfterValidation = 0;
  }
}

void TDocumentSession::Validated(const TValidateArgs& args) {
  FValidation = args.Validation();
  FMessages = args.ValidationMessages();
  FValidatedXml = args.XmlDigest();
  if (const auto& arquivo = args.ArquivoTiss()) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - FValidationStart);
    FLog.RecordValidation(arquivo, FController->FileName(), static_cast<unsigned>(elapsed.count()));
  }
  // After every listener of this result has seen it.
  if (const int ordem = std::exchange(FGuideAfterValidation, 0); ordem > 0 && LoteGuias()) {
    Later([this, ordem] { FView.ShowGuide(ordem); });
  }
  std::vector<TWaiting> waiting = std::exchange(FWaiting, {});
  if (!waiting.empty()) FView.ShowWaitingCommands({});
  for (TWaiting& command : waiting) Later(std::move(command.Command));
}

void TDocumentSession::FileClosed() {
  FValidation = nullptr;
  FMessages.clear();
  FValidatedXml = {};
  FTextShown = false;
  ClearWaiting();
  FGuideAfterValidation = 0;
}

void TDocumentSession::Wait(const TCommandName& name, std::function<void()> command) {
  const auto same = [&](const TWaiting& waiting) { return waiting.Name == name; };
  if (std::any_of(FWaiting.begin(), FWaiting.end(), same)) return;
  FWaiting.push_back({name, std::move(command)});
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

void TDocumentSession::Later(std::function<void()> call) {
  FExecutor->Post([alive = std::weak_ptr<char>(FLifetime), call = std::move(call)] {
    if (alive.lock()) call();
  });
}

void TDocumentSession::Validate() {
  FMessages.clear();
  FValidation = nullptr;
  FController->Validate(std::make_shared<const std::string>(FView.Text()), FEnabledValidations());
}

void TDocumentSession::WhenCurrent(const TCommandName& name, std::function<void()> command) {
  if (!Ready()) return;
  if (IsCurrent()) {
    command();
    return;
  }
  // The command acts on the text as it stands: validate it first.
  Wait(name, std::move(command));
  Validate();
}

void TDocumentSession::FileOpened(std::shared_ptr<const std::string> text, bool exact) {
  FTextShown = true;
  if (exact && !HasMoreLinesThan(*text, 3)) {
    try {
      SetRewritten(vexa::xml::TXmlUtils::IndentXML(*text));
      FController->Modify();
      FLog.LogFormatarXML(true);
      Validate();
      return;
    } catch (const std::exception&) {
      // Not well formed: its validation will say why.
    }
  }
  // The text opened itself, which the editor need not give back.
  FController->Validate(std::move(text), FEnabledValidations());
}

bool TDocumentSession::Deferred(const TCommandName& name, std::function<void()> command) {
  if (Ready()) return false;
  const TFileStateFlags flags = FController->FileStateFlags();
  if (!flags.Contains(sfAberto) || !FTextShown) return true;
  if (flags.Contains(sfValidando)) {
    Wait(name, std::move(command));
  } else if (Busy()) {
    FView.Notify(FConverting ? kAguardeConversao : kAguardeTrabalho, TNotice::Information);
  }
  return true;
}

void TDocumentSession::SetRewritten(const std::string& text) {
  FView.SetText(vexa::xml::KeepLineEnds(FView.Text(), text));
}

void TDocumentSession::ExecutarNovoTeste() {
  if (!Deferred(kNovoTeste, [this] { ExecutarNovoTeste(); })) Validate();
}

void TDocumentSession::FormatarXML() {
  if (Deferred(kFormatar, [this] { FormatarXML(); })) return;
  std::string indented;
  try {
    document::RefuseDoctype(FView.Text());
    indented = vexa::xml::TXmlUtils::IndentXML(FView.Text());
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
  if (Deferred(kConverter, [this] { ConverterVersao(); }) || !ArquivoTiss()) return;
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
  const std::string target = FView.ChooseTargetVersion(targets);
  if (target.empty()) return;
  std::optional<std::string> regime;
  if (document::AsksRegimeAtendimento(text, target)) {
    regime = FView.ChooseRegimeAtendimento();
    if (!regime) {
      FView.Notify(ConversionFailed({}), TNotice::Error);
      return;
    }
  }
  FConverting = true;
  FView.ShowConverting(true);
  auto converted = std::make_shared<std::string>();
  auto failure = std::make_shared<std::string>();
  FExecutor->Run(
      [text, target, regime, converted, failure] {
        try {
          *converted = document::ConvertText(text, target, regime);
        } catch (const std::exception& e) {
          *failure = TextoDoErro(e);
          if (failure->empty()) *failure = "erro desconhecido";
        }
      },
      [alive = std::weak_ptr<char>(FLifetime), this, from = targets.Versao, target,
       tipo = targets.TipoTransacao, converted, failure] {
        if (alive.lock()) FinishConversion(from, target, tipo, converted, failure);
      });
}

void TDocumentSession::FinishConversion(const std::string& fromVersion, const std::string& target,
                                        vexa::tiss::TEnumTipoTransacaoTiss tipoTransacao,
                                        const std::shared_ptr<std::string>& converted,
                                        const std::shared_ptr<std::string>& failure) {
  FConverting = false;
  FView.ShowConverting(false);
  if (!FController->FileStateFlags().Contains(sfAberto)) return;
  if (!failure->empty()) {
    FView.Notify(ConversionFailed(*failure), TNotice::Error);
    return;
  }
  // The conversion kept the text's line ends.
  FView.SetText(*converted);
  FController->Modify();
  FLog.LogConverterVersao(tipoTransacao, fromVersion, target);
  Validate();
}

const vexa::xml::IXmlMessagePtr* TDocumentSession::FindMessage(const std::string& id) const {
  const auto found = std::find_if(FMessages.begin(), FMessages.end(),
                                  [&](const auto& message) { return message->Id() == id; });
  return found != FMessages.end() ? &*found : nullptr;
}

void TDocumentSession::ExecuteSolverLater(const std::string& messageId) {
  if (FSolverPosted) return;
  FSolverPosted = true;
  Later([this, messageId] {
    FSolverPosted = false;
    ExecuteSolver(messageId);
  });
}

void TDocumentSession::ExecuteSolver(const std::string& messageId) {
  if (!Ready()) return;
  const vexa::xml::IXmlMessagePtr* message = FindMessage(messageId);
  if (message == nullptr || (*message)->Solvers().empty()) return;
  if (IsCurrent()) {
    ApplySolverOf(*message);
    return;
  }
  // The fixes belong to the text that was validated: the same finding's fix of the edited text.
  const TFinding finding = FindingOf(**message);
  const TCommandName name{
      kCorrigir, fmt::format("{}\n{}\n{}", finding.MsgType, finding.RuleOrReason, finding.SrcText)};
  WhenCurrent(name, [this, finding] {
    const auto same = std::find_if(FMessages.begin(), FMessages.end(), [&](const auto& m) {
      return !m->Solvers().empty() && FindingOf(*m) == finding;
    });
    if (same != FMessages.end() && Ready() && IsCurrent()) ApplySolverOf(*same);
  });
}

void TDocumentSession::ApplySolverOf(const vexa::xml::IXmlMessagePtr& message) {
  const auto& solvers = message->Solvers();
  vexa::xml::ISolverPtr solver;
  if (solvers.size() == 1) {
    solver = solvers.front();
  } else {
    std::vector<std::string> descriptions;
    for (const auto& candidate : solvers) descriptions.push_back(candidate->Description());
    const int chosen = FView.ChooseSolver(descriptions);
    if (chosen >= 0 && chosen < static_cast<int>(solvers.size())) {
      solver = solvers[static_cast<std::size_t>(chosen)];
    }
  }
  if (!solver || !Ready()) return;
  FLog.LogSolverAction(*solver);
  const int line = message->Line();
  SetRewritten(document::ApplyFix(*FValidation, *solver));
  FView.GoToLine(line);
  FController->Modify();
  Validate();
}

void TDocumentSession::EditarGuia(int ordem) {
  const TCommandName name{kEditarGuia, std::to_string(ordem)};
  if (Deferred(name, [this, ordem] { EditarGuia(ordem); }) || !ArquivoTiss() || ordem <= 0) return;
  const auto lote = LoteGuias();
  if (!lote) return;
  // The positions name the same guides only while the batch holds as many.
  WhenCurrent(name, [this, ordem, guias = lote->Guias().size()] {
    const auto current = LoteGuias();
    if (!current || current->Guias().size() != guias ||
        ordem > static_cast<int>(current->Guias().size())) {
      return;
    }
    const IGuiaTissPtr guia = current->Guias()[static_cast<std::size_t>(ordem - 1)];
    const std::string versao = ArquivoTiss()->Versao();
    if (!FView.EditGuide(versao, guia)) return;
    FLog.LogEditarGuiaTiss(guia->TipoGuia(), guia->NumeroGuia(), versao);
    Rewrite(document::RewrittenText(*FValidation), ordem);
  });
}

void TDocumentSession::ExcluirGuias(const std::vector<int>& ordens) {
  const TCommandName name{kExcluirGuias, fmt::format("{}", fmt::join(ordens, ","))};
  if (Deferred(name, [this, ordens] { ExcluirGuias(ordens); }) || !ArquivoTiss()) return;
  const auto lote = LoteGuias();
  if (!lote) return;
  WhenCurrent(name, [this, ordens, guias = lote->Guias().size()] {
    const auto current = LoteGuias();
    if (!current || current->Guias().size() != guias) return;
    std::vector<IGuiaTissPtr> selecionadas;
    for (const int ordem : ordens) {
      if (ordem > 0 && ordem <= static_cast<int>(guias)) {
        selecionadas.push_back(current->Guias()[static_cast<std::size_t>(ordem - 1)]);
      }
    }
    const std::string pergunta = fmt::format(
        "Deseja excluir {} guia(s) selecionada(s) do arquivo XML?", selecionadas.size());
    if (!FView.Confirm("Confirmação", pergunta)) return;
    if (selecionadas.size() >= guias) {
      FView.Notify(kMinimoUmaGuia, TNotice::Information);
      return;
    }
    const std::string versao = ArquivoTiss()->Versao();
    for (const auto& guia : selecionadas) {
      const std::string numero = guia->NumeroGuia();
      if (document::ExcluirGuia(*current, guia)) {
        FLog.LogExcluirGuiaTiss(guia->TipoGuia(), numero, versao);
      } else if (current->Guias().size() <= 1) {
        FView.Notify(kMinimoUmaGuia, TNotice::Information);
      }
    }
    FLog.LogExcluirGuiasTiss(static_cast<int>(selecionadas.size()), versao);
    Rewrite(document::RewrittenText(*FValidation), 1);
  });
}

void TDocumentSession::Rewrite(const std::string& text, int ordem) {
  SetRewritten(text);
  FController->Modify();
  FGuideAfterValidation = ordem;
  Validate();
}

void TDocumentSession::OnValidatedText(const std::string& name, std::function<void()> command) {
  if (Deferred(name, [this, name, command] { OnValidatedText(name, command); })) return;
  WhenCurrent(name, std::move(command));
}

void TDocumentSession::ExportarMensagensTXT(const std::string& target) {
  if (!FController->FileStateFlags().Contains(sfAberto) || FMessages.empty()) return;
  const std::filesystem::path file = std::filesystem::u8path(FController->FileName());
  const std::string text =
      MensagensTxt(file.filename().string(), FController->VersaoTiss(), MessageRows(FMessages));
  try {
    vexa::platform::WriteFileSafely(std::filesystem::u8path(target),
                                    vexa::platform::windows1252::FromUtf8(text));
  } catch (const vexa::platform::EFileError& e) {
    FView.Notify(fmt::format("Não foi possível salvar o arquivo {}: {}", target,
                             vexa::platform::ReasonText(e.Reason())),
                 TNotice::Error);
  }
}

void TDocumentSession::RunInBackground(std::function<void()> work, std::function<void()> done) {
  if (!Ready()) return;
  FWorking = true;
  FView.ShowWorking(true);
  FExecutor->Run(std::move(work),
                 [alive = std::weak_ptr<char>(FLifetime), this, done = std::move(done)] {
                   if (!alive.lock()) return;
                   FWorking = false;
                   FView.ShowWorking(false);
                   done();
                 });
}

}  // namespace zelvano

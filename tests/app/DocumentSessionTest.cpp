#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <ostream>
#include <thread>

#include "app/zelvano/Controller.h"
#include "app/zelvano/DocumentLog.h"
#include "app/zelvano/DocumentSession.h"
#include "platform/Files.h"
#include "support/StandardParser.h"
#include "support/TempFolder.h"
#include "support/TextEdits.h"
#include "tiss/document/DocumentConversion.h"
#include "tiss/document/DocumentValidation.h"
#include "tiss/model/BindingInterfaces.h"
#include "xml/XmlTextReading.h"

namespace zelvano::test {
namespace {

namespace fs = std::filesystem;
namespace document = vexa::tiss::document;

// A batch of three SP/SADT guides of 3.03.03 whose hash is wrong: the hash rule offers its fix.
const fs::path kLote = fs::path(ZEZ_FIXTURES_DIR) / "conversion" / "3.03.03-spsadt-tres-guias.xml";

// Holds every worker job and posted call until the test lets the thread's loop run, as the
// window's event loop would.
class TLoopExecutor final : public vexa::platform::IExecutor {
 public:
  void Run(std::function<void()> work, std::function<void()> done) override {
    FQueue.push_back([this, work = std::move(work), done = std::move(done)] {
      work();
      Post(done);
    });
  }
  void Post(std::function<void()> call) override { FQueue.push_back(std::move(call)); }
  // Runs everything queued, and what that queues, until nothing is left.
  void Drain() {
    while (!FQueue.empty()) {
      auto next = std::move(FQueue.front());
      FQueue.pop_front();
      next();
    }
  }

 private:
  std::deque<std::function<void()>> FQueue;
};

// The editor's text and the user's scripted answers; every request of the session is written
// down in order.
class TScriptedView final : public IDocumentView {
 public:
  std::string Text() const override { return Editor; }
  void SetText(const std::string& text) override {
    Editor = text;
    Requests.push_back("SetText");
  }
  void SetTextAsNew(const std::string& text) override {
    Editor = text;
    Requests.push_back("SetTextAsNew");
  }
  void ShowConverting(bool converting) override {
    Requests.push_back(converting ? "Converting" : "Converted");
  }
  void ShowWorking(bool working) override { Requests.push_back(working ? "Working" : "Worked"); }
  void ShowWaitingCommands(const std::vector<std::string>& commands) override {
    WaitingShown.push_back(commands);
  }
  void ShowGuide(int ordem) override { Requests.push_back("ShowGuide " + std::to_string(ordem)); }
  void GoToLine(int) override {}
  void Notify(const std::string& text, TNotice) override { Requests.push_back("Notify " + text); }
  bool Confirm(const std::string&, const std::string&) override {
    Requests.push_back("Confirm");
    if (WhileOpen) WhileOpen();
    return ConfirmAnswer;
  }
  int ChooseSolver(const std::vector<std::string>&) override {
    Requests.push_back("ChooseSolver");
    return 0;
  }
  std::string ChooseTargetVersion(const document::TConversionTargets&) override {
    Requests.push_back("ChooseTargetVersion");
    return TargetVersion;
  }
  std::optional<std::string> ChooseRegimeAtendimento() override {
    Requests.push_back("ChooseRegimeAtendimento");
    return std::nullopt;
  }
  bool EditGuide(const std::string&, const vexa::tiss::binding::IGuiaTissPtr& guia) override {
    Requests.push_back("EditGuide " + guia->NumeroGuia());
    if (WhileOpen) WhileOpen();
    if (EditAnswer && MarkEdits) {
      std::dynamic_pointer_cast<vexa::tiss::binding::IGuiaSpSadt>(guia)
          ->Cabecalho()
          ->NumeroGuiaPrestador()
          .SetValue(guia->NumeroGuia() + "-E");
    }
    return EditAnswer;
  }

  std::string Editor;
  std::vector<std::string> Requests;
  // Each list of the commands waiting for a validation that the session showed.
  std::vector<std::vector<std::string>> WaitingShown;
  bool ConfirmAnswer = true;
  bool EditAnswer = true;
  // "Salvar" on a guide writes "-E" after its number.
  bool MarkEdits = false;
  // What the event loop runs while a dialog is open, as a modal dialog's loop does.
  std::function<void()> WhileOpen;
  std::string TargetVersion;
};

class TCountingLog final : public IDocumentLog {
 public:
  void RecordValidation(const vexa::tiss::binding::IArquivoTissPtr&, const std::string&,
                        unsigned) override {
    ++Validations;
  }
  void LogExcluirGuiaTiss(vexa::tiss::TEnumTipoGuia, const std::string& numero,
                          const std::string&) override {
    Deleted.push_back(numero);
  }
  int Validations = 0;
  std::vector<std::string> Deleted;
};

// The cases of the command table below reach into the fixture, hence public.
class DocumentSessionTest : public ::testing::Test {
 public:
  DocumentSessionTest() {
    FFile = FFolder.Path() / "lote.xml";
    fs::copy_file(kLote, FFile);
    FController = TZelvanoController::Create(
        FExecutor,
        [this](std::shared_ptr<const std::string> xml, const document::TValidationSetup&) {
          ++FRoadRuns;
          return document::ValidateSharedText(std::move(xml), {ZEZ_SCHEMA_DIR, ZEZ_TUSS_DB});
        });
    FSession = std::make_unique<TDocumentSession>(FController, FView, FLog, FExecutor, [] {
      return std::make_shared<const TEnabledValidations>(TEnabledValidations{"tiss.mensagem.hash"});
    });
    // As the window does: the text goes into the editor, then the session is told.
    FController->Events().OnFileOpen().Attach([this](const TFileOpenArgs& args) {
      FView.Editor = args.Content();
      FSession->FileOpened(args.SharedContent(), true);
    });
    FController->LoadFromFile(FFile.string(), [](std::exception_ptr) { ADD_FAILURE(); });
    FExecutor->Drain();
    FRoadRuns = 0;
    FView.Requests.clear();
  }

  // The id of the hash message, which carries the fix.
  std::string HashMessageId() const {
    for (const auto& message : FSession->Messages()) {
      if (!message->Solvers().empty()) return message->Id();
    }
    return {};
  }

  int Guides() const { return static_cast<int>(FSession->LoteGuias()->Guias().size()); }

  // An edit that leaves the guides and the hash's finding as they are.
  void EditComment() { FView.Editor += "<!-- revisado -->"; }

  vexa::test::TempFolder FFolder;
  fs::path FFile;
  std::shared_ptr<TLoopExecutor> FExecutor = std::make_shared<TLoopExecutor>();
  std::shared_ptr<TZelvanoController> FController;
  TScriptedView FView;
  TCountingLog FLog;
  std::unique_ptr<TDocumentSession> FSession;
  int FRoadRuns = 0;
};

// Each command in each state of the text: the validations it ran, what it asked of the window
// and the state it left.
struct TCommandCase {
  const char* Name;
  std::function<void(DocumentSessionTest&)> Before;
  std::function<void(DocumentSessionTest&, TDocumentSession&)> Command;
  int Validations;
  std::vector<std::string> Requests;
  int GuidesAfter;
  bool Modified;
};

// The case as its name, where gtest would print the struct's raw bytes (heap addresses too).
void PrintTo(const TCommandCase& c, std::ostream* os) {
  *os << c.Name;
}

class DocumentSessionCommandTest : public DocumentSessionTest,
                                   public ::testing::WithParamInterface<TCommandCase> {};

TEST_P(DocumentSessionCommandTest, RunsOnTheValidationOfTheEditorsText) {
  const TCommandCase& c = GetParam();
  if (c.Before) c.Before(*this);
  c.Command(*this, *FSession);
  FExecutor->Drain();
  EXPECT_EQ(FRoadRuns, c.Validations);
  EXPECT_EQ(FView.Requests, c.Requests);
  ASSERT_TRUE(FSession->Validation() != nullptr) << "a command left no validation";
  EXPECT_TRUE(FSession->IsCurrent());
  EXPECT_EQ(Guides(), c.GuidesAfter);
  EXPECT_EQ(FController->Modified(), c.Modified);
}

const auto kEdited = [](DocumentSessionTest& t) { t.EditComment(); };
const auto kFix = [](DocumentSessionTest& t, TDocumentSession& s) {
  s.ExecuteSolver(t.HashMessageId());
};
const auto kEdit = [](DocumentSessionTest&, TDocumentSession& s) { s.EditarGuia(2); };
const auto kDelete = [](DocumentSessionTest&, TDocumentSession& s) { s.ExcluirGuias({1, 3}); };

const TCommandCase kCommandCases[] = {
    TCommandCase{"FixOnTheValidatedText", nullptr, kFix, 1, {"SetText"}, 3, true},
    TCommandCase{"FixAfterAnEditValidatesFirst", kEdited, kFix, 2, {"SetText"}, 3, true},
    TCommandCase{"FixOfAFindingTheEditChanged",
                 [](DocumentSessionTest& t) {
                   // Another wrong hash: the same rule, at another source text.
                   const std::string old = "fedcba9876543210fedcba9876543210";
                   t.FView.Editor.replace(t.FView.Editor.find(old), old.size(),
                                          std::string(32, '0'));
                 },
                 kFix,
                 1,
                 {},
                 3,
                 false},
    TCommandCase{"EditOnTheValidatedText",
                 nullptr,
                 kEdit,
                 1,
                 {"EditGuide SADT-21", "SetText", "ShowGuide 2"},
                 3,
                 true},
    TCommandCase{"EditAfterAnEditValidatesFirst",
                 kEdited,
                 kEdit,
                 2,
                 {"EditGuide SADT-21", "SetText", "ShowGuide 2"},
                 3,
                 true},
    TCommandCase{"EditCancelledChangesNothing",
                 [](DocumentSessionTest& t) { t.FView.EditAnswer = false; },
                 kEdit,
                 0,
                 {"EditGuide SADT-21"},
                 3,
                 false},
    TCommandCase{"EditAfterAnEditThatRemovedAGuide",
                 [](DocumentSessionTest& t) {
                   const std::string guide = "<ans:numeroGuiaPrestador>SADT-22";
                   const auto at = t.FView.Editor.find(guide);
                   const auto start = t.FView.Editor.rfind("<ans:guiaSP-SADT>", at);
                   const auto end = t.FView.Editor.find("</ans:guiaSP-SADT>", at);
                   t.FView.Editor.erase(start, end + 18 - start);
                 },
                 kEdit,
                 1,
                 {"Notify A guia escolhida não está mais no lote como estava quando foi "
                  "escolhida: a edição não foi feita. Escolha a guia de novo."},
                 2,
                 false},
    TCommandCase{"DeleteOnTheValidatedText",
                 nullptr,
                 kDelete,
                 1,
                 {"Confirm", "SetText", "ShowGuide 1"},
                 1,
                 true},
    TCommandCase{"DeleteAfterAnEditValidatesFirst",
                 kEdited,
                 kDelete,
                 2,
                 {"Confirm", "SetText", "ShowGuide 1"},
                 1,
                 true},
    TCommandCase{"DeleteOfEveryGuideIsRefused",
                 nullptr,
                 [](DocumentSessionTest&, TDocumentSession& s) {
                   s.ExcluirGuias({1, 2, 3});
                 },
                 0,
                 {"Confirm", "Notify O arquivo XML deve conter o mínimo de 1 (uma) guia."},
                 3,
                 false},
    TCommandCase{"ReportOnTheValidatedTextRunsAtOnce",
                 nullptr,
                 [](DocumentSessionTest& t, TDocumentSession& s) {
                   s.OnValidatedText("Relatório", [&t] { t.FView.Requests.push_back("Report"); });
                 },
                 0,
                 {"Report"},
                 3,
                 false},
    TCommandCase{"ReportAfterAnEditValidatesFirst",
                 kEdited,
                 [](DocumentSessionTest& t, TDocumentSession& s) {
                   s.OnValidatedText("Relatório", [&t] { t.FView.Requests.push_back("Report"); });
                 },
                 1,
                 {"Report"},
                 3,
                 false},
};

std::string CaseName(const ::testing::TestParamInfo<TCommandCase>& param) {
  return param.param.Name;
}

INSTANTIATE_TEST_SUITE_P(Commands, DocumentSessionCommandTest, ::testing::ValuesIn(kCommandCases),
                         CaseName);

// A command asked for while a validation runs waits for its end and then runs; a fix has no
// message to act on until then.
TEST_F(DocumentSessionTest, CommandsAskedForWhileAValidationRunsRunWhenItEnds) {
  FSession->ExecutarNovoTeste();
  ASSERT_FALSE(FSession->Ready());
  FSession->ExecuteSolver(HashMessageId());
  FSession->OnValidatedText("Relatório", [this] { FView.Requests.push_back("Report"); });
  FView.TargetVersion = "3.04.00";
  FSession->ConverterVersao();
  EXPECT_TRUE(FView.Requests.empty());
  FExecutor->Drain();
  EXPECT_EQ(FView.Requests, (std::vector<std::string>{"Report", "ChooseTargetVersion", "Converting",
                                                      "Converted", "SetText"}));
  EXPECT_EQ(FSession->ArquivoTiss()->Versao(), "3.04.00");
}

// A command pressed again while it waits for a validation runs once, and the window is told
// what waits until the validation ends.
TEST_F(DocumentSessionTest, ACommandPressedTwiceWhileAValidationRunsRunsOnce) {
  using TNames = std::vector<std::string>;
  FSession->ExecutarNovoTeste();
  ASSERT_FALSE(FSession->Ready());
  FView.TargetVersion = "3.04.00";
  int reports = 0;
  for (int press = 0; press < 2; ++press) {
    FSession->OnValidatedText("Relatório", [&reports] { ++reports; });
    FSession->ConverterVersao();
    FSession->ExecutarNovoTeste();
  }
  EXPECT_EQ(FView.WaitingShown,
            (std::vector<TNames>{{"Relatório"},
                                 {"Relatório", "Converter Versão"},
                                 {"Relatório", "Converter Versão", "Executar Novo Teste"}}));
  FExecutor->Drain();
  EXPECT_EQ(std::count(FView.Requests.begin(), FView.Requests.end(), "ChooseTargetVersion"), 1);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(FView.WaitingShown.back(), TNames{});
}

// One command on two subjects is two commands: each guide asked for is edited, once, however
// often it was asked for, and the status names the command once.
TEST_F(DocumentSessionTest, OneCommandOnTwoSubjectsDuringAValidationRunsForEach) {
  using TNames = std::vector<std::string>;
  FView.EditAnswer = false;
  FSession->ExecutarNovoTeste();
  ASSERT_FALSE(FSession->Ready());
  for (const int ordem : {1, 2, 1}) FSession->EditarGuia(ordem);
  EXPECT_EQ(FView.WaitingShown.back(), TNames{"Editar Guia"});
  FExecutor->Drain();
  const auto edits =
      std::count_if(FView.Requests.begin(), FView.Requests.end(),
                    [](const std::string& request) { return request.starts_with("EditGuide "); });
  EXPECT_EQ(edits, 2);
}

// Guide commands asked for during a validation, each answered in a dialog whose event loop runs
// what was posted: they run one after the other in the order asked, each on the guides chosen
// (which the deletions before it moved), and one whose guide is gone says why.
struct TGuideCommandsCase {
  const char* Name;
  std::function<void(TDocumentSession&)> Ask;
  std::vector<std::string> Requests;
  std::vector<std::string> GuidesAfter;
};

void PrintTo(const TGuideCommandsCase& c, std::ostream* os) {
  *os << c.Name;
}

class DocumentSessionGuideCommandsTest : public DocumentSessionTest,
                                         public ::testing::WithParamInterface<TGuideCommandsCase> {
};

TEST_P(DocumentSessionGuideCommandsTest, RunOneAtATimeOnTheGuidesChosen) {
  const TGuideCommandsCase& c = GetParam();
  FView.MarkEdits = true;
  FView.WhileOpen = [this] { FExecutor->Drain(); };
  FSession->ExecutarNovoTeste();
  ASSERT_FALSE(FSession->Ready());
  c.Ask(*FSession);
  FExecutor->Drain();
  EXPECT_EQ(FView.Requests, c.Requests);
  ASSERT_TRUE(FSession->Ready());
  ASSERT_TRUE(FSession->IsCurrent());
  std::vector<std::string> guides;
  for (const auto& guia : FSession->LoteGuias()->Guias()) guides.push_back(guia->NumeroGuia());
  EXPECT_EQ(guides, c.GuidesAfter);
  EXPECT_EQ(FView.WaitingShown.back(), std::vector<std::string>{});
}

const char* const kGuiaMudou =
    "Notify A guia escolhida não está mais no lote como estava quando foi escolhida: a edição não "
    "foi feita. Escolha a guia de novo.";

const TGuideCommandsCase kGuideCommandsCases[] = {
    {"TwoEdits",
     [](TDocumentSession& s) {
       s.EditarGuia(1);
       s.EditarGuia(2);
     },
     {"EditGuide SADT-20", "SetText", "ShowGuide 1", "EditGuide SADT-21", "SetText", "ShowGuide 2"},
     {"SADT-20-E", "SADT-21-E", "SADT-22"}},
    {"TwoDeletions",
     [](TDocumentSession& s) {
       s.ExcluirGuias({1});
       s.ExcluirGuias({3});
     },
     {"Confirm", "SetText", "ShowGuide 1", "Confirm", "SetText", "ShowGuide 1"},
     {"SADT-21"}},
    {"ADeletionMovesTheGuidesAfterIt",
     [](TDocumentSession& s) {
       s.ExcluirGuias({1});
       s.EditarGuia(3);
       s.ExcluirGuias({2});
     },
     {"Confirm", "SetText", "ShowGuide 1", "EditGuide SADT-22", "SetText", "ShowGuide 2", "Confirm",
      "SetText", "ShowGuide 1"},
     {"SADT-22-E"}},
    {"AGuideDeletedBeforeItsEdit",
     [](TDocumentSession& s) {
       s.ExcluirGuias({2});
       s.EditarGuia(2);
     },
     {"Confirm", "SetText", "ShowGuide 1", kGuiaMudou},
     {"SADT-20", "SADT-22"}},
};

std::string GuideCaseName(const ::testing::TestParamInfo<TGuideCommandsCase>& param) {
  return param.param.Name;
}

INSTANTIATE_TEST_SUITE_P(Guides, DocumentSessionGuideCommandsTest,
                         ::testing::ValuesIn(kGuideCommandsCases), GuideCaseName);

// A dialog whose validation was replaced while it was open (its event loop ran a validation)
// changes nothing of the new one, and says why.
TEST_F(DocumentSessionTest, AnAnswerToADialogWhoseValidationWasReplacedChangesNothing) {
  const struct {
    const char* Refusal;
    std::function<void(TDocumentSession&)> Command;
  } cases[] = {
      {"O arquivo mudou enquanto a guia era editada: a edição não foi aplicada.",
       [](TDocumentSession& s) { s.EditarGuia(1); }},
      {"O arquivo mudou enquanto a exclusão era confirmada: nenhuma guia foi excluída.",
       [](TDocumentSession& s) { s.ExcluirGuias({1}); }},
  };
  for (const auto& c : cases) {
    FView.Requests.clear();
    FView.MarkEdits = true;
    const std::string before = FView.Editor;
    // Something else of the window asks the controller for a validation meanwhile.
    FView.WhileOpen = [this] {
      FController->Validate(std::make_shared<const std::string>(FView.Editor), nullptr);
      FExecutor->Drain();
    };
    c.Command(*FSession);
    FExecutor->Drain();
    ASSERT_FALSE(FView.Requests.empty());
    EXPECT_EQ(FView.Requests.back(), std::string("Notify ") + c.Refusal);
    EXPECT_EQ(FView.Editor, before);
    EXPECT_EQ(Guides(), 3);
    EXPECT_FALSE(FController->Modified());
  }
}

// While a conversion runs, a command is refused with the reason.
TEST_F(DocumentSessionTest, ACommandAskedForWhileAConversionRunsSaysWhy) {
  FView.TargetVersion = "3.04.00";
  FSession->ConverterVersao();
  FSession->FormatarXML();
  EXPECT_EQ(FView.Requests.back(),
            "Notify Aguarde o fim da conversão de versão do arquivo para executar este comando.");
  FExecutor->Drain();
}

// A command on a text typed broken says why in Portuguese, with the place of the fault.
TEST_F(DocumentSessionTest, CommandsOnABrokenTextSayWhyInPortuguese) {
  FView.Editor = "<a>\n  <b>\n</a>";
  FSession->ConverterVersao();
  FSession->FormatarXML();
  EXPECT_EQ(FView.Requests,
            (std::vector<std::string>{
                "Notify Conversão não realizada.\n\nO XML não é válido",
                "Notify Não foi possível formatar o XML: A marca de fechamento </a> não "
                "corresponde ao elemento aberto <b>. (linha 3, coluna 3)"}));
}

// A document type declaration typed into a validated text is refused by the conversion and the
// formatting with the validation's reason, before its entities are expanded (the rewritten text
// would pass without it); the text stays as it is.
TEST_F(DocumentSessionTest, AConversionOrAFormattingOfATextWithADoctypeSaysWhyAndLeavesIt) {
  const std::size_t declarationEnd = FView.Editor.find("?>") + 2;
  FView.Editor.insert(declarationEnd, "\n<!DOCTYPE ans:mensagemTISS [<!ENTITY nm \"SADT-20\">]>");
  const std::string before = FView.Editor;
  FSession->ConverterVersao();
  FSession->FormatarXML();
  FExecutor->Drain();
  EXPECT_EQ(FView.Requests,
            (std::vector<std::string>{"Notify Conversão não realizada.\n\nO arquivo contém uma "
                                      "declaração de tipo de documento (DOCTYPE), que um arquivo "
                                      "TISS não tem: ele não é validado.",
                                      "Notify Não foi possível formatar o XML: O arquivo contém "
                                      "uma declaração de tipo de documento (DOCTYPE), que um "
                                      "arquivo TISS não tem: ele não é validado."}));
  EXPECT_EQ(FView.Editor, before);
}

// Every rewrite keeps the file's line ends and its last line break.
TEST_F(DocumentSessionTest, RewritesKeepTheLineEndsOfTheText) {
  std::string lf = FView.Editor;
  for (std::size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) {
    lf.erase(at, 1);
  }
  while (!lf.empty() && (lf.back() == '\n' || lf.back() == '\r')) lf.pop_back();
  lf += "\n";
  FView.Editor = lf;
  const std::function<void()> rewrites[] = {
      [this] { FSession->FormatarXML(); },
      [this] { FSession->ExecuteSolver(HashMessageId()); },
      [this] {
        FView.TargetVersion = "3.04.00";
        FSession->ConverterVersao();
      },
  };
  for (const auto& rewrite : rewrites) {
    FSession->ExecutarNovoTeste();
    FExecutor->Drain();
    rewrite();
    FExecutor->Drain();
    EXPECT_EQ(FView.Editor.find('\r'), std::string::npos);
    ASSERT_GE(FView.Editor.size(), 2u);
    EXPECT_EQ(FView.Editor.substr(FView.Editor.size() - 2), ">\n");
  }
}

TEST_F(DocumentSessionTest, CommandsWaitingForAValidationWithoutResultAreDropped) {
  // A road that ends without publishing (as an unexpected failure of the worker does).
  auto controller =
      TZelvanoController::Create(FExecutor,
                                 [](const std::shared_ptr<const std::string>&,
                                    const document::TValidationSetup&) -> document::TValidation {
                                   throw std::runtime_error("worker failed");
                                 });
  TScriptedView view;
  TDocumentSession session(controller, view, FLog, FExecutor, [] { return nullptr; });
  controller->LoadFromFile(FFile.string(), [](std::exception_ptr) { ADD_FAILURE(); });
  FExecutor->Drain();
  view.Editor = FView.Editor;
  // The validation of the file opened fails first.
  session.FileOpened(std::make_shared<const std::string>(view.Editor), true);
  EXPECT_THROW(FExecutor->Drain(), std::runtime_error);
  session.OnValidatedText("Relatório", [&] { view.Requests.push_back("Report"); });
  EXPECT_THROW(FExecutor->Drain(), std::runtime_error);
  FExecutor->Drain();
  EXPECT_TRUE(view.Requests.empty());
  EXPECT_TRUE(session.Ready());
}

TEST_F(DocumentSessionTest, ConversionRunsOnAWorkerAndHoldsTheCommandsMeanwhile) {
  FView.TargetVersion = "3.04.00";
  FSession->ConverterVersao();
  EXPECT_TRUE(FSession->Busy());
  EXPECT_FALSE(FSession->Ready());
  // The editor's text stays until the worker is done.
  const std::string before = FView.Editor;
  FSession->EditarGuia(1);
  EXPECT_EQ(FView.Editor, before);
  FExecutor->Drain();
  EXPECT_FALSE(FSession->Busy());
  // The guide edit asked for meanwhile was refused with the reason.
  EXPECT_EQ(
      FView.Requests,
      (std::vector<std::string>{
          "ChooseTargetVersion", "Converting",
          "Notify Aguarde o fim da conversão de versão do arquivo para executar este comando.",
          "Converted", "SetText"}));
  EXPECT_NE(FView.Editor.find("<ans:Padrao>3.04.00</ans:Padrao>"), std::string::npos);
  EXPECT_EQ(FSession->ArquivoTiss()->Versao(), "3.04.00");
  EXPECT_TRUE(FController->Modified());
}

TEST_F(DocumentSessionTest, ConversionThatFailsLeavesTheTextAndSaysWhy) {
  FView.TargetVersion = "3.01.00";
  const std::string before = FView.Editor;
  FSession->ConverterVersao();
  FExecutor->Drain();
  ASSERT_EQ(FView.Requests.size(), 4u);
  EXPECT_EQ(FView.Requests[2], "Converted");
  EXPECT_EQ(FView.Requests[3].rfind("Notify Conversão não realizada.", 0), 0u) << FView.Requests[3];
  EXPECT_EQ(FView.Editor, before);
  EXPECT_FALSE(FController->Modified());
  EXPECT_TRUE(FSession->Ready());
}

TEST_F(DocumentSessionTest, AFixClickedTwiceRunsOnce) {
  FSession->ExecuteSolverLater(HashMessageId());
  FSession->ExecuteSolverLater(HashMessageId());
  FExecutor->Drain();
  EXPECT_EQ(FView.Requests, (std::vector<std::string>{"SetText"}));
  EXPECT_EQ(FRoadRuns, 1);
}

TEST_F(DocumentSessionTest, ACallPostedForASessionGoneIsDropped) {
  EditComment();
  FSession->OnValidatedText("Relatório", [this] { FView.Requests.push_back("Report"); });
  FSession.reset();
  FExecutor->Drain();
  EXPECT_TRUE(FView.Requests.empty());
}

TEST_F(DocumentSessionTest, TheTextExportSaysWhyItCouldNotWrite) {
  const fs::path folder = FFolder.Path() / "nao-existe";
  const std::string text = FSession->MensagensTXT();
  FSession->ExportarMensagensTXT(text, (folder / "mensagens.txt").string());
  ASSERT_EQ(FView.Requests.size(), 1u);
  EXPECT_EQ(FView.Requests[0].rfind("Notify Não foi possível salvar o arquivo ", 0), 0u)
      << FView.Requests[0];
  EXPECT_FALSE(fs::exists(folder));

  FSession->ExportarMensagensTXT(text, (FFolder.Path() / "mensagens.txt").string());
  EXPECT_NE(vexa::platform::ReadRegularFile(FFolder.Path() / "mensagens.txt").find("lote.xml"),
            std::string::npos);
}

TEST_F(DocumentSessionTest, ValidationsOfABoundFileAreRecorded) {
  EXPECT_EQ(FLog.Validations, 1);
  FSession->ExecutarNovoTeste();
  FExecutor->Drain();
  EXPECT_EQ(FLog.Validations, 2);
}

// A save whose bytes read back otherwise than the editor's text (a character of a comment that
// ISO-8859-1 lacks, written as "?") puts the file's text in the editor and validates it, the file
// left saved; one that reads back as the text saved leaves the editor as it is.
TEST_F(DocumentSessionTest, ASaveThatReadsBackOtherwisePutsTheFilesTextInTheEditor) {
  FView.Editor += "<!-- \xE2\x89\xA0 -->";
  ASSERT_TRUE(FController->Save(FView.Editor));
  FExecutor->Drain();
  const std::string saved = vexa::platform::ReadRegularFile(FFile);
  EXPECT_EQ(FView.Editor, vexa::xml::ReadText(std::string(saved)).Text);
  EXPECT_TRUE(FView.Editor.ends_with("<!-- ? -->")) << FView.Editor;
  EXPECT_EQ(FView.Requests, std::vector<std::string>{"SetText"});
  EXPECT_EQ(FRoadRuns, 1);
  EXPECT_TRUE(FSession->IsCurrent());
  EXPECT_FALSE(FController->Modified());

  FView.Requests.clear();
  FRoadRuns = 0;
  ASSERT_TRUE(FController->Save(FView.Editor));
  FExecutor->Drain();
  EXPECT_TRUE(FView.Requests.empty());
  EXPECT_EQ(FRoadRuns, 0);
  EXPECT_EQ(vexa::platform::ReadRegularFile(FFile), saved);
}

// The copy "Salvar como" makes of a file in UTF-16 is the editor's text with no undo before it;
// the text of a declaration typed over a file's and changed by the save to ISO-8859-1 is put in
// the editor as any other text a save read back, the typing still undoable.
TEST_F(DocumentSessionTest, TheCopyOfAUtf16FileBeginsItsOwnHistory) {
  // Every character of the ISO-8859-1 batch is one code unit of UTF-16LE, its byte then 0x00.
  const std::string latin1 =
      vexa::test::Replaced(vexa::platform::ReadRegularFile(FFile), "ISO-8859-1", "UTF-16");
  std::string utf16 = "\xFF\xFE";
  for (const char byte : latin1) utf16 += std::string{byte, '\0'};
  FController->CloseFile();
  std::ofstream(FFile, std::ios::binary | std::ios::trunc) << utf16;
  FController->LoadFromFile(FFile.string(), [](std::exception_ptr) { ADD_FAILURE(); });
  FExecutor->Drain();
  ASSERT_FALSE(FSession->Editable());
  FView.Requests.clear();
  const fs::path copy = FFolder.Path() / "copia.xml";
  ASSERT_TRUE(FController->SaveAs(FView.Editor, copy.string()));
  FExecutor->Drain();
  EXPECT_EQ(FView.Requests, std::vector<std::string>{"SetTextAsNew"});
  EXPECT_EQ(FView.Editor, vexa::xml::ReadText(vexa::platform::ReadRegularFile(copy)).Text);
  EXPECT_TRUE(FSession->Editable());

  FView.Requests.clear();
  FView.Editor = vexa::xml::DeclaringEncoding(FView.Editor, "KOI8-R");
  ASSERT_TRUE(FController->Save(FView.Editor));
  FExecutor->Drain();
  EXPECT_EQ(FView.Requests, std::vector<std::string>{"SetText"});
  EXPECT_EQ(vexa::xml::DeclaredEncoding(FView.Editor).Name, std::string_view("ISO-8859-1"));
}

// The encoding finding's advice followed on a UTF-8 file with one Windows-1252 byte ("Formatar
// XML", "Salvar"), then the hash's first fix and "Salvar": the file's hash is that of its text as
// it reads back, to the program and to a standard parser, which reads every value as the file's
// writer meant it (the stray byte its character in UTF-8).
TEST_F(DocumentSessionTest, TheHashFixedAfterASaveIsThatOfTheTextWritten) {
  const struct {
    const char* Fixture;
    std::string Stray;
    std::string Character;
  } cases[] = {
      {"internacao-utf8-acentos-e-um-byte-windows-1252.xml", "\xEA", "\xC3\xAA"},
      {"internacao-utf8-um-byte-e3-apos-acentos.xml", "\xE3", "\xC3\xA3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fixture);
    FController->CloseFile();
    const std::string bytes = vexa::platform::ReadRegularFile(fs::path(ZEZ_FIXTURES_DIR) / "tiss" /
                                                              "encoding" / c.Fixture);
    std::ofstream(FFile, std::ios::binary | std::ios::trunc) << bytes;
    FController->LoadFromFile(FFile.string(), [](std::exception_ptr) { ADD_FAILURE(); });
    FExecutor->Drain();
    FSession->FormatarXML();
    FExecutor->Drain();
    ASSERT_TRUE(FController->Save(FView.Editor));
    FExecutor->Drain();
    FSession->ExecuteSolverLater(HashMessageId());
    FExecutor->Drain();
    ASSERT_TRUE(FController->Modified());
    ASSERT_TRUE(FController->Save(FView.Editor));
    FExecutor->Drain();

    const std::string saved = vexa::platform::ReadRegularFile(FFile);
    const vexa::xml::TReadText read = vexa::xml::ReadText(std::string(saved));
    EXPECT_EQ(FView.Editor, read.Text);
    const vexa::xml::IXmlMessagePtr hashError = document::HashError(read.Text, read.Reading);
    EXPECT_EQ(hashError, nullptr) << hashError->Reason();
    const std::string meant = vexa::test::Replaced(bytes, c.Stray, c.Character);
    for (const char* element : {"descricaoProcedimento", "nomeProf", "observacao"}) {
      const vexa::test::TStandardReading standard =
          vexa::test::ReadAsStandardParser(saved, element);
      ASSERT_TRUE(standard.WellFormed) << standard.Error;
      EXPECT_EQ(standard.Values, vexa::test::ReadAsStandardParser(meant, element).Values)
          << element;
    }
  }
}

// Work on threads of its own, its ends and the calls posted on the test's thread as the loop
// runs them, as the window's executor does: what the workers hand back crosses threads here.
class TThreadedExecutor final : public vexa::platform::IExecutor {
 public:
  void Run(std::function<void()> work, std::function<void()> done) override {
    FWorkers.emplace_back([this, work = std::move(work), done = std::move(done)] {
      work();
      Post(done);
    });
  }
  void Post(std::function<void()> call) override {
    {
      const std::lock_guard lock(FMutex);
      FCalls.push_back(std::move(call));
    }
    FPosted.notify_one();
  }
  // Runs the posted calls until finished holds; false when a minute passed first.
  bool RunUntil(const std::function<bool()>& finished) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!finished()) {
      std::unique_lock lock(FMutex);
      if (!FPosted.wait_until(lock, deadline, [this] { return !FCalls.empty(); })) return false;
      std::function<void()> call = std::move(FCalls.front());
      FCalls.pop_front();
      lock.unlock();
      call();
    }
    return true;
  }

 private:
  std::mutex FMutex;
  std::condition_variable FPosted;
  std::deque<std::function<void()>> FCalls;
  // Joined last, once the calls above have gone.
  std::vector<std::jthread> FWorkers;
};

// The file read, validated, converted and validated again with the work on worker threads.
TEST(DocumentSessionThreadsTest, ASessionOnWorkerThreadsConvertsAndValidates) {
  vexa::test::TempFolder folder;
  const fs::path file = folder.Path() / "lote.xml";
  fs::copy_file(kLote, file);
  auto executor = std::make_shared<TThreadedExecutor>();
  TScriptedView view;
  TCountingLog log;
  auto controller = TZelvanoController::Create(
      executor, [](std::shared_ptr<const std::string> xml, const document::TValidationSetup&) {
        return document::ValidateSharedText(std::move(xml), {ZEZ_SCHEMA_DIR, ZEZ_TUSS_DB});
      });
  TDocumentSession session(controller, view, log, executor, [] {
    return std::make_shared<const TEnabledValidations>(TEnabledValidations{"tiss.mensagem.hash"});
  });
  controller->Events().OnFileOpen().Attach([&](const TFileOpenArgs& args) {
    view.Editor = args.Content();
    session.FileOpened(args.SharedContent(), true);
  });
  controller->LoadFromFile(file.string(), [](std::exception_ptr) { ADD_FAILURE(); });
  ASSERT_TRUE(executor->RunUntil([&] { return session.Ready(); }));
  EXPECT_EQ(session.ArquivoTiss()->Versao(), "3.03.03");
  view.TargetVersion = "3.04.00";
  session.ConverterVersao();
  ASSERT_TRUE(executor->RunUntil([&] { return session.Ready() && log.Validations == 2; }));
  EXPECT_EQ(session.ArquivoTiss()->Versao(), "3.04.00");
  EXPECT_TRUE(session.IsCurrent());
}

}  // namespace
}  // namespace zelvano::test

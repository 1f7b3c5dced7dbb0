#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "app/zelvano/Exceptions.h"
#include "platform/Files.h"
#include "support/OtherProgramsWrites.h"
#include "support/StandardParser.h"
#include "support/TempFolder.h"
#include "support/TestRule.h"
#include "xml/XmlTextReading.h"

namespace zelvano::test {
namespace {

namespace fs = std::filesystem;
using vexa::xml::IXmlMessagePtr;
using vexa::xml::TMessageType;
using namespace vexa::xml;
using vexa::tiss::document::TValidation;
using vexa::tiss::document::TValidationSetup;
using vexa::tiss::document::ValidateSharedText;

const auto kRuleA = std::make_shared<vexa::test::TTestRule>("rule.a", false);
const auto kRuleB = std::make_shared<vexa::test::TTestRule>("rule.b", false);
const auto kRuleRequired = std::make_shared<vexa::test::TTestRule>("rule.required", true);

// One scripted message of the validator: rule 'a' is enabled, 'b' disabled, 'r' required and
// not among the keys, '-' no rule at all.
struct TScripted {
  char Rule;
  TMessageType Type;
  const char* Reason;
};

IXmlMessagePtr Scripted(const TScripted& scripted) {
  using vexa::xml::TValidationMessage;
  switch (scripted.Rule) {
    case 'a':
      return TValidationMessage::Create(kRuleA, scripted.Type, scripted.Reason, {}, 1, 1, 0);
    case 'b':
      return TValidationMessage::Create(kRuleB, scripted.Type, scripted.Reason, {}, 1, 1, 0);
    case 'r':
      return TValidationMessage::Create(kRuleRequired, scripted.Type, scripted.Reason, {}, 1, 1, 0);
  }
  return TXmlMessage::Create(scripted.Type, scripted.Reason, {}, 1, 1, 0);
}

std::string Described(const IXmlMessagePtr& message) {
  static const char kTypes[] = {'I', 'W', 'E', 'F', 'S'};
  return std::string(1, kTypes[message->MsgType()]) + ":" + message->Reason();
}

const std::string kValid = "S:Arquivo válido!\r\nNenhum erro foi encontrado no arquivo.";
const std::string kIgnoredTail =
    "\r\nAs mensagens de validações desativadas não estão sendo exibidas.";

struct TScriptedCase {
  const char* Name;
  std::vector<TScripted> Script;
  std::vector<std::string> Published;
  bool Valid;
};

// The case as its name, where gtest would print the struct's raw bytes (heap addresses too).
void PrintTo(const TScriptedCase& c, std::ostream* os) {
  *os << c.Name;
}

class ControllerTest : public ::testing::Test {
 protected:
  ControllerTest() {
    FFile = FFolder.Path() / "lote.xml";
    std::ofstream(FFile, std::ios::binary) << "<a/>";
  }

  std::shared_ptr<TZelvanoController> Loaded(TValidationRoad road) {
    auto controller = TZelvanoController::Create(
        std::make_shared<vexa::platform::TInlineExecutor>(), std::move(road));
    controller->SetSchemaTissPath(FFolder.Path());
    controller->LoadFromFile(FFile.string(), NoFailure());
    return controller;
  }

  static IZelvanoController::TReadFailure NoFailure() {
    return [](std::exception_ptr) { ADD_FAILURE() << "the file was not read"; };
  }

  static std::shared_ptr<const std::string> Text(std::string text) {
    return std::make_shared<const std::string>(std::move(text));
  }

  static TEnabledValidationsPtr Keys() {
    return std::make_shared<const TEnabledValidations>(TEnabledValidations{"rule.a"});
  }

  vexa::test::TempFolder FFolder;
  fs::path FFile;
};

class ControllerScriptedTest : public ControllerTest,
                               public ::testing::WithParamInterface<TScriptedCase> {};

TEST_P(ControllerScriptedTest, PublishesKeptMessagesWithFlagsAndEvents) {
  const TScriptedCase& scripted = GetParam();
  auto controller = Loaded([&](const std::shared_ptr<const std::string>&, const TValidationSetup&) {
    TValidation result;
    result.ValidXml = true;
    result.VersaoTiss = "4.01.00";
    for (const TScripted& message : scripted.Script) result.Messages.push_back(Scripted(message));
    return result;
  });
  TEventLog log(controller->Events());
  controller->Validate(Text("<x/>"), Keys());

  ASSERT_EQ(log.Published.size(), 1u);
  std::vector<std::string> published;
  for (const auto& message : log.Published[0]) published.push_back(Described(message));
  EXPECT_EQ(published, scripted.Published);
  const std::string result = scripted.Valid ? "Valido]" : "Invalido]";
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"State[Aberto,Validando]",
                                                 "Validate[Aberto,Validado," + result,
                                                 "State[Aberto,Validado," + result}));
  EXPECT_EQ(controller->VersaoTiss(), "4.01.00");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerScriptedTest,
    ::testing::Values(
        TScriptedCase{"WarningsOnly",
                      {{'a', mtWarning, "w1"}, {'a', mtWarning, "w2"}},
                      {"W:w1", "W:w2", kValid},
                      true},
        TScriptedCase{"DisabledRuleTwoWarnings",
                      {{'a', mtInformation, "i1"}, {'b', mtWarning, "w1"}, {'b', mtWarning, "w2"}},
                      {"I:i1", "I:2 mensagens foram ignoradas." + kIgnoredTail, kValid},
                      true},
        TScriptedCase{"DisabledRuleOneSuccessCountsAsIgnored",
                      {{'b', mtSuccess, "ok"}},
                      {"I:1 mensagem foi ignorada." + kIgnoredTail, kValid},
                      true},
        TScriptedCase{"DisabledRuleErrorIsSetAside",
                      {{'b', mtError, "e1"}},
                      {"I:1 mensagem foi ignorada." + kIgnoredTail, kValid},
                      true},
        TScriptedCase{"RequiredRuleAbsentFromKeys",
                      {{'r', mtError, "e1"}, {'b', mtWarning, "w1"}},
                      {"E:e1"},
                      false},
        TScriptedCase{"SuccessMessagesDropped",
                      {{'a', mtSuccess, "ok"}, {'-', mtSuccess, "ok too"}, {'a', mtWarning, "w1"}},
                      {"W:w1", kValid},
                      true},
        TScriptedCase{"MessageWithoutRuleKept",
                      {{'-', mtFatal, "f1"}, {'a', mtSuccess, "ok"}},
                      {"F:f1"},
                      false}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(ControllerTest, UnexpectedExceptionPublishesFatalMessageThenRaises) {
  auto controller = Loaded([](const std::shared_ptr<const std::string>&, const TValidationSetup&) {
    TValidation result;
    result.ValidXml = true;
    result.Messages = {TXmlMessage::Create(mtFatal, "Ocorreu um erro: disco cheio", {}, 0, 0, 0)};
    result.Unexpected = std::make_exception_ptr(std::runtime_error("disco cheio"));
    return result;
  });
  TEventLog log(controller->Events());
  EXPECT_THROW(controller->Validate(Text("<x/>"), Keys()), std::runtime_error);
  ASSERT_EQ(log.Published.size(), 1u);
  ASSERT_EQ(log.Published[0].size(), 1u);
  EXPECT_EQ(Described(log.Published[0][0]), "F:Ocorreu um erro: disco cheio");
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"State[Aberto,Validando]",
                                                 "Validate[Aberto,Validado,Invalido]",
                                                 "State[Aberto,Validado,Invalido]"}));
}

TEST_F(ControllerTest, RaisingValidateListenerDoesNotRepublish) {
  auto controller = Loaded([](const std::shared_ptr<const std::string>&, const TValidationSetup&) {
    TValidation result;
    result.ValidXml = true;
    return result;
  });
  TEventLog log(controller->Events());
  controller->Events().OnValidate().Attach(
      [](const TValidateArgs&) { throw std::logic_error("listener"); });
  EXPECT_THROW(controller->Validate(Text("<x/>"), Keys()), std::logic_error);
  ASSERT_EQ(log.Published.size(), 1u);
  EXPECT_EQ(log.Published[0].size(), 1u);
  EXPECT_EQ(Described(log.Published[0][0]), kValid);
  EXPECT_EQ(log.Lines.back(), "State[Aberto,Validado,Valido]");
}

// The executor keeps the work until the test runs it, as a worker thread would.
class TManualExecutor : public vexa::platform::IExecutor {
 public:
  void Run(std::function<void()> work, std::function<void()> done) override {
    FJobs.push_back({std::move(work), std::move(done)});
  }
  void Post(std::function<void()> call) override { call(); }
  void RunNext() {
    auto job = std::move(FJobs.front());
    FJobs.erase(FJobs.begin());
    job.first();
    job.second();
  }
  std::size_t Pending() const { return FJobs.size(); }

 private:
  std::vector<std::pair<std::function<void()>, std::function<void()>>> FJobs;
};

TEST_F(ControllerTest, ValidationDuringValidationRunsAfterItWithTheLatestText) {
  auto executor = std::make_shared<TManualExecutor>();
  std::vector<std::string> validatedTexts;
  auto controller = TZelvanoController::Create(
      executor, [&](const std::shared_ptr<const std::string>& xml, const TValidationSetup&) {
        validatedTexts.push_back(*xml);
        TValidation result;
        result.ValidXml = true;
        result.Messages = {TXmlMessage::Create(mtWarning, *xml, {}, 0, 0, 0)};
        return result;
      });
  controller->LoadFromFile(FFile.string(), NoFailure());
  executor->RunNext();
  TEventLog log(controller->Events());

  controller->Validate(Text("first"), Keys());
  controller->Validate(Text("second"), Keys());
  controller->Validate(Text("third"), Keys());
  EXPECT_EQ(executor->Pending(), 1u);
  EXPECT_TRUE(controller->FileStateFlags().Contains(sfValidando));

  executor->RunNext();
  ASSERT_EQ(executor->Pending(), 1u);
  EXPECT_TRUE(controller->FileStateFlags().Contains(sfValidando));
  executor->RunNext();

  EXPECT_EQ(validatedTexts, (std::vector<std::string>{"first", "third"}));
  ASSERT_EQ(log.Published.size(), 2u);
  EXPECT_EQ(Described(log.Published[0][0]), "W:first");
  EXPECT_EQ(Described(log.Published[1][0]), "W:third");
  EXPECT_EQ(log.Lines, (std::vector<std::string>{
                           "State[Aberto,Validando]", "Validate[Aberto,Validado,Valido]",
                           "State[Aberto,Validado,Valido]", "State[Aberto,Validando]",
                           "Validate[Aberto,Validado,Valido]", "State[Aberto,Validado,Valido]"}));
}

TEST_F(ControllerTest, ResultOfAClosedFileIsDropped) {
  auto executor = std::make_shared<TManualExecutor>();
  auto controller =
      TZelvanoController::Create(executor, [](const std::shared_ptr<const std::string>&,
                                              const TValidationSetup&) { return TValidation{}; });
  controller->LoadFromFile(FFile.string(), NoFailure());
  executor->RunNext();
  controller->Validate(Text("<x/>"), Keys());
  controller->CloseFile();
  TEventLog log(controller->Events());
  executor->RunNext();
  EXPECT_TRUE(log.Lines.empty());
  EXPECT_TRUE(controller->FileStateFlags().Empty());
}

// The document road itself, on texts that never reach the rules.
struct TRoadCase {
  const char* Name;
  std::string Text;
  bool ValidXml;
  std::string ReasonStart;
  std::string VersaoTiss;
};

// The case as its name, where gtest would print the struct's raw bytes (heap addresses too).
void PrintTo(const TRoadCase& c, std::ostream* os) {
  *os << c.Name;
}

class ControllerRoadTest : public ControllerTest,
                           public ::testing::WithParamInterface<TRoadCase> {};

TEST_P(ControllerRoadTest, PublishesOneErrorWithoutBinding) {
  const TRoadCase& road = GetParam();
  auto controller = Loaded(ValidateSharedText);  // an empty schema folder
  bool validXml = !road.ValidXml;
  bool bound = true;
  TEventLog log(controller->Events());
  controller->Events().OnValidate().Attach([&](const TValidateArgs& args) {
    validXml = args.ValidXml();
    bound = args.ArquivoTiss() != nullptr;
  });
  controller->Validate(Text(road.Text), Keys());
  ASSERT_EQ(log.Published.size(), 1u);
  ASSERT_FALSE(log.Published[0].empty());
  EXPECT_TRUE(Described(log.Published[0][0]).starts_with("E:" + road.ReasonStart))
      << Described(log.Published[0][0]);
  EXPECT_EQ(validXml, road.ValidXml);
  EXPECT_FALSE(bound);
  EXPECT_EQ(controller->VersaoTiss(), road.VersaoTiss);
  EXPECT_EQ(FlagsText(controller->FileStateFlags()), "[Aberto,Validado,Invalido]");
}

std::string FixtureText(const char* relative) {
  return vexa::platform::ReadRegularFile(fs::path(ZEZ_FIXTURES_DIR) / relative);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerRoadTest,
    ::testing::Values(TRoadCase{"EmptyText", "", false, "", ""},
                      TRoadCase{"NotTiss", "<html><body/></html>", true, "", ""},
                      TRoadCase{"MissingSchema", FixtureText("tiss/4.01.00/consulta.xml"), true,
                                "Schema file ", "4.01.00"}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// ---- opening, closing, saving ----

TEST_F(ControllerTest, LoadingReadsFirstAndRaisesOpenThenStateChange) {
  auto controller = TZelvanoController::Create();
  TEventLog log(controller->Events());
  std::string content;
  controller->Events().OnFileOpen().Attach(
      [&](const TFileOpenArgs& args) { content = args.Content(); });

  controller->LoadFromFile("", NoFailure());
  EXPECT_TRUE(log.Lines.empty());
  EXPECT_THROW(
      {
        try {
          controller->LoadFromFile((FFolder.Path() / "nada.xml").string(), NoFailure());
        } catch (const EFileNotFound& e) {
          EXPECT_EQ(std::string(e.what()),
                    "O arquivo \"" + (FFolder.Path() / "nada.xml").string() + "\" não existe.");
          throw;
        }
      },
      EFileNotFound);
  // A folder cannot be read: the controller stays closed and says nothing.
  EXPECT_THROW(controller->LoadFromFile(FFolder.Path().string(), NoFailure()), std::exception);
  EXPECT_TRUE(controller->FileName().empty());
  EXPECT_TRUE(controller->FileStateFlags().Empty());
  EXPECT_TRUE(log.Lines.empty());

  controller->LoadFromFile(FFile.string(), NoFailure());
  EXPECT_EQ(content, "<a/>");
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"Open[Aberto]", "State[Aberto]"}));
  controller->LoadFromFile(FFile.string(), NoFailure());
  EXPECT_EQ(log.Lines.size(), 2u);
  const fs::path other = FFolder.Path() / "outro.xml";
  std::ofstream(other) << "<b/>";
  EXPECT_THROW(controller->LoadFromFile(other.string(), NoFailure()), EAlreadyFileLoaded);
  EXPECT_EQ(controller->FileName(), FFile.string());
}

TEST_F(ControllerTest, BytesAreReadOnTheWorkerAndTheFileOpensOnceTheyAreIn) {
  auto executor = std::make_shared<TManualExecutor>();
  auto controller = TZelvanoController::Create(executor);
  TEventLog log(controller->Events());
  std::string content;
  controller->Events().OnFileOpen().Attach(
      [&](const TFileOpenArgs& args) { content = args.Content(); });
  std::ofstream(FFile, std::ios::binary) << std::string("<a>\0\xE9</a>", 9);
  controller->LoadFromFile(FFile.string(), NoFailure());

  // While the worker reads, nothing is open: the same file again is nothing, another is refused.
  EXPECT_TRUE(controller->FileStateFlags().Empty());
  controller->LoadFromFile(FFile.string(), NoFailure());
  EXPECT_EQ(executor->Pending(), 1u);
  const fs::path other = FFolder.Path() / "outro.xml";
  std::ofstream(other) << "<b/>";
  EXPECT_THROW(controller->LoadFromFile(other.string(), NoFailure()), EAlreadyFileLoaded);
  EXPECT_THROW(controller->CloseFile(), EFileNotLoaded);
  EXPECT_TRUE(log.Lines.empty());

  executor->RunNext();
  EXPECT_EQ(content, std::string("<a>\0\xC3\xA9</a>", 10));
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"Open[Aberto]", "State[Aberto]"}));
  EXPECT_EQ(controller->FileName(), FFile.string());
}

TEST_F(ControllerTest, ListenerFailingOnTheOpeningIsToldToTheCaller) {
  auto controller = TZelvanoController::Create();
  controller->Events().OnFileOpen().Attach(
      [](const TFileOpenArgs&) { throw std::runtime_error("sem espaço"); });
  std::string told;
  controller->LoadFromFile(FFile.string(), [&](std::exception_ptr failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      told = e.what();
    }
  });
  EXPECT_EQ(told, "sem espaço");
}

TEST_F(ControllerTest, CloseVetoChangesNothing) {
  auto controller = Loaded(ValidateSharedText);
  controller->Modify();
  TEventLog log(controller->Events());
  controller->Events().OnFileClose().Attach([](TFileCloseArgs& args) { args.SetCanClose(false); });
  controller->CloseFile();
  EXPECT_EQ(controller->FileName(), FFile.string());
  EXPECT_EQ(FlagsText(controller->FileStateFlags()), "[Aberto,Modificado]");
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"Close[Aberto,Modificado]"}));
}

TEST_F(ControllerTest, CloseForgetsTheFile) {
  auto controller = Loaded(ValidateSharedText);
  TEventLog log(controller->Events());
  controller->CloseFile();
  EXPECT_TRUE(controller->FileName().empty());
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"Close[Aberto]", "State[]"}));
  EXPECT_THROW(controller->CloseFile(), EFileNotLoaded);
  EXPECT_THROW(controller->Modify(), EFileNotLoaded);
  EXPECT_THROW(controller->Save("x"), EFileNotLoaded);
  try {
    controller->Validate(Text("x"), Keys());
    FAIL();
  } catch (const EFileNotLoaded& e) {
    EXPECT_STREQ(e.what(), "Para validar um XML, é necessário ter um arquivo carregado.");
  }
}

const std::string kLatin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";

// A text as a system writes it in a wide encoding: its byte-order mark, then each character as
// one code unit of unitSize bytes (none of them needs two).
std::string Wide(std::u32string_view text, std::size_t unitSize, bool bigEndian) {
  std::string bytes;
  for (const char32_t c : U"\uFEFF" + std::u32string(text)) {
    for (std::size_t i = 0; i < unitSize; ++i) {
      const std::size_t shift = 8 * (bigEndian ? unitSize - 1 - i : i);
      bytes += static_cast<char>((c >> shift) & 0xFF);
    }
  }
  return bytes;
}

TEST_F(ControllerTest, SaveWritesWindows1252AndKeepsTheResultFlags) {
  auto controller = Loaded([](const std::shared_ptr<const std::string>&, const TValidationSetup&) {
    TValidation result;
    result.ValidXml = true;
    return result;
  });
  controller->Validate(Text("<a/>"), Keys());
  controller->Modify();
  TEventLog log(controller->Events());
  EXPECT_TRUE(controller->Save(kLatin1 + "<a>ação</a>"));
  EXPECT_EQ(vexa::platform::ReadRegularFile(FFile), kLatin1 + "<a>a\xE7\xE3o</a>");
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"Save[Aberto,Validado,Valido]",
                                                 "State[Aberto,Validado,Valido]"}));
}

// Under ISO-8859-1 a character the code page lacks is a reference in text; in a comment, where
// none may stand, the listeners are asked first, and may cancel.
TEST_F(ControllerTest, LossySaveAsksTheListenerWhichMayCancel) {
  auto controller = Loaded(ValidateSharedText);
  // U+2260 in the text of line 3, and in a comment on line 3.
  const std::string text = kLatin1 + "<a>\n<b>ok</b>\n<!--\xE2\x89\xA0--><c>\xE2\x89\xA0</c></a>";
  // Without a listener the save goes on and only the comment's character becomes "?".
  EXPECT_TRUE(controller->Save(text));
  const std::string saved = kLatin1 + "<a>\n<b>ok</b>\n<!--?--><c>&#8800;</c></a>";
  EXPECT_EQ(vexa::platform::ReadRegularFile(FFile), saved);

  std::string character;
  int line = 0;
  int questions = 0;
  bool answer = false;
  controller->Events().OnLossySave().Attach([&](TLossySaveArgs& args) {
    character = args.Character();
    line = args.Line();
    ++questions;
    args.SetCanSave(answer);
  });
  controller->Modify();
  EXPECT_FALSE(controller->Save(text + " "));
  EXPECT_EQ(character, "\xE2\x89\xA0");
  EXPECT_EQ(line, 3);
  EXPECT_TRUE(controller->Modified());
  EXPECT_EQ(vexa::platform::ReadRegularFile(FFile), saved);

  // Answered "yes", the one character is asked about once.
  questions = 0;
  answer = true;
  EXPECT_TRUE(controller->Save(text));
  EXPECT_EQ(questions, 1);
}

// In a file that declares UTF-8, or nothing, but holds a byte that is not UTF-8, that byte is
// read as its Windows-1252 character, which the reading keeps through edits until a save; a save
// writes the text whole in UTF-8, what the clerk typed as it stands, even in a comment, with
// nothing asked, and the bytes written have no stray byte.
TEST_F(ControllerTest, AFileWithAStrayByteIsSavedInUtf8) {
  std::ofstream(FFile, std::ios::binary) << "<a>\xC9</a>";
  auto controller = Loaded(ValidateSharedText);
  const vexa::xml::TTextReading read = controller->TextReading();
  EXPECT_EQ(read.StrayBytes.Ordinals.First(), std::vector<std::size_t>{0});
  int questions = 0;
  controller->Events().OnLossySave().Attach([&](TLossySaveArgs&) { ++questions; });
  bool readingChanged = false;
  controller->Events().OnFileSave().Attach(
      [&](const TFileSaveArgs& args) { readingChanged = args.ReadingChanged(); });
  controller->Modify();
  EXPECT_EQ(controller->TextReading(), read);
  const std::string typed = "<a b=\"\xC3\x89\">\n<!-- \xC3\x89 --><c>\xE2\x89\xA0 \xC3\x89</c></a>";
  EXPECT_TRUE(controller->Save(typed));
  EXPECT_EQ(vexa::platform::ReadRegularFile(FFile), typed);
  EXPECT_EQ(questions, 0);
  EXPECT_TRUE(controller->TextReading().StrayBytes.Ordinals.Empty());
  EXPECT_TRUE(readingChanged);
}

// In a file read in Windows-1252 whose declaration now names UTF-8, or nothing, what the clerk
// typed is written as a reference where one may stand, with nothing asked; where none may (a
// comment), the listeners are asked first, with the encoding that cannot carry it and the kind
// of place.
TEST_F(ControllerTest, ATypedAccentIsAReferenceOrAskedAbout) {
  std::ofstream(FFile, std::ios::binary) << kLatin1 + "<a>\xC9</a>";
  auto controller = Loaded(ValidateSharedText);
  std::string declared;
  int line = 0;
  std::optional<vexa::xml::TUncarriedPlace> place;
  controller->Events().OnLossySave().Attach([&](TLossySaveArgs& args) {
    declared = args.DeclaredEncoding();
    line = args.Line();
    place = args.Place();
    args.SetCanSave(false);
  });
  EXPECT_FALSE(
      controller->Save("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a>\n<!-- \xC3\x89 -->"
                       "<c>\xC3\x89</c></a>"));
  EXPECT_EQ(declared, "utf-8");
  EXPECT_EQ(line, 3);
  EXPECT_EQ(place, vexa::xml::TUncarriedPlace::Comment);
  EXPECT_EQ(vexa::platform::ReadRegularFile(FFile), kLatin1 + "<a>\xC9</a>");

  line = 0;
  EXPECT_TRUE(controller->Save("<a b=\"\xC3\x89\">\n<c>\xE2\x89\xA0 \xC3\x89</c></a>"));
  EXPECT_EQ(vexa::platform::ReadRegularFile(FFile), "<a b=\"&#201;\">\n<c>&#8800; &#201;</c></a>");
  EXPECT_EQ(line, 0);
}

// A file read as UTF-8 is saved as UTF-8: what was typed is written as it stands, even in a
// comment, with nothing asked, and its byte-order mark stays; once its declaration names
// ISO-8859-1 it is written in that encoding.
TEST_F(ControllerTest, AFileReadAsUtf8IsSavedAsUtf8) {
  const std::string mark = "\xEF\xBB\xBF";
  std::ofstream(FFile, std::ios::binary) << mark << "<a>\xC3\x89</a>";
  auto controller = Loaded(ValidateSharedText);
  bool asked = false;
  controller->Events().OnLossySave().Attach([&](TLossySaveArgs&) { asked = true; });
  const std::string typed =
      "<a b=\"\xC3\x89\">\n<!-- \xE2\x89\xA0 --><c>\xE2\x89\xA0 \xC3\x89</c></a>";
  EXPECT_TRUE(controller->Save(typed));
  EXPECT_EQ(vexa::platform::ReadRegularFile(FFile), mark + typed);
  EXPECT_FALSE(asked);

  EXPECT_TRUE(controller->Save(kLatin1 + "<a b=\"\xC3\x89\"><c>\xE2\x89\xA0</c></a>"));
  EXPECT_EQ(vexa::platform::ReadRegularFile(FFile),
            mark + kLatin1 + "<a b=\"\xC9\"><c>&#8800;</c></a>");
}

// After a save the document is what the bytes written read as: its reading is theirs, not the
// opening's, and the text the listeners get is theirs. A file read in Windows-1252 whose
// declaration now names UTF-8 is written in ASCII with references, which reads as UTF-8 with
// those references: what is typed next is written in UTF-8, a comment too, with nothing asked.
// A stray byte saved is its character in UTF-8, no longer a stray byte of the document. A
// character written as "?" is a "?" of the document. A file read in UTF-16 or UTF-32, which the
// program does not write, is written in ISO-8859-1 under a declaration that says so (added
// where it has none), each character Windows-1252 lacks a reference, and is then read so.
TEST_F(ControllerTest, ASavedFileIsWhatItsBytesReadAs) {
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  struct TCase {
    const char* Label;
    std::string Bytes;
    // Saved one after the other, with the bytes and text each leaves.
    std::vector<std::string> Saved;
    std::vector<std::string> Written;
    std::vector<std::string> ReadBack;
    std::vector<vexa::xml::TTextCodec> Codecs;
    // The text of the element to a standard parser, after every save.
    std::string Value;
    int Questions;
  };
  const TCase cases[] = {
      {"the declaration edited to UTF-8",
       kLatin1 + "<a>\xE9</a>",
       {utf8 + "<a>\xC3\xA9</a>", utf8 + "<a>&#233;<!-- \xC3\x89 --></a>"},
       {utf8 + "<a>&#233;</a>", utf8 + "<a>&#233;<!-- \xC3\x89 --></a>"},
       {utf8 + "<a>&#233;</a>", utf8 + "<a>&#233;<!-- \xC3\x89 --></a>"},
       {vexa::xml::TTextCodec::Utf8, vexa::xml::TTextCodec::Utf8},
       "\xC3\xA9",
       0},
      {"a stray byte, saved as read",
       "<a>\xC9</a>",
       {"<a>\xC3\x89</a>"},
       {"<a>\xC3\x89</a>"},
       {"<a>\xC3\x89</a>"},
       {vexa::xml::TTextCodec::Utf8},
       "\xC3\x89",
       0},
      {"a character written as \"?\"",
       kLatin1 + "<a/>",
       {kLatin1 + "<a><!--\xE2\x89\xA0--></a>"},
       {kLatin1 + "<a><!--?--></a>"},
       {kLatin1 + "<a><!--?--></a>"},
       {vexa::xml::TTextCodec::Windows1252},
       "",
       1},
      {"UTF-16LE, its declaration naming it",
       Wide(U"<?xml version=\"1.0\" encoding=\"utf-16\"?><a>\u00E9\u2260\u0096</a>", 2, false),
       {"<?xml version=\"1.0\" encoding=\"utf-16\"?><a>\xC3\xA9\xE2\x89\xA0\xC2\x96</a>"},
       {kLatin1 + "<a>\xE9&#8800;&#150;</a>"},
       {kLatin1 + "<a>\xC3\xA9&#8800;&#150;</a>"},
       {vexa::xml::TTextCodec::Windows1252},
       "\xC3\xA9\xE2\x89\xA0\xC2\x96",
       0},
      {"UTF-32BE without a declaration",
       Wide(U"<a>\u00E9</a>", 4, true),
       {"<a>\xC3\xA9</a>"},
       {kLatin1 + "\n<a>\xE9</a>"},
       {kLatin1 + "\n<a>\xC3\xA9</a>"},
       {vexa::xml::TTextCodec::Windows1252},
       "\xC3\xA9",
       0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    std::ofstream(FFile, std::ios::binary) << c.Bytes;
    auto controller = Loaded(ValidateSharedText);
    int questions = 0;
    controller->Events().OnLossySave().Attach([&](TLossySaveArgs&) { ++questions; });
    std::string readBack;
    bool firstEditableCopy = false;
    controller->Events().OnFileSave().Attach([&](const TFileSaveArgs& args) {
      readBack = args.Content();
      firstEditableCopy = args.FirstEditableCopy();
    });
    // A file read in UTF-16 or UTF-32 is only shown: its first save is its first editable copy.
    const bool wide = controller->TextReading().Wide != vexa::xml::TWideEncoding::None;
    for (std::size_t i = 0; i < c.Saved.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(controller->Save(c.Saved[i]));
      EXPECT_EQ(firstEditableCopy, wide && i == 0);
      const std::string written = vexa::platform::ReadRegularFile(FFile);
      EXPECT_EQ(written, c.Written[i]);
      const vexa::xml::TReadText read = vexa::xml::ReadText(std::string(written));
      EXPECT_EQ(readBack, c.ReadBack[i]);
      EXPECT_EQ(readBack, read.Text);
      EXPECT_EQ(controller->TextReading(), read.Reading);
      EXPECT_EQ(controller->TextReading().Codec, c.Codecs[i]);
      const vexa::test::TStandardReading standard = vexa::test::ReadAsStandardParser(written, "a");
      ASSERT_TRUE(standard.WellFormed) << standard.Error;
      EXPECT_EQ(standard.Values, std::vector<std::string>{c.Value});
    }
    EXPECT_EQ(questions, c.Questions);
    controller->CloseFile();
  }
}

// What another program did to the file before "Salvar".
struct TUnseenChangeCase {
  const char* Name;
  // The file's bytes when opened, the text the editor saves, and the bytes it is written as.
  std::string Opened;
  std::string Text;
  std::string Written;
  // The program saved the text once before the other program came: the file is then what it
  // wrote, and the change falls inside the time stamp of that write.
  bool SavedFirst;
  // What the other program wrote; empty when it wrote nothing.
  std::string ChangedTo;
  // It put the file's time back (cp -p, rsync, unzip), or moved it (a sync client, a backup
  // restored).
  bool KeptTheTime = true;
};

void PrintTo(const TUnseenChangeCase& c, std::ostream* os) {
  *os << c.Name;
}

class ControllerUnseenChangeTest : public ControllerTest,
                                   public ::testing::WithParamInterface<TUnseenChangeCase> {};

// The file is written over without a question exactly while it holds the bytes the program read
// or wrote last, whatever its time says; else "Não" leaves the other program's bytes, and "Sim"
// writes and makes the file the program's again, so that the next save asks nothing.
TEST_P(ControllerUnseenChangeTest, AsksOnlyWhenTheBytesOnDiskAreNotThoseReadOrWritten) {
  const TUnseenChangeCase& c = GetParam();
  for (const bool answer : {false, true}) {
    std::ofstream(FFile, std::ios::binary | std::ios::trunc) << c.Opened;
    auto controller = Loaded(ValidateSharedText);
    if (c.SavedFirst) {
      ASSERT_TRUE(controller->Save(c.Text));
    }
    if (!c.ChangedTo.empty()) {
      const std::string& bytes = c.ChangedTo;
      c.KeptTheTime ? vexa::test::ChangeKeepingSizeAndTime(FFile, bytes)
                    : vexa::test::RewriteMovingTime(FFile, bytes);
    }
    int questions = 0;
    controller->Events().OnChangedOnDisk().Attach([&](TChangedOnDiskArgs& args) {
      ++questions;
      EXPECT_EQ(args.FileName(), FFile.string());
      args.SetCanSave(answer);
    });
    const bool asked = !c.ChangedTo.empty() && c.ChangedTo != c.Written;
    EXPECT_EQ(controller->Save(c.Text), !asked || answer) << "answer " << answer;
    EXPECT_EQ(questions, asked ? 1 : 0) << "answer " << answer;
    EXPECT_EQ(vexa::platform::ReadRegularFile(FFile), asked && !answer ? c.ChangedTo : c.Written)
        << "answer " << answer;
    if (asked && !answer) continue;
    EXPECT_TRUE(controller->Save(c.Text));
    EXPECT_EQ(questions, asked ? 1 : 0) << "a save after the program's own write asked";
    controller->CloseFile();
  }
}

const std::string kBom = "\xEF\xBB\xBF";
const std::string kLatin1Word = kLatin1 + "<a>a\xE7\xE3o</a>";

INSTANTIATE_TEST_SUITE_P(
    Controller, ControllerUnseenChangeTest,
    ::testing::Values(
        TUnseenChangeCase{"untouched", "<a>3071</a>", "<a>3071</a>", "<a>3071</a>", false, ""},
        TUnseenChangeCase{"untouched_latin1", kLatin1Word, kLatin1 + "<a>ação</a>", kLatin1Word,
                          false, ""},
        TUnseenChangeCase{"changed_keeping_size_and_time", "<a>3071</a>", "<a>3071</a>",
                          "<a>3071</a>", false, "<a>6928</a>"},
        TUnseenChangeCase{"changed_within_the_tick_of_a_save", "<a>3071</a>", "<a>3071</a>",
                          "<a>3071</a>", true, "<a>6928</a>"},
        TUnseenChangeCase{"rewritten_with_its_own_bytes", "<a>3071</a>", "<a>3071</a>",
                          "<a>3071</a>", false, "<a>3071</a>", false},
        TUnseenChangeCase{"rewritten_with_the_bytes_of_a_save", kLatin1Word,
                          kLatin1 + "<a>ação</a>", kLatin1Word, true, kLatin1Word, false},
        TUnseenChangeCase{"one_byte_changed_moving_the_time", "<a>3071</a>", "<a>3071</a>",
                          "<a>3071</a>", false, "<a>3072</a>", false},
        TUnseenChangeCase{"another_size", "<a>3071</a>", "<a>3071</a>", "<a>3071</a>", false,
                          "<a>30710</a>", false},
        // The digest kept is of the bytes written, not of the text they were made from.
        TUnseenChangeCase{"saved_latin1", kLatin1Word, kLatin1 + "<a>ação</a>", kLatin1Word, true,
                          ""},
        TUnseenChangeCase{"saved_with_a_byte_order_mark", kBom + "<a>ação</a>", "<a>ação</a>",
                          kBom + "<a>ação</a>", true, ""},
        TUnseenChangeCase{"changed_after_a_save_latin1", kLatin1Word, kLatin1 + "<a>ação</a>",
                          kLatin1Word, true, kLatin1 + "<a>a\xE7\xE1o</a>"}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// A declaration that names an encoding the program does not write, typed into a file of
// ISO-8859-1: each road that writes asks first, once, naming it as typed. "Sim" writes the text
// in ISO-8859-1 under a declaration that says so, which the program and libxml2 read as the
// text, a character it lacks a reference; "Não" writes nothing and keeps the edit. The
// encodings the program writes ask nothing and are written under their own declaration.
TEST_F(ControllerTest, ADeclarationOfAnEncodingTheProgramDoesNotWriteIsAskedAbout) {
  struct TCase {
    const char* Declared;
    bool Asks;
  };
  const TCase cases[] = {{"UTF-16", true},      {"UTF-32", true},        {"KOI8-R", true},
                         {"x-nenhuma", true},   {"utf-16le", true},      {"UTF-8", false},
                         {"ISO-8859-1", false}, {"windows-1252", false}, {"US-ASCII", false}};
  const std::string opened = kLatin1 + "\n<a>a\xE7\xE3o</a>\n";
  const auto declaring = [](const std::string& encoding) {
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<a>ação \xE2\x89\xA0</a>\n";
  };
  for (const TCase& c : cases) {
    for (const bool saveAs : {false, true}) {
      for (const bool answer : {false, true}) {
        SCOPED_TRACE(std::string(c.Declared) + (saveAs ? " save as" : " save") +
                     (answer ? " Sim" : " Não"));
        std::ofstream(FFile, std::ios::binary | std::ios::trunc) << opened;
        auto controller = Loaded(ValidateSharedText);
        const fs::path target = saveAs ? FFolder.Path() / "copia.xml" : FFile;
        fs::remove(FFolder.Path() / "copia.xml");
        std::vector<std::string> questions;
        controller->Events().OnUnwrittenEncoding().Attach([&](TUnwrittenEncodingArgs& args) {
          questions.push_back(args.DeclaredEncoding());
          EXPECT_EQ(args.FileName(), target.string());
          args.SetCanSave(answer);
        });
        std::optional<bool> firstEditableCopy;
        controller->Events().OnFileSave().Attach(
            [&](const TFileSaveArgs& args) { firstEditableCopy = args.FirstEditableCopy(); });
        controller->Modify();
        const std::string typed = declaring(c.Declared);
        const bool saved =
            saveAs ? controller->SaveAs(typed, target.string()) : controller->Save(typed);
        EXPECT_EQ(questions,
                  c.Asks ? std::vector<std::string>{c.Declared} : std::vector<std::string>{});
        if (c.Asks && !answer) {
          EXPECT_FALSE(saved);
          EXPECT_TRUE(controller->Modified());
          EXPECT_EQ(controller->FileName(), FFile.string());
          EXPECT_EQ(vexa::platform::ReadRegularFile(FFile), opened);
          EXPECT_FALSE(fs::exists(FFolder.Path() / "copia.xml"));
          continue;
        }
        ASSERT_TRUE(saved);
        EXPECT_EQ(firstEditableCopy, false);
        const std::string written = vexa::platform::ReadRegularFile(target);
        const vexa::xml::TReadText read = vexa::xml::ReadText(std::string(written));
        EXPECT_EQ(vexa::xml::DeclaredEncoding(read.Text).Name,
                  c.Asks ? std::string_view("ISO-8859-1") : std::string_view(c.Declared));
        const vexa::test::TStandardReading standard =
            vexa::test::ReadAsStandardParser(written, "a");
        ASSERT_TRUE(standard.WellFormed) << standard.Error;
        EXPECT_EQ(standard.Values, std::vector<std::string>{"ação \xE2\x89\xA0"});
        if (c.Asks) {
          EXPECT_EQ(written, kLatin1 + "\n<a>a\xE7\xE3o &#8800;</a>\n");
          EXPECT_EQ(read.Text, kLatin1 + "\n<a>ação &#8800;</a>\n");
          EXPECT_EQ(controller->TextReading(), read.Reading);
        }
        EXPECT_FALSE(controller->Modified());
        EXPECT_EQ(controller->FileName(), target.string());
      }
    }
  }
}

TEST_F(ControllerTest, SaveAsTakesTheNameOnlyAfterTheWrite) {
  auto controller = Loaded(ValidateSharedText);
  EXPECT_ANY_THROW(controller->SaveAs("<a/>", (FFolder.Path() / "falta" / "x.xml").string()));
  EXPECT_EQ(controller->FileName(), FFile.string());

  const fs::path target = FFolder.Path() / "novo.xml";
  EXPECT_TRUE(controller->SaveAs("<novo/>", target.string()));
  EXPECT_EQ(controller->FileName(), target.string());
  EXPECT_EQ(vexa::platform::ReadRegularFile(target), "<novo/>");
  EXPECT_EQ(vexa::platform::ReadRegularFile(FFile), "<a/>");
}

}  // namespace
}  // namespace zelvano::test

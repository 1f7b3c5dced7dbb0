/*
 * Runs the whole validator over fixture files and checks what only shows when the rules run
 * together: the order of their messages, the failure on a missing schema, an unchanged document
 * and the same result on one processor as on several. Helpers reduce the message list to rule
 * names, text lines or stage numbers, so lists can be compared by value. The tests share one
 * database connection, while each binds its own document.
 */
#include <SQLiteCpp/Database.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ValidationFixtures.h"
#include "tiss/model/TissExceptions.h"
#include "tiss/validation/DatabaseTuss.h"
#include "tiss/validation/Validator.h"

namespace vexa::tiss::validation {
namespace {

using test::BindFixture;

const std::filesystem::path kConsulta = test::kFixtures / "tiss" / "3.00.00" / "consulta.xml";
const std::filesystem::path kMonitoramento =
    test::kFixtures / "tiss" / "monitoramento-1.02.00" / "guias.xml";
const std::string kMonitoramentoSchema = (std::filesystem::path(ZEZ_SCHEMA_DIR) /
                                          "monitoramento-1.02.00" / "tissMonitoramentoV1_02_00.xsd")
                                             .string();

// Keeps list order and repeated names, since the tests look at the first, the last and the order
// between them.
std::vector<std::string> RuleKeys(const TValidationMessages& messages) {
  std::vector<std::string> keys;
  for (const auto& message : messages) keys.push_back(message->Validation()->Name());
  return keys;
}

// Every message with what the user sees of it.
std::vector<std::string> Described(const TValidationMessages& messages) {
  std::vector<std::string> described;
  for (const auto& message : messages) {
    described.push_back(fmt::format("{} {} {}:{} {} | {}", message->Validation()->Name(),
                                    static_cast<int>(message->MsgType()), message->Line(),
                                    message->LinePos(), message->Reason(), message->SrcText()));
  }
  return described;
}

// Runs the calling thread on its first allowed processor while alive.
class TOneProcessor {
 public:
  // Saves the allowed set before narrowing it. Process id 0 means the calling thread, and threads
  // it starts later inherit the narrowed set.
  TOneProcessor() {
    sched_getaffinity(0, sizeof(FAllowed), &FAllowed);
    cpu_set_t one;
    CPU_ZERO(&one);
    // Searches for an allowed processor because number 0 may be outside the set given to this
    // process.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &FAllowed)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    sched_setaffinity(0, sizeof(one), &one);
  }
  ~TOneProcessor() { sched_setaffinity(0, sizeof(FAllowed), &FAllowed); }
  // A copy would restore the saved set a second time, possibly while another pin is still active.
  TOneProcessor(const TOneProcessor&) = delete;
  TOneProcessor& operator=(const TOneProcessor&) = delete;

 private:
  cpu_set_t FAllowed;
};

// The place of a rule's messages in a TISS message's list.
int Stage(const std::string& key) {
  if (key == "tiss.mensagem.namespace") return 0;
  if (key == "tiss.mensagem.schema") return 1;
  // Matched by prefix, so every rule whose name begins this way shares one stage; a name that is
  // not known here gives -1.
  if (key.starts_with("tiss.mensagem.loteguias")) return 2;
  if (key == "tiss.mensagem.hash") return 3;
  return -1;
}

class ValidatorTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Tuss = new SQLite::Database(TDatabaseTuss::CreateConnection(ZEZ_TUSS_DB));
  }
  static void TearDownTestSuite() { delete Tuss; }
  static inline SQLite::Database* Tuss = nullptr;
};

TEST_F(ValidatorTest, MessagesOfATissMessageComeInRegistrationOrder) {
  const auto arquivoTiss = BindFixture(kConsulta);
  TTissValidator validator(arquivoTiss, test::kAnyMessageSchema, Tuss);
  const TValidationMessages messages = validator.Validate();
  std::vector<int> stages;
  for (const std::string& key : RuleKeys(messages)) stages.push_back(Stage(key));
  // Equal neighbours count as sorted, so a rule may give several messages in a row.
  EXPECT_TRUE(std::is_sorted(stages.begin(), stages.end()));
  // Needed beside the sort check: unknown rules have stage -1 and would pass as sorted if they
  // came first.
  EXPECT_EQ(std::count(stages.begin(), stages.end(), -1), 0);
  ASSERT_GE(messages.Count(), 3u);
  EXPECT_EQ(RuleKeys(messages).front(), "tiss.mensagem.namespace");
  EXPECT_EQ(messages[0]->MsgType(), xml::mtSuccess);
  EXPECT_EQ(messages[1]->Validation()->Name(), "tiss.mensagem.schema");
  EXPECT_EQ(messages[1]->MsgType(), xml::mtSuccess);
  // The fixture's hash is a placeholder.
  EXPECT_EQ(RuleKeys(messages).back(), "tiss.mensagem.hash");
  EXPECT_EQ(messages[messages.Count() - 1]->MsgType(), xml::mtError);

  // The returned list is the result to use: after the run, the second and third roots are expected
  // to be not validated and to hold no messages.
  const TValidationList& roots = validator.Validations();
  EXPECT_TRUE(roots[0]->Validated());
  for (const auto& root : {roots[1], roots[2]}) {
    SCOPED_TRACE(root->Name());
    EXPECT_FALSE(root->Validated());
    EXPECT_EQ(root->ValidationMessages().Count(), 0u);
  }
}

TEST_F(ValidatorTest, MissingSchemaEndsTheValidationWithoutMessages) {
  const auto arquivoTiss = BindFixture(kConsulta);
  // The catalogue-only validator passes an empty name; a validation with it fails the same way.
  for (const std::string& schema :
       {(test::kValidationFixtures / "nenhum.xsd").string(), std::string()}) {
    SCOPED_TRACE(schema);
    TTissValidator validator(arquivoTiss, schema, Tuss);
    try {
      validator.Validate();
      ADD_FAILURE() << "the missing schema was not reported";
    } catch (const ESchemaNotFound& e) {
      // The name is put in as given, so an empty one leaves two spaces in the text.
      EXPECT_EQ(std::string(e.what()), "Schema file " + schema + " not found");
    }
  }
}

TEST_F(ValidatorTest, ValidationLeavesTheDocumentAsItWas) {
  // Without a hash element: the hash rule reads it without creating it.
  std::string text = platform::windows1252::ToUtf8(test::ReadBytes(kConsulta));
  const std::size_t hash = text.find("<ans:hash>");
  // 11 is the length of the end tag, so the cut runs from the start tag through the last character
  // of the end tag.
  text.erase(hash, text.find("</ans:hash>") + 11 - hash);
  const auto arquivoTiss = test::Bind(text);
  const auto document = arquivoTiss->Xml()->DocumentNode();
  const std::string before = document->Xml();

  const TValidationMessages messages =
      TTissValidator(arquivoTiss, test::kAnyMessageSchema, Tuss).Validate();
  ASSERT_GE(messages.Count(), 3u);
  const auto& hashMessage = messages[messages.Count() - 1];
  EXPECT_EQ(hashMessage->Validation()->Name(), "tiss.mensagem.hash");
  EXPECT_EQ(hashMessage->MsgType(), xml::mtError);
  // There is no hash element to point at, so the line stays 0.
  EXPECT_EQ(hashMessage->Line(), 0);
  // Compares the serialized document, so an element created just by reading it would show up here.
  EXPECT_EQ(document->Xml(), before);
}

// With a second processor the rules that read the whole tree take the facts of a walk made
// while the other rules run; the messages are those of a validation on one processor.
TEST_F(ValidatorTest, MessagesOnOneProcessorAndOnMany) {
  cpu_set_t allowed;
  sched_getaffinity(0, sizeof(allowed), &allowed);
  // With fewer than two allowed processors both runs would be alike and prove nothing.
  if (CPU_COUNT(&allowed) < 2) GTEST_SKIP() << "a single processor";
  const std::vector<std::pair<std::filesystem::path, std::string>> files = {
      {kConsulta, test::kAnyMessageSchema},
      {kMonitoramento, kMonitoramentoSchema},
      {test::kValidationFixtures / "lote_guias_erros.xml", test::kAnyMessageSchema}};
  for (const auto& [file, schema] : files) {
    SCOPED_TRACE(file.string());
    // The file is bound again for each run, so nothing left in the first document can reach the
    // second.
    const std::vector<std::string> many =
        Described(TTissValidator(BindFixture(file), schema, Tuss).Validate());
    std::vector<std::string> one;
    {
      // Lives only in this block: if the pin lasted longer, the next file's first run would also
      // be held to one processor.
      const TOneProcessor pinned;
      one = Described(TTissValidator(BindFixture(file), schema, Tuss).Validate());
    }
    // Keeps two nearly empty lists from passing as an agreement.
    EXPECT_GE(many.size(), 3u);
    EXPECT_EQ(one, many);
  }
}

}  // namespace
}  // namespace vexa::tiss::validation

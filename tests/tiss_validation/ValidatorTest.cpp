#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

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

std::vector<std::string> RuleKeys(const TValidationMessages& messages) {
  std::vector<std::string> keys;
  for (const auto& message : messages) keys.push_back(message->Validation()->Name());
  return keys;
}

// The place of a rule's messages in a TISS message's list.
int Stage(const std::string& key) {
  if (key == "tiss.mensagem.namespace") return 0;
  if (key == "tiss.mensagem.schema") return 1;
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
  EXPECT_TRUE(std::is_sorted(stages.begin(), stages.end()));
  EXPECT_EQ(std::count(stages.begin(), stages.end(), -1), 0);
  ASSERT_GE(messages.Count(), 3u);
  EXPECT_EQ(RuleKeys(messages).front(), "tiss.mensagem.namespace");
  EXPECT_EQ(messages[0]->MsgType(), xml::mtSuccess);
  EXPECT_EQ(messages[1]->Validation()->Name(), "tiss.mensagem.schema");
  EXPECT_EQ(messages[1]->MsgType(), xml::mtSuccess);
  // The fixture's hash is a placeholder.
  EXPECT_EQ(RuleKeys(messages).back(), "tiss.mensagem.hash");
  EXPECT_EQ(messages[messages.Count() - 1]->MsgType(), xml::mtError);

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
      EXPECT_EQ(std::string(e.what()), "Schema file " + schema + " not found");
    }
  }
}

TEST_F(ValidatorTest, ValidationLeavesTheDocumentAsItWas) {
  // Without a hash element: the hash rule reads it without creating it.
  std::string text = platform::windows1252::ToUtf8(test::ReadBytes(kConsulta));
  const std::size_t hash = text.find("<ans:hash>");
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
  EXPECT_EQ(hashMessage->Line(), 0);
  EXPECT_EQ(document->Xml(), before);
}

}  // namespace
}  // namespace vexa::tiss::validation

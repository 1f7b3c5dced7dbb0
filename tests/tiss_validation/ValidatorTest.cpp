#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ValidationFixtures.h"
#include "tiss/validation/Validator.h"
#include "xml/TissExceptions.h"

namespace vexa::tiss::validation {
namespace {

using test::BindFixture;

const std::filesystem::path kConsulta = test::kFixtures / "tiss" / "3.00.00" / "consulta.xml";

std::vector<std::string> RuleKeys(const TValidationMessages& messages) {
  std::vector<std::string> keys;
  for (const auto& message : messages) keys.push_back(message->Validation()->Name());
  return keys;
}

TEST(ValidatorTest, MessagesOfATissMessageComeInRegistrationOrder) {
  const auto arquivoTiss = BindFixture(kConsulta);
  TTissValidator validator(arquivoTiss, test::kAnyMessageSchema, nullptr);
  const TValidationMessages messages = validator.Validate();
  // The guide-batch group has no rules yet, so it adds nothing between schema and hash.
  EXPECT_EQ(RuleKeys(messages),
            (std::vector<std::string>{"tiss.mensagem.namespace", "tiss.mensagem.schema",
                                      "tiss.mensagem.hash"}));
  EXPECT_EQ(messages[0]->MsgType(), xml::mtSuccess);
  EXPECT_EQ(messages[1]->MsgType(), xml::mtSuccess);
  EXPECT_EQ(messages[2]->MsgType(), xml::mtError);  // the fixture's hash is a placeholder

  const TValidationList& roots = validator.Validations();
  EXPECT_TRUE(roots[0]->Validated());
  for (const auto& root : {roots[1], roots[2]}) {
    SCOPED_TRACE(root->Name());
    EXPECT_FALSE(root->Validated());
    EXPECT_EQ(root->ValidationMessages().Count(), 0u);
  }
}

TEST(ValidatorTest, MissingSchemaEndsTheValidationWithoutMessages) {
  const auto arquivoTiss = BindFixture(kConsulta);
  // The catalogue-only validator passes an empty name; a validation with it fails the same way.
  for (const std::string& schema :
       {(test::kValidationFixtures / "nenhum.xsd").string(), std::string()}) {
    SCOPED_TRACE(schema);
    TTissValidator validator(arquivoTiss, schema, nullptr);
    try {
      validator.Validate();
      ADD_FAILURE() << "the missing schema was not reported";
    } catch (const ESchemaNotFound& e) {
      EXPECT_EQ(std::string(e.what()), "Schema file " + schema + " not found");
    }
  }
}

TEST(ValidatorTest, ValidationLeavesTheDocumentAsItWas) {
  // Without a hash element: the hash rule reads it without creating it.
  std::string text = platform::windows1252::ToUtf8(test::ReadBytes(kConsulta));
  const std::size_t hash = text.find("<ans:hash>");
  text.erase(hash, text.find("</ans:hash>") + 11 - hash);
  const auto arquivoTiss = test::Bind(text);
  const auto document = arquivoTiss->Xml()->DocumentNode();
  const std::string before = document->Xml();

  const TValidationMessages messages =
      TTissValidator(arquivoTiss, test::kAnyMessageSchema, nullptr).Validate();
  ASSERT_EQ(messages.Count(), 3u);
  EXPECT_EQ(messages[2]->MsgType(), xml::mtError);
  EXPECT_EQ(messages[2]->Line(), 0);
  EXPECT_EQ(document->Xml(), before);
}

}  // namespace
}  // namespace vexa::tiss::validation

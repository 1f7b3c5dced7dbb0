/*
 * Builds messages through the factory functions of each message class and checks their text, type,
 * position and the rule they name, then checks the list that collects them. Tables of small
 * functions let one loop run the same checks over several classes. A fake rule supplies the
 * identity that a rule message must carry, and a null rule must be refused. The list tests cover
 * counting by type and the order of entries after adding and removing.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tiss/validation/ValidationMessages.h"
#include "xml/XmlMessage.h"

namespace {

using namespace vexa::xml;
using namespace vexa::tiss::validation;

// A rule whose answers are public fields, so a test can change it after a message was made from
// it.
class TFakeValidation : public IValidation {
 public:
  std::string Name() const override { return FName; }
  std::string Description() const override { return FDescription; }
  bool Required() const override { return FRequired; }

  std::string FName = "tiss.mensagem.hash";
  std::string FDescription = "Hash da mensagem";
  bool FRequired = true;
};

// Does not override Required, so it shows the default of the interface.
class TDefaultValidation : public IValidation {
 public:
  std::string Name() const override { return "tiss.exemplo"; }
  std::string Description() const override { return "Exemplo"; }
};

// Shared by many tests, which expect the name tiss.mensagem.hash; a test that changes a rule has
// to make its own.
const IValidationPtr kRule = std::make_shared<TFakeValidation>();

using MessageFactory = std::function<std::shared_ptr<IXmlMessage>()>;

// Holds a function instead of a message, so that factories returning different message classes fit
// one table and each message is made inside the loop.
struct MsgCase {
  const char* name;
  MessageFactory make;
  const char* expected;
};

TEST(MessageTest, MsgJoinsPrefixPartsAndReason) {
  const MsgCase cases[] = {
      {"no line", [] { return TXmlMessage::CreateError("X", "", 0, 0, 0); }, "X"},
      {"line", [] { return TXmlMessage::CreateError("X", "", 12, 3, 40); }, "[Linha: 12] X"},
      {"xml error", [] { return TXmlError::Create("X", "src", 7, 1, 0); }, "[Linha: 7] X"},
      {"rule message", [] { return TValidationMessage::CreateWarn(kRule, "X", "", 4, 0, 0); },
       "[Linha: 4] X"},
      {"batch, guide only",
       [] { return TLoteGuiasValidationMessage::CreateError(kRule, "123", "X", "", 0, 0, 0); },
       "[Guia: 123] X"},
      {"batch, line and guide",
       [] { return TLoteGuiasValidationMessage::CreateError(kRule, "123", "X", "", 5, 0, 0); },
       "[Linha: 5] [Guia: 123] X"},
      {"batch, line only",
       [] { return TLoteGuiasValidationMessage::CreateInfo(kRule, "", "X", "", 5, 0, 0); },
       "[Linha: 5] X"},
      {"batch, nothing",
       [] { return TLoteGuiasValidationMessage::CreateSuccess(kRule, "", "X", "", 0, 0, 0); }, "X"},
      {"monitoring, field only",
       [] {
         return TLoteGuiasMonitoramentoValidationMessage::CreateError(kRule, "valorTotal", "", "X",
                                                                      "", 0, 0, 0);
       },
       "[Campo: valorTotal] X"},
      {"monitoring, guide and field",
       [] {
         // The factory takes the field before the guide, while the text shows the guide first:
         // ("valorTotal", "9") becomes "[Guia: 9] [Campo: valorTotal]".
         return TLoteGuiasMonitoramentoValidationMessage::CreateWarn(kRule, "valorTotal", "9", "X",
                                                                     "", 0, 0, 0);
       },
       "[Guia: 9] [Campo: valorTotal] X"},
      {"monitoring, all parts",
       [] {
         return TLoteGuiasMonitoramentoValidationMessage::CreateInfo(kRule, "valorTotal", "9", "X",
                                                                     "", 2, 0, 0);
       },
       "[Linha: 2] [Guia: 9] [Campo: valorTotal] X"},
      {"monitoring, line and field",
       [] {
         return TLoteGuiasMonitoramentoValidationMessage::CreateError(kRule, "cnes", "", "X", "", 2,
                                                                      0, 0);
       },
       "[Linha: 2] [Campo: cnes] X"},
      {"monitoring, nothing",
       [] {
         return TLoteGuiasMonitoramentoValidationMessage::CreateError(kRule, "", "", "X", "", 0, 0,
                                                                      0);
       },
       "X"},
  };
  // The case name is printed on failure, because the loop would otherwise not tell which row
  // failed.
  for (const auto& c : cases) {
    EXPECT_EQ(c.make()->Msg(), c.expected) << c.name;
  }
}

// The values are all different (r, s, 1, 2, 3), so a factory that swaps two neighbouring arguments
// is caught.
TEST(MessageTest, TypedConstructorsSetTypeAndKeepFields) {
  const std::pair<MessageFactory, TMessageType> cases[] = {
      {[] { return TXmlMessage::CreateSuccess("r", "s", 1, 2, 3); }, mtSuccess},
      {[] { return TXmlMessage::CreateInfo("r", "s", 1, 2, 3); }, mtInformation},
      {[] { return TXmlMessage::CreateWarn("r", "s", 1, 2, 3); }, mtWarning},
      {[] { return TXmlMessage::CreateError("r", "s", 1, 2, 3); }, mtError},
      {[] { return TXmlMessage::Create(mtFatal, "r", "s", 1, 2, 3); }, mtFatal},
      {[] { return TXmlError::Create("r", "s", 1, 2, 3); }, mtError},
      {[] { return TValidationMessage::CreateSuccess(kRule, "r", "s", 1, 2, 3); }, mtSuccess},
      {[] { return TValidationMessage::CreateInfo(kRule, "r", "s", 1, 2, 3); }, mtInformation},
      {[] { return TValidationMessage::CreateWarn(kRule, "r", "s", 1, 2, 3); }, mtWarning},
      {[] { return TValidationMessage::CreateError(kRule, "r", "s", 1, 2, 3); }, mtError},
      {[] { return TLoteGuiasValidationMessage::CreateSuccess(kRule, "", "r", "s", 1, 2, 3); },
       mtSuccess},
      {[] { return TLoteGuiasValidationMessage::CreateWarn(kRule, "", "r", "s", 1, 2, 3); },
       mtWarning},
      {[] {
         // The two empty texts are field and guide; they come before the reason, so "r" and "s"
         // must still arrive as reason and source text.
         return TLoteGuiasMonitoramentoValidationMessage::CreateInfo(kRule, "", "", "r", "s", 1, 2,
                                                                     3);
       },
       mtInformation},
      {[] {
         return TLoteGuiasMonitoramentoValidationMessage::CreateError(kRule, "", "", "r", "s", 1, 2,
                                                                      3);
       },
       mtError},
  };
  for (const auto& [make, type] : cases) {
    auto message = make();
    EXPECT_EQ(message->MsgType(), type);
    EXPECT_EQ(message->Reason(), "r");
    EXPECT_EQ(message->SrcText(), "s");
    EXPECT_EQ(message->Line(), 1);
    EXPECT_EQ(message->LinePos(), 2);
    EXPECT_EQ(message->FilePos(), 3);
    // None of these factories attaches a solver by itself.
    EXPECT_TRUE(message->Solvers().empty());
  }
}

// Field and guide are both plain texts, so the compiler would accept them swapped; different
// values make a swap visible.
TEST(MessageTest, BatchMessagesKeepGuideAndField) {
  auto batch = TLoteGuiasValidationMessage::CreateError(kRule, "123", "r", "", 0, 0, 0);
  EXPECT_EQ(batch->NumeroGuia(), "123");
  auto monitoring = TLoteGuiasMonitoramentoValidationMessage::CreateError(kRule, "campo", "guia",
                                                                          "r", "", 0, 0, 0);
  EXPECT_EQ(monitoring->Campo(), "campo");
  EXPECT_EQ(monitoring->NumeroGuia(), "guia");
}

// A message copies name, description and the required flag when it is made. If it kept the live
// rule instead, the later changes to the rule would alter messages already reported.
TEST(MessageTest, IdentityIsASnapshotOfTheRule) {
  auto rule = std::make_shared<TFakeValidation>();
  auto message = TValidationMessage::CreateError(rule, "r", "", 0, 0, 0);
  rule->FName = "changed";
  rule->FDescription = "changed";
  rule->FRequired = false;

  auto identity = message->Validation();
  // Stops the test here if there is no identity, as the next lines dereference it.
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->Name(), "tiss.mensagem.hash");
  EXPECT_EQ(identity->Description(), "Hash da mensagem");
  EXPECT_TRUE(identity->Required());

  auto optional =
      TValidationMessage::CreateInfo(std::make_shared<TDefaultValidation>(), "r", "", 0, 0, 0);
  EXPECT_FALSE(optional->Validation()->Required());
}

// Code that holds only the general message type finds the rule by a dynamic cast: it gives null
// for a plain XML message and a usable object for a batch message.
TEST(MessageTest, RuleMessageIsReachableThroughTheMessageInterface) {
  IXmlMessagePtr plain = TXmlMessage::CreateError("r", "", 0, 0, 0);
  IXmlMessagePtr batch = TLoteGuiasValidationMessage::CreateError(kRule, "1", "r", "", 0, 0, 0);
  EXPECT_FALSE(std::dynamic_pointer_cast<IValidationMessage>(plain));
  auto asRuleMessage = std::dynamic_pointer_cast<IValidationMessage>(batch);
  ASSERT_TRUE(asRuleMessage);
  EXPECT_EQ(asRuleMessage->Validation()->Name(), "tiss.mensagem.hash");
  // The text seen through the rule interface still has the guide part that the batch class adds.
  EXPECT_EQ(asRuleMessage->Msg(), "[Guia: 1] r");
}

// The exception names the class whose factory was called. A batch factory that left the check to
// TValidationMessage under that name would fail here.
TEST(MessageTest, MissingRuleIsRefusedNamingTheClass) {
  const IValidationPtr none;
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { TValidationMessage::Create(none, mtFatal, "r", "", 0, 0, 0); }, "TValidationMessage"},
      {[&] { TValidationMessage::CreateSuccess(none, "r", "", 0, 0, 0); }, "TValidationMessage"},
      {[&] { TValidationMessage::CreateInfo(none, "r", "", 0, 0, 0); }, "TValidationMessage"},
      {[&] { TValidationMessage::CreateWarn(none, "r", "", 0, 0, 0); }, "TValidationMessage"},
      {[&] { TValidationMessage::CreateError(none, "r", "", 0, 0, 0); }, "TValidationMessage"},
      {[&] { TLoteGuiasValidationMessage::CreateSuccess(none, "1", "r", "", 0, 0, 0); },
       "TLoteGuiasValidationMessage"},
      {[&] { TLoteGuiasValidationMessage::CreateWarn(none, "1", "r", "", 0, 0, 0); },
       "TLoteGuiasValidationMessage"},
      {[&] { TLoteGuiasValidationMessage::CreateError(none, "1", "r", "", 0, 0, 0); },
       "TLoteGuiasValidationMessage"},
      {[&] {
         TLoteGuiasMonitoramentoValidationMessage::CreateWarn(none, "c", "1", "r", "", 0, 0, 0);
       },
       "TLoteGuiasMonitoramentoValidationMessage"},
      {[&] {
         TLoteGuiasMonitoramentoValidationMessage::CreateInfo(none, "c", "1", "r", "", 0, 0, 0);
       },
       "TLoteGuiasMonitoramentoValidationMessage"},
  };
  for (const auto& [make, className] : cases) {
    // Caught by hand because the text is checked as well as the type; an exception of another type
    // leaves the loop and fails the test.
    try {
      make();
      // Records the failure without throwing, so the remaining factories are still tried.
      ADD_FAILURE() << "no exception for " << className;
    } catch (const EValidationNotDefinedInMessageException& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("Validação não definida na mensagem do tipo ") + className);
    }
  }
}

// Errors are mtError and mtFatal together, successes are mtSuccess alone. An empty list answers
// zero and no error.
TEST(MessageTest, ListCountsErrorsAndSuccesses) {
  TValidationMessages empty;
  EXPECT_FALSE(empty.HasError());
  EXPECT_EQ(empty.ErrorCount(), 0);
  EXPECT_EQ(empty.SuccessCount(), 0);

  TValidationMessages list;
  // Two errors and one fatal give an error count of 3; with three warnings, one success and one
  // information the list holds 8.
  const TMessageType types[] = {mtError,   mtError,   mtFatal,   mtWarning,
                                mtWarning, mtWarning, mtSuccess, mtInformation};
  for (auto type : types) list.Add(TValidationMessage::Create(kRule, type, "r", "", 0, 0, 0));

  EXPECT_EQ(list.Count(), 8u);
  EXPECT_EQ(list.ErrorCount(), 3);
  EXPECT_EQ(list.SuccessCount(), 1);
  EXPECT_TRUE(list.HasError());
  // Counts one exact type, unlike ErrorCount, which adds two.
  EXPECT_EQ(list.CountOf(mtWarning), 3);
  EXPECT_EQ(list.CountOf(mtInformation), 1);

  // Warnings and information are neither errors nor successes, so a list of them has no error and
  // a success count of 0.
  TValidationMessages harmless;
  harmless.Add(TValidationMessage::CreateWarn(kRule, "r", "", 0, 0, 0));
  harmless.Add(TValidationMessage::CreateInfo(kRule, "r", "", 0, 0, 0));
  EXPECT_FALSE(harmless.HasError());
  EXPECT_EQ(harmless.SuccessCount(), 0);
}

TEST(MessageTest, ListKeepsInsertionOrderAcrossAddRangeAndRemove) {
  TValidationMessages list;
  auto first = TValidationMessage::CreateError(kRule, "1", "", 0, 0, 0);
  auto second = TValidationMessage::CreateError(kRule, "2", "", 0, 0, 0);
  list.Add(first);
  list.Add(second);
  // The source grows while it is being read, so the range must be fixed beforehand: 1, 2 becomes
  // 1, 2, 1, 2 and nothing more.
  list.AddRange(list);  // a list added to itself doubles

  std::vector<std::string> reasons;
  for (const auto& message : list) reasons.push_back(message->Reason());
  EXPECT_EQ(reasons, (std::vector<std::string>{"1", "2", "1", "2"}));

  // Only the first of the two equal entries goes: 1, 2, 1, 2 becomes 2, 1, 2, so "2" is in front
  // and three remain.
  EXPECT_TRUE(list.Remove(first));
  EXPECT_EQ(list[0]->Reason(), "2");
  EXPECT_EQ(list.Count(), 3u);
  list.Clear();
  // Removing what is not in the list answers false and is no error.
  EXPECT_FALSE(list.Remove(first));
}

}  // namespace

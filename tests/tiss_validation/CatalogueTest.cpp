/*
 * Checks the rule catalogue from three sides: the published listing in a fixture, the static table
 * of entries and the tree of rules that a validator builds. One test compares the validator's flat
 * listing with the fixture row by row, another walks the tree and looks each rule up in the table.
 * The validators get no file here, so they can list their rules, while running them reports
 * nothing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ValidationFixtures.h"
#include "tiss/validation/ValidationCatalogue.h"
#include "tiss/validation/Validator.h"

namespace vexa::tiss::validation {
namespace {

struct TExpectedRule {
  std::string Key;
  std::string Description;
  bool Required;
};

// The rule catalogue as published: key, label, yes/no, separated by tabs.
std::vector<TExpectedRule> PublishedCatalogue() {
  std::ifstream in(test::kValidationFixtures / "catalogue.tsv");
  std::vector<TExpectedRule> rules;
  for (std::string line; std::getline(in, line);) {
    // A row with tabs at positions 3 and 9 gives characters 0 to 2 as the key, 4 to 8 as the
    // description and the text from 10 on as the flag. Only an exact "yes" sets Required, so a
    // trailing space or carriage return reads as false.
    const std::size_t first = line.find('\t');
    const std::size_t second = line.find('\t', first + 1);
    rules.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1),
                     line.substr(second + 1) == "yes"});
  }
  return rules;
}

TEST(CatalogueTest, ValidatorWithoutFileListsThePublishedCatalogueInOrder) {
  const std::vector<TExpectedRule> expected = PublishedCatalogue();
  // A fixture that cannot be opened gives an empty list, which stops the test here.
  ASSERT_EQ(expected.size(), 136u);
  TTissValidator validator(nullptr, "", nullptr);
  const TValidationIdentityList listed = validator.Validations(true);
  ASSERT_EQ(listed.size(), expected.size());
  int required = 0;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    SCOPED_TRACE(expected[i].Key);
    EXPECT_EQ(listed[i]->Name(), expected[i].Key);
    EXPECT_EQ(listed[i]->Description(), expected[i].Description);
    EXPECT_EQ(listed[i]->Required(), expected[i].Required);
    required += listed[i]->Required();
  }
  EXPECT_EQ(required, 27);
}

TEST(CatalogueTest, TableAndTreeAgreeOnEveryRulesParent) {
  std::set<std::string> keys;
  for (const TValidationEntry& entry : TValidationCatalogue::Entries()) {
    EXPECT_TRUE(keys.insert(std::string(entry.Key)).second) << "duplicate key " << entry.Key;
  }
  // Walk the tree: each rule's catalogue parent is the rule that registered it.
  TTissValidator validator(nullptr, "", nullptr);
  std::vector<std::pair<TValidationPtr, std::string>> pending;
  for (const auto& root : validator.Validations()) pending.emplace_back(root, "");
  std::size_t visited = 0;
  while (!pending.empty()) {
    // The pair is copied, not bound by reference, because pop_back destroys the element it came
    // from.
    const auto [rule, parent] = pending.back();
    pending.pop_back();
    ++visited;
    // Roots were queued with an empty parent, so their table entries must have an empty Parent
    // too.
    EXPECT_EQ(TValidationCatalogue::Entry(rule->Name()).Parent, parent) << rule->Name();
    for (const auto& child : rule->Validations()) pending.emplace_back(child, rule->Name());
  }
  EXPECT_EQ(visited, TValidationCatalogue::Entries().size());
}

// With false the listing stops at the second level: each root is followed by its direct children,
// and the deeper rules under loteguias stay out.
TEST(CatalogueTest, DirectChildrenOnlyGiveTheRootsAndTheirChildren) {
  TTissValidator validator(nullptr, "", nullptr);
  std::vector<std::string> names;
  for (const auto& identity : validator.Validations(false)) names.push_back(identity->Name());
  EXPECT_EQ(names, (std::vector<std::string>{
                       "tiss.mensagem", "tiss.mensagem.codificacao", "tiss.mensagem.namespace",
                       "tiss.mensagem.schema", "tiss.mensagem.loteguias", "tiss.mensagem.hash",
                       "tiss.monitoramento", "tiss.monitoramento.codificacao",
                       "tiss.monitoramento.namespace", "tiss.monitoramento.schema",
                       "tiss.monitoramento.loteguias", "tiss.monitoramento.hash", "tiss.qualidade",
                       "tiss.qualidade.codificacao", "tiss.qualidade.namespace",
                       "tiss.qualidade.schema", "tiss.qualidade.hash"}));
}

TEST(CatalogueTest, ValidatorWithoutFileVisitsNothing) {
  TTissValidator validator(nullptr, "", nullptr);
  EXPECT_EQ(validator.Validate().Count(), 0u);
  for (const auto& root : validator.Validations()) {
    EXPECT_FALSE(root->Validated());
    EXPECT_EQ(root->ValidationMessages().Count(), 0u);
  }
}

}  // namespace
}  // namespace vexa::tiss::validation

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "LoteGuiasFixtures.h"
#include "ValidationFixtures.h"
#include "tiss/validation/Hash.h"
#include "tiss/validation/Namespace.h"
#include "tiss/validation/ValidationUtils.h"
#include "tiss/validation/Validator.h"
#include "xml/XmlNode.h"
#include "xml/XmlUtils.h"

// The checks that depend on a TISS 2.x file's version: the prefix that the namespace check
// expects ("ansTISS" in 2.02.02 and 2.02.03) and the hash of a 2.01.03 file; and a whole
// validation, which reads the file without changing it.
namespace vexa::tiss::validation {
namespace {

namespace fs = std::filesystem;

const fs::path kSample = fs::path(ZEZ_SAMPLES_DIR) /
                         "2.01.03_loteGuias-consulta__gledstonprego_componentestiss__Demo_temp_"
                         "v2008-03-07.xml";

std::string Fixture(const std::string& versao, const std::string& kind) {
  return platform::windows1252::ToUtf8(
      test::ReadBytes(test::kFixtures / "tiss" / versao / (kind + ".xml")));
}

TValidationMessages CheckNamespaces(const binding::IArquivoTissPtr& arquivoTiss) {
  const auto rule = TValidation::New<TMensagemTissNamespaceValidation>();
  rule->Visit(test::AsMensagem(arquivoTiss));
  return rule->ValidationMessages();
}

IValidationMessagePtr CheckHash(const binding::IArquivoTissPtr& arquivoTiss) {
  const auto rule = TValidation::New<TMensagemTissHashValidation>();
  rule->Visit(test::AsMensagem(arquivoTiss));
  EXPECT_EQ(rule->ValidationMessages().Count(), 1u);
  return rule->ValidationMessages()[0];
}

// The distinct prefixes of the elements below the root.
std::set<std::string> Prefixes(const std::string& text) {
  std::set<std::string> prefixes;
  const auto document = test::Bind(text)->Xml()->DocumentNode();
  xml::TXmlUtils::NodesScan(document->DocumentElement(), [&](const xml::IXmlNodePtr& node, bool&) {
    prefixes.insert(std::string(node->Prefix()));
  });
  return prefixes;
}

struct TNamespaceCase {
  std::string Versao;
  std::string Kind;
  // The prefix the file is written with, and the one its version expects.
  std::string Written;
  std::string Expected;
};

// The case as its name, where gtest would print the struct's raw bytes (heap addresses too).
void PrintTo(const TNamespaceCase& c, std::ostream* os) {
  *os << c.Versao << " " << c.Kind << " " << c.Written;
}

class LegacyV2NamespaceTest : public testing::TestWithParam<TNamespaceCase> {
 protected:
  // The fixture, written with the case's prefix instead of its version's own.
  std::string Text() const {
    const TNamespaceCase& c = GetParam();
    const std::string own = c.Versao >= "2.02.02" ? "ansTISS" : "ans";
    std::string text = Fixture(c.Versao, c.Kind);
    if (own == c.Written) return text;
    text = test::Replaced(text, "<" + own + ":", "<" + c.Written + ":");
    text = test::Replaced(text, "</" + own + ":", "</" + c.Written + ":");
    return test::Replaced(text, "xmlns:" + own + "=", "xmlns:" + c.Written + "=");
  }
};

// A file written with its version's prefix passes; one written with the other prefix gets the
// error naming both, and the fix rewrites every element with the expected prefix and declares
// it on the root.
TEST_P(LegacyV2NamespaceTest, ExpectsTheVersionsPrefixAndFixesTheOther) {
  const TNamespaceCase& c = GetParam();
  const auto arquivoTiss = test::Bind(Text());
  const TValidationMessages messages = CheckNamespaces(arquivoTiss);
  ASSERT_EQ(messages.Count(), 1u);
  if (c.Written == c.Expected) {
    EXPECT_EQ(messages[0]->MsgType(), xml::mtSuccess) << messages[0]->Reason();
    return;
  }
  EXPECT_EQ(messages[0]->MsgType(), xml::mtError);
  EXPECT_EQ(messages[0]->Reason(),
            "O namespace " + c.Written + " é inválido. O esperado é \"" + c.Expected + "\".");
  ASSERT_EQ(messages[0]->Solvers().size(), 1u);

  const std::string solved = messages[0]->Solvers()[0]->SolvedXml();
  EXPECT_EQ(Prefixes(solved), std::set<std::string>{c.Expected});
  const auto fixed = test::Bind(solved);
  const auto root = fixed->Xml()->DocumentNode()->DocumentElement();
  EXPECT_EQ(root->Prefix(), c.Expected);
  bool declared = false;
  for (const auto& attribute : root->Attributes()) {
    if (attribute.Name() == "xmlns:" + c.Expected) declared = attribute.Value() == kTissNamespace;
  }
  EXPECT_TRUE(declared);
  const TValidationMessages again = CheckNamespaces(fixed);
  ASSERT_EQ(again.Count(), 1u);
  EXPECT_EQ(again[0]->MsgType(), xml::mtSuccess) << again[0]->Reason();
}

INSTANTIATE_TEST_SUITE_P(Prefixes, LegacyV2NamespaceTest,
                         testing::Values(TNamespaceCase{"2.02.02", "consulta", "ansTISS",
                                                        "ansTISS"},
                                         TNamespaceCase{"2.02.02", "consulta", "ans", "ansTISS"},
                                         TNamespaceCase{"2.02.03", "spsadt", "ans", "ansTISS"},
                                         TNamespaceCase{"2.02.01", "odonto", "ansTISS", "ans"},
                                         TNamespaceCase{"2.01.03", "spsadt", "ans", "ans"}),
                         [](const auto& testInfo) {
                           return testInfo.param.Kind + "_" + testInfo.param.Written + "_expects_" +
                                  testInfo.param.Expected + "_" + std::to_string(testInfo.index);
                         });

// The public 2.01.03 batch carries the digest of its text in the standard's encoding, which
// differs from the UTF-8 one (the file has accents): the information, with the other two fixes.
TEST(LegacyV2HashTest, ThePublic2_01_03BatchHoldsTheStandardsDigest) {
  const auto arquivoTiss = test::BindFixture(kSample);
  const auto message = CheckHash(arquivoTiss);
  EXPECT_EQ(message->MsgType(), xml::mtInformation) << message->Reason();
  EXPECT_EQ(arquivoTiss->Hash().Value(), "d85ab5ebbeaa9a2ca7acc736b0b8c224");
  EXPECT_EQ(
      THashCalculator::Calculate(arquivoTiss->Xml()->DocumentNode(), cryptography::TEncoding::Ansi),
      "d85ab5ebbeaa9a2ca7acc736b0b8c224");

  // A changed value makes it invalid; the fix of the standard's encoding restores it.
  const std::string changed = test::Replaced(
      platform::windows1252::ToUtf8(test::ReadBytes(kSample)), "Itaperuna", "Niteroi");
  const auto wrong = CheckHash(test::Bind(changed));
  EXPECT_EQ(wrong->MsgType(), xml::mtError);
  ASSERT_FALSE(wrong->Solvers().empty());
  EXPECT_EQ(CheckHash(test::Bind(wrong->Solvers()[0]->SolvedXml()))->MsgType(), xml::mtInformation);
}

// A hash element that the fix creates in a file written with "ansTISS" carries that prefix.
TEST(LegacyV2HashTest, TheFixCreatesTheHashWithTheFilesPrefix) {
  const std::string text = Fixture("2.02.02", "consulta");
  const std::size_t start = text.find("<ansTISS:hash>");
  const std::size_t end = text.find("</ansTISS:hash>") + std::string("</ansTISS:hash>").size();
  ASSERT_NE(start, std::string::npos);
  const auto arquivoTiss = test::Bind(text.substr(0, start) + text.substr(end));
  const auto message = CheckHash(arquivoTiss);
  ASSERT_EQ(message->MsgType(), xml::mtError);
  const std::string solved = message->Solvers()[0]->SolvedXml();
  EXPECT_NE(solved.find("<ansTISS:hash>"), std::string::npos) << solved;
  EXPECT_EQ(Prefixes(solved), std::set<std::string>{"ansTISS"});
}

// A whole validation of every 2.x fixture reads the file without changing its text.
TEST(LegacyV2ValidationTest, AWholeValidationLeavesTheTextUnchanged) {
  std::vector<fs::path> files{kSample};
  for (const std::string versao : {"2.01.03", "2.02.01", "2.02.02", "2.02.03"}) {
    for (const auto& file : fs::directory_iterator(test::kFixtures / "tiss" / versao)) {
      files.push_back(file.path());
    }
  }
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const auto arquivoTiss = test::BindFixture(file);
    const std::string before = arquivoTiss->Xml()->DocumentNode()->Xml();
    const std::string schema =
        (fs::path(ZEZ_SCHEMA_DIR) / arquivoTiss->Versao() /
         ("tissV" + test::Replaced(arquivoTiss->Versao(), ".", "_") + ".xsd"))
            .string();
    const TValidationMessages messages =
        TTissValidator(arquivoTiss, schema, &test::Tuss()).Validate();
    EXPECT_FALSE(messages.HasError());
    EXPECT_EQ(arquivoTiss->Xml()->DocumentNode()->Xml(), before);
  }
}

}  // namespace
}  // namespace vexa::tiss::validation

/*
 * Runs the namespace rule of the TISS validation on one XML template whose prefixes, declarations
 * and signatures change from case to case. A TDocument holds the values, Text puts them into the
 * template, test::Bind turns the text into a bound file and CheckNamespaces returns what the rule
 * says of it. A case lists the expected messages in order; where one of them is an error, the XML
 * of its solver goes back through the same path and must come out with successes alone.
 * ExpectSolved holds the conditions on that XML which the messages do not show.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ValidationFixtures.h"
#include "tiss/validation/Namespace.h"
#include "xml/XmlNode.h"

namespace vexa::tiss::validation {
namespace {

// The default and the prefixed declarations below share this URI, so a case can change the prefix
// of a tag without moving the tag to another namespace.
constexpr std::string_view kTiss = "http://www.ans.gov.br/padroes/tiss/schemas";
constexpr std::string_view kDsig = "http://www.w3.org/2000/09/xmldsig#";

constexpr std::string_view kValido =
    "O namespace do XML é válido, conforme estabelecido nos schemas XSD do componente de "
    "comunicação.";
constexpr std::string_view kAssinaturaValida = "O namespace da assinatura digital é válido.";

// A document of the fixture: element prefixes (with their colon) of the root, of the TISS
// elements and of the version element, the root's declarations and the signatures.
struct TDocument {
  // A prefix carries its colon because the template puts it straight before the local name; an
  // empty string then gives a tag without prefix, not one that starts with a colon.
  std::string Root = "ans:";
  std::string P = "ans:";
  std::string Q = "ans:";
  // Changing a prefix above does not change this text, so a case that wants the two to agree sets
  // both.
  std::string Declarations = fmt::format("xmlns:ans=\"{}\"", kTiss);
  std::string Signature;
  std::string GuideSignature;

  // The setters return the object itself so that a case can be written as one expression. On a
  // temporary the chain yields an lvalue, and the case that receives it takes a copy before the
  // temporary goes.
  TDocument& WithRoot(std::string prefix) {
    Root = std::move(prefix);
    return *this;
  }
  TDocument& WithP(std::string prefix) {
    P = std::move(prefix);
    return *this;
  }
  TDocument& WithQ(std::string prefix) {
    Q = std::move(prefix);
    return *this;
  }
  TDocument& WithDeclarations(std::string text) {
    Declarations = std::move(text);
    return *this;
  }
  TDocument& WithSignature(std::string text) {
    Signature = std::move(text);
    return *this;
  }
  TDocument& WithGuideSignature(std::string text) {
    GuideSignature = std::move(text);
    return *this;
  }
};

std::string Text(const TDocument& document) {
  // The template is stored in Windows-1252 and converted first, so that it is UTF-8 like the
  // values put into it.
  const std::string fixture =
      platform::windows1252::ToUtf8(test::ReadBytes(test::kValidationFixtures / "namespace.xml"));
  // The format string is read at run time, hence fmt::runtime. Slots are found by name, so the
  // template may use one several times; a slot name without an argument here throws, and a literal
  // brace in the template has to be doubled. Braces inside the values are harmless, since the
  // values are inserted as they are.
  return fmt::format(fmt::runtime(fixture), fmt::arg("root", document.Root),
                     fmt::arg("p", document.P), fmt::arg("q", document.Q),
                     fmt::arg("declarations", document.Declarations),
                     fmt::arg("signature", document.Signature),
                     fmt::arg("guideSignature", document.GuideSignature));
}

// A root-level signature whose elements carry these prefixes (with their colon).
std::string Signature(std::string_view signature, std::string_view inner,
                      std::string_view declarations) {
  // {0} goes on Signature and SignatureValue, {1} on SignedInfo and CanonicalizationMethod, {2} on
  // the opening Signature tag. With "ds:" and "" the outer tags read ds:Signature and
  // ds:SignatureValue and the two inner ones have no prefix, which is how a case mixes prefixes
  // within one signature.
  return fmt::format(
      "\n  <{0}Signature {2}><{1}SignedInfo><{1}CanonicalizationMethod Algorithm=\"c14n\"/>"
      "</{1}SignedInfo><{0}SignatureValue>abc</{0}SignatureValue></{0}Signature>",
      signature, inner, declarations);
}

const std::string kDsigDefault = fmt::format("xmlns=\"{}\"", kDsig);
const std::string kDsigAsDs = fmt::format("xmlns:ds=\"{}\"", kDsig);

TValidationMessages CheckNamespaces(const binding::IArquivoTissPtr& arquivoTiss) {
  // The messages are read from the rule after the visit, so a new rule for each call keeps the
  // results of two checks apart.
  const auto rule = TValidation::New<TMensagemTissNamespaceValidation>();
  rule->Visit(test::AsMensagem(arquivoTiss));
  return rule->ValidationMessages();
}

struct TNamespaceCase {
  // Becomes the last part of the test's name, so it must be unique in the list and made of
  // letters, digits and underscores.
  const char* Name;
  TDocument Document;
  // Messages in order; an error is every message of a type other than success.
  std::vector<std::pair<xml::TMessageType, std::string>> Expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TNamespaceCase.
void PrintTo(const TNamespaceCase& c, std::ostream* os) {
  *os << c.Name;
}

std::vector<TNamespaceCase> Cases() {
  // Binds the TISS namespace to no prefix and to ans at once, so that tags of both kinds belong to
  // it. Two cases differ only in the tag that lacks the prefix: on the root the file is still
  // valid, on the version element it is an error.
  const std::string both = fmt::format("xmlns=\"{0}\" xmlns:ans=\"{0}\"", kTiss);
  // The signature cases keep the TISS part valid, so their first message is that part's success
  // and the second is about the signature; a file without signature gets no second message. In the
  // last case no tag has ds, yet the wording is the one for mixed prefixes, since both no prefix
  // and sig occur. Its guide tags are listed first although WithSignature is called first, and its
  // two guide signatures give Signature and SignedInfo once.
  return {
      {"ans_everywhere", {}, {{xml::mtSuccess, std::string(kValido)}}},
      {"root_without_prefix",
       TDocument().WithRoot("").WithDeclarations(both),
       {{xml::mtSuccess, std::string(kValido)}}},
      {"no_prefix",
       TDocument().WithRoot("").WithP("").WithQ("").WithDeclarations(
           fmt::format("xmlns=\"{}\"", kTiss)),
       {{xml::mtError, "É necessário incluir o namespace \"ans\" nas tags do xml."}}},
      {"mixed_prefixes",
       TDocument().WithQ("").WithDeclarations(both),
       {{xml::mtError,
         "Foram encontrado vários namespaces nas tags do xml. O esperado é apenas \"ans\"."}}},
      {"other_prefix",
       TDocument().WithRoot("tiss:").WithP("tiss:").WithQ("tiss:").WithDeclarations(
           fmt::format("xmlns:tiss=\"{}\"", kTiss)),
       {{xml::mtError, "O namespace tiss é inválido. O esperado é \"ans\"."}}},
      {"signature_with_ds",
       TDocument().WithSignature(Signature("ds:", "ds:", kDsigAsDs)),
       {{xml::mtSuccess, std::string(kValido)}, {xml::mtSuccess, std::string(kAssinaturaValida)}}},
      {"signature_without_prefix",
       TDocument().WithSignature(Signature("", "", kDsigDefault)),
       {{xml::mtSuccess, std::string(kValido)},
        {xml::mtError,
         "As tags de assinatura digital estão sem namespace. É esperado o namespace \"ds\".\r\n"
         "Tags com namespace ausente: Signature, SignedInfo, CanonicalizationMethod, "
         "SignatureValue"}}},
      {"signature_with_other_prefix",
       TDocument().WithSignature(Signature("sig:", "sig:", fmt::format("xmlns:sig=\"{}\"", kDsig))),
       {{xml::mtSuccess, std::string(kValido)},
        {xml::mtError,
         "O namespace \"sig\" é inválido para a assinatura digital. O esperado é \"ds\".\r\n"
         "Tags com namespace incorreto: sig:Signature, sig:SignedInfo, "
         "sig:CanonicalizationMethod, sig:SignatureValue"}}},
      {"signature_with_mixed_prefixes",
       TDocument().WithSignature(Signature("ds:", "", kDsigAsDs + " " + kDsigDefault)),
       {{xml::mtSuccess, std::string(kValido)},
        {xml::mtError,
         "Algumas tags de assinatura digital estão com o namespace incorreto. O esperado é "
         "apenas o namespace \"ds\".\r\nTags com namespace incorreto: SignedInfo, "
         "CanonicalizationMethod"}}},
      {"guide_signature_without_prefix",
       TDocument().WithGuideSignature(fmt::format(
           "\n          <ans:assinaturaDigitalGuia><Signature {}><SignedInfo/></Signature>"
           "</ans:assinaturaDigitalGuia>",
           kDsigDefault)),
       {{xml::mtSuccess, std::string(kValido)},
        {xml::mtError,
         "As tags de assinatura digital estão sem namespace. É esperado o namespace \"ds\".\r\n"
         "Tags com namespace ausente: Signature, SignedInfo"}}},
      // The signature elements of the whole file, in document order, each name once.
      {"signatures_in_guide_and_file",
       TDocument()
           .WithSignature(Signature("sig:", "sig:", fmt::format("xmlns:sig=\"{}\"", kDsig)))
           .WithGuideSignature(fmt::format(
               "\n          <ans:assinaturaDigitalGuia><Signature {0}><SignedInfo/></Signature>"
               "<Signature {0}><SignedInfo/></Signature></ans:assinaturaDigitalGuia>",
               kDsigDefault)),
       {{xml::mtSuccess, std::string(kValido)},
        {xml::mtError,
         "Algumas tags de assinatura digital estão com o namespace incorreto. O esperado é "
         "apenas o namespace \"ds\".\r\nTags com namespace incorreto: Signature, SignedInfo, "
         "sig:Signature, sig:SignedInfo, sig:CanonicalizationMethod, sig:SignatureValue"}}},
  };
}

// After the fix: no element without the expected prefix outside the signatures, "ds" on every
// signature element, the holders of guide signatures with the expected prefix, each namespace
// declared once on the root, and no element with two attributes of one name.
void ExpectSolved(const xml::IXmlDocumentNodePtr& document) {
  const auto root = document->DocumentElement();
  // A multiset keeps repeated names, which a set would hide from the two counts below.
  std::multiset<std::string> rootAttributes;
  for (const auto& attribute : root->Attributes()) rootAttributes.insert(attribute.Name());
  EXPECT_EQ(rootAttributes.count("xmlns:ans"), 1u);
  // A file without signature needs no ds declaration, so zero passes here; the two solver tests
  // look for the declaration themselves.
  EXPECT_LE(rootAttributes.count("xmlns:ds"), 1u);
  xml::TXmlMappingScanner::Scan(document, [](const xml::IXmlNodePtr& node, bool&) {
    if (!node->IsTagNode()) return;
    std::set<std::string> names;
    for (const auto& attribute : node->Attributes()) {
      // insert reports false for a name that the tag already has; the streamed text then says
      // which tag and which attribute.
      EXPECT_TRUE(names.insert(attribute.Name()).second) << node->Name() << " " << attribute.Name();
    }
    bool inSignature = false;
    // Climbs to the top because a tag can lie at more than one depth: CanonicalizationMethod is
    // two levels below Signature. The comparison is by local name, so a signature left with a
    // wrong prefix is still recognised and then fails the prefix check.
    for (auto parent = node->Parent(); parent; parent = parent->Parent()) {
      if (parent->LocalName() == "Signature") inSignature = true;
    }
    // Signature itself belongs to the signature part, while an assinaturaDigitalGuia around it
    // does not and must have ans.
    const bool signature = inSignature || node->LocalName() == "Signature";
    EXPECT_EQ(node->Prefix(), signature ? "ds" : "ans") << node->Name();
  });
}

class NamespaceCaseTest : public testing::TestWithParam<TNamespaceCase> {};

TEST_P(NamespaceCaseTest, MessagesAndFix) {
  const TNamespaceCase& c = GetParam();
  // The bound file is a temporary that ends with this statement, so the solver used further down
  // has to work without the caller's pointer.
  const TValidationMessages messages = CheckNamespaces(test::Bind(Text(c.Document)));
  // Stops on a difference, since the loop reads Expected at the position of each message.
  ASSERT_EQ(messages.Count(), c.Expected.size());
  // Points into messages, which outlives it. No case expects more than one error, so keeping the
  // last one found loses nothing.
  const IValidationMessage* error = nullptr;
  for (std::size_t i = 0; i < messages.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(messages[i]->MsgType(), c.Expected[i].first);
    EXPECT_EQ(messages[i]->Reason(), c.Expected[i].second);
    EXPECT_EQ(messages[i]->Line(), 0);
    const std::size_t solvers = messages[i]->MsgType() == xml::mtSuccess ? 0 : 1;
    ASSERT_EQ(messages[i]->Solvers().size(), solvers);
    if (solvers) {
      EXPECT_EQ(messages[i]->Solvers()[0]->Description(), "Corrigir namespaces. ");
      error = messages[i].get();
    }
  }
  // A case made of successes has no solver and so nothing more to test.
  if (!error) return;

  const std::string solved = error->Solvers()[0]->SolvedXml();
  // Binding the solved text again shows that it is still a readable file, and gives ExpectSolved a
  // tree to walk instead of text to search.
  const auto fixed = test::Bind(solved);
  ExpectSolved(fixed->Xml()->DocumentNode());
  for (const auto& message : CheckNamespaces(fixed)) {
    EXPECT_EQ(message->MsgType(), xml::mtSuccess) << message->Reason();
  }
  // Comments stay comments.
  EXPECT_NE(solved.find("<!-- Lote de teste -->"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Situations, NamespaceCaseTest, testing::ValuesIn(Cases()),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// The declaration renamed to the expected prefix must not leave a second attribute of that
// name, and attributes other than the namespace declarations keep their names.
TEST(NamespaceSolverTest, NeverDeclaresAPrefixTwice) {
  // Three ways in which a second xmlns:ans could arise. In the first ans stands beside a default
  // declaration of the same URI; in the second ans is taken by another URI while tiss has the
  // right one; in the third tiss and ans share the URI, so renaming tiss to ans without dropping
  // one would give two attributes of that name.
  const std::vector<std::string> declarations = {
      fmt::format("xmlns=\"{0}\" xmlns:ans=\"{0}\"", kTiss),
      fmt::format("xmlns:ans=\"urn:outro\" xmlns:tiss=\"{}\"", kTiss),
      fmt::format("xmlns:tiss=\"{0}\" xmlns:ans=\"{0}\"", kTiss),
  };
  for (const std::string& declaration : declarations) {
    SCOPED_TRACE(declaration);
    // xsi:schemaLocation has a prefix without being a declaration, so it shows whether the solver
    // renames more than it should.
    const std::string all = declaration +
                            " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                            "xsi:schemaLocation=\"urn:x tiss.xsd\"";
    const auto arquivoTiss = test::Bind(Text(
        TDocument().WithRoot("tiss:").WithP("").WithQ("tiss:").WithDeclarations(all).WithSignature(
            Signature("", "", kDsigDefault))));
    const TValidationMessages messages = CheckNamespaces(arquivoTiss);
    // A success has no solver, so this also requires the first message to be an error.
    ASSERT_FALSE(messages[0]->Solvers().empty());
    const std::string solved = messages[0]->Solvers()[0]->SolvedXml();
    const auto fixed = test::Bind(solved);
    const auto root = fixed->Xml()->DocumentNode()->DocumentElement();
    ExpectSolved(fixed->Xml()->DocumentNode());
    std::vector<std::pair<std::string, std::string>> attributes;
    for (const auto& attribute : root->Attributes()) {
      attributes.emplace_back(attribute.Name(), attribute.Value());
    }
    // Name and value are compared as a pair because the name alone proves little: the second set
    // starts with an xmlns:ans bound to urn:outro, and it must end bound to the TISS URI.
    EXPECT_NE(std::find(attributes.begin(), attributes.end(),
                        std::pair<std::string, std::string>("xmlns:ans", std::string(kTiss))),
              attributes.end());
    EXPECT_NE(
        std::find(attributes.begin(), attributes.end(),
                  std::pair<std::string, std::string>("xsi:schemaLocation", "urn:x tiss.xsd")),
        attributes.end());
    // The signature came with its declaration on its own tag and without prefix; after solving,
    // the root must declare ds for it.
    EXPECT_NE(std::find(attributes.begin(), attributes.end(),
                        std::pair<std::string, std::string>("xmlns:ds", std::string(kDsig))),
              attributes.end());
  }
}

TEST(NamespaceSolverTest, GuideSignatureHolderKeepsTheTissPrefix) {
  // This Signature declares no namespace and so inherits the TISS one from the root's default
  // declaration. Its name, not its URI, is what marks it as a signature.
  const TDocument document =
      TDocument()
          .WithP("")
          .WithQ("")
          .WithDeclarations(fmt::format("xmlns=\"{}\" xmlns:ans=\"{}\"", kTiss, kTiss))
          .WithGuideSignature(
              "\n          <assinaturaDigitalGuia><Signature><SignedInfo/></Signature>"
              "</assinaturaDigitalGuia>");
  const TValidationMessages messages = CheckNamespaces(test::Bind(Text(document)));
  // One message is for the TISS tags and one for the signature. The solver of the first is
  // expected to correct both parts, as the ds:Signature below shows.
  ASSERT_EQ(messages.Count(), 2u);
  const std::string solved = messages[0]->Solvers()[0]->SolvedXml();
  EXPECT_NE(solved.find("<ans:assinaturaDigitalGuia>"), std::string::npos);
  EXPECT_NE(solved.find("<ds:Signature>"), std::string::npos);
  EXPECT_NE(solved.find(fmt::format("xmlns:ds=\"{}\"", kDsig)), std::string::npos);
  // Solving once more changes nothing.
  EXPECT_EQ(messages[0]->Solvers()[0]->SolvedXml(), solved);
}

}  // namespace
}  // namespace vexa::tiss::validation

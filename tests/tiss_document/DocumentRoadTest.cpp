/*
 * Drives TISS texts through reading, saving, validation, publishing, fixing and version
 * conversion, and pins the messages, positions and exceptions that each stage leaves. Most tests
 * decode a fixture from Windows-1252 to UTF-8, edit the text and hand it to ValidateText with a
 * setup of schema folder and terminology database. The TValidation that comes back is inspected
 * directly, filtered by rule through Publish, or spent by ApplyFix, which returns a new text that
 * has to be validated again. The conversion tests start from the text alone and hold the converted
 * result against the schemas.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Windows1252.h"
#include "support/TempFolder.h"
#include "support/TestRule.h"
#include "tiss/conversion/VersionConverters.h"
#include "tiss/document/DocumentConversion.h"
#include "tiss/document/DocumentFile.h"
#include "tiss/document/DocumentText.h"
#include "tiss/document/DocumentValidation.h"
#include "tiss/model/TissExceptions.h"
#include "tiss/validation/DatabaseTuss.h"
#include "xml/XmlExceptions.h"

namespace vexa::tiss::document {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

const fs::path kFixtures(ZEZ_FIXTURES_DIR);
// Used with the hash.xml fixture; the tests on 4.01.00 documents name ZEZ_SCHEMA_DIR instead. A
// test must pick a folder that holds the schema of its document's version, or the validation ends
// with a single "not found" error.
const fs::path kTestSchemas = kFixtures / "validation" / "schemas";

// Binary mode keeps the bytes as they are on disk, which the comparison after SaveDocument relies
// on. A file that cannot be opened gives an empty string and no failure, so a wrong fixture path
// only shows in a later check.
std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// Replaces every occurrence from left to right and returns the text unchanged when there is none.
// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" turns "aba" into "aabaa". The searched text must not be empty,
// because an empty one is found at every position and the loop would not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Belongs to the exact content that HashText builds, so changing the transaction or the
// observation put in there calls for a new value here.
constexpr std::string_view kValidHash = "7a6561f965f4ac2988dabc9aff6e4196";

// The hash fixture outside a guide batch, with the given hash: every other check passes.
std::string HashText(std::string_view hash) {
  std::string text =
      platform::windows1252::ToUtf8(ReadBytes(kFixtures / "validation" / "hash.xml"));
  // The angle brackets limit the match to an element's whole value. Replaced says nothing when a
  // marker is absent, so the fixture must keep this value and both @ markers as spelled here.
  text = Replaced(text, ">ENVIO_LOTE_GUIAS<", ">SOLICITACAO_PROCEDIMENTOS<");
  text = Replaced(text, "@OBSERVACAO@", "Retorno em 30 dias");
  return Replaced(text, "@HASH@", std::string(hash));
}

// Keeps the order of the messages, so a comparison with ElementsAre checks their sequence as well
// as their wording.
std::vector<std::string> Reasons(const std::vector<xml::IXmlMessagePtr>& messages) {
  std::vector<std::string> reasons;
  for (const auto& message : messages) reasons.push_back(message->Reason());
  return reasons;
}

class DocumentRoadTest : public testing::Test {
 protected:
  // Fills only the schema folder and the complete TUSS database. Tests that need another database
  // or a support address build the setup themselves.
  TValidationSetup ValidationSetup(fs::path schemaFolder = kTestSchemas) const {
    return {std::move(schemaFolder), ZEZ_TUSS_DB};
  }

  // gtest makes a new fixture object for each test, so no test sees files written by another. It
  // also serves as a schema folder without schemas.
  vexa::test::TempFolder FFolder;
};

TEST_F(DocumentRoadTest, FilesAreReadAndSavedInWindows1252) {
  const fs::path file = FFolder.Path() / "a.xml";
  // There is no XML declaration here, so byte E9 must be read as Windows-1252 and not as the UTF-8
  // that XML assumes by default.
  std::ofstream(file, std::ios::binary) << "<a>Jos\xE9</a>";
  ::chmod(file.c_str(), 0600);
  EXPECT_EQ(ReadDocument(file).Text, "<a>José</a>");
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  // Three kinds of character are saved: ç and ã have the same byte in both encodings, € exists
  // only in Windows-1252 (80) although the declaration says ISO-8859-1, and U+4E2D has no byte at
  // all, so it becomes a character reference with its decimal code, 20013.
  SaveDocument(file, latin1 + "<r><a>Ação €</a><b>\u4e2d</b></r>");
  EXPECT_EQ(ReadBytes(file), latin1 + "<r><a>A\xE7\xE3o \x80</a><b>&#20013;</b></r>");
  struct stat status {};
  ::stat(file.c_str(), &status);
  // The mask drops the file type bits and leaves the permissions. The 0600 set before the save
  // must survive it; a file created anew with default permissions would usually be readable by
  // others.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  // A folder in place of a file raises an error and does not pass as an empty document.
  EXPECT_THROW(ReadDocument(FFolder.Path()), platform::EFileError);
}

// Each way a validation can end, with what it leaves for the caller.
TEST_F(DocumentRoadTest, EveryEndOfAValidationIsMessages) {
  const TValidation malformed = ValidateText("<a>\n  <b></a>\n", ValidationSetup());
  EXPECT_FALSE(malformed.ValidXml);
  // ASSERT stops the test when the count is wrong, because the next lines index the list.
  ASSERT_EQ(malformed.Messages.size(), 1u);
  EXPECT_EQ(malformed.Messages[0]->Line(), 2);
  EXPECT_EQ(malformed.Messages[0]->MsgType(), xml::mtError);

  const TValidation foreign = ValidateText("<?xml version=\"1.0\"?><pedido/>", ValidationSetup());
  // ValidXml speaks of well-formedness alone: it is true here although the document is no TISS
  // file. A caller has to test ArquivoTiss for null before using it.
  EXPECT_TRUE(foreign.ValidXml);
  EXPECT_EQ(foreign.ArquivoTiss, nullptr);
  EXPECT_EQ(foreign.VersaoTiss, "");
  EXPECT_THAT(Reasons(foreign.Messages),
              ElementsAre("O elemento raíz <pedido> não é reconhecido como sendo de um tipo de "
                          "arquivo TISS válido."));

  // A schema missing for a known version: the version is known, nothing is bound.
  const TValidation noSchema = ValidateText(HashText(kValidHash), ValidationSetup(FFolder.Path()));
  EXPECT_EQ(noSchema.VersaoTiss, "3.00.00");
  EXPECT_EQ(noSchema.ArquivoTiss, nullptr);
  ASSERT_EQ(noSchema.Messages.size(), 1u);
  EXPECT_EQ(noSchema.Messages[0]->MsgType(), xml::mtError);
  EXPECT_THAT(noSchema.Messages[0]->Reason(), HasSubstr("not found"));
  // A missing schema is a foreseen end with its own message, so the flag for unexpected errors
  // stays off.
  EXPECT_FALSE(noSchema.Unexpected);

  const TValidation valid = ValidateText(HashText(kValidHash), ValidationSetup());
  EXPECT_TRUE(valid.ValidXml);
  EXPECT_NE(valid.ArquivoTiss, nullptr);
  // Checks that pass leave messages too, so an empty list is not the sign of a valid file, and a
  // new check that reports its success changes this count.
  EXPECT_EQ(valid.Messages.size(), 3u);
  for (const auto& message : valid.Messages) EXPECT_EQ(message->MsgType(), xml::mtSuccess);
  // The bound file keeps the tree; the text went once the tree and the schema check had it.
  EXPECT_THROW(valid.ArquivoTiss->Xml()->Xml(), xml::ETextReleased);
  // Nodes stay readable after the text is released; a caller that needs the text later has to keep
  // its own copy.
  EXPECT_NE(valid.ArquivoTiss->Xml()->DocumentNode()->DocumentElement(), nullptr);
}

// Both arguments are parts of the path: "4.01.00" and "odonto" read tiss/4.01.00/odonto.xml under
// the fixtures.
std::string Fixture(const std::string& versao, const std::string& kind) {
  return platform::windows1252::ToUtf8(ReadBytes(kFixtures / "tiss" / versao / (kind + ".xml")));
}

// A document type declaration may declare entities, which the well-formedness and hash checks
// would expand and the schema check would not, each saying another thing of the same file: a
// TISS file has none, and one message refuses it where it stands, before any check runs.
TEST_F(DocumentRoadTest, ADoctypeIsRefusedWithOneMessageAtItsPlace) {
  const std::string sample =
      platform::windows1252::ToUtf8(ReadBytes(kFixtures / "sample" / "lote-odonto-4.01.00.xml"));
  // Points just behind the XML declaration, which the sample must have: without one, npos + 2
  // wraps round to 1 and the DOCTYPE would land inside the first tag.
  const std::size_t declarationEnd = sample.find("?>") + 2;
  std::string text = sample.substr(0, declarationEnd) +
                     "\r\n<!DOCTYPE ans:mensagemTISS [<!ENTITY nm \"O-3405\">]>" +
                     sample.substr(declarationEnd);
  // The entity stands for the very value it replaces, so a reader that expands it would see the
  // content of the untouched sample and find nothing wrong.
  text = Replaced(text, "<ans:numeroGuiaPrestador>O-3405<", "<ans:numeroGuiaPrestador>&nm;<");
  const TValidation validation = ValidateText(text, ValidationSetup(ZEZ_SCHEMA_DIR));
  EXPECT_FALSE(validation.ValidXml);
  ASSERT_EQ(validation.Messages.size(), 1u) << Reasons(validation.Messages).back();
  const xml::IXmlMessagePtr& refusal = validation.Messages[0];
  EXPECT_EQ(refusal->Reason(),
            "O arquivo contém uma declaração de tipo de documento (DOCTYPE), que um arquivo TISS "
            "não tem: ele não é validado.");
  EXPECT_EQ(refusal->MsgType(), xml::mtError);
  // The line break put before the DOCTYPE places it at the start of the second line.
  EXPECT_EQ(refusal->Line(), 2);
  EXPECT_EQ(refusal->LinePos(), 1);
  // The same sample without the DOCTYPE publishes as valid, so the refusal is due to the
  // declaration alone.
  EXPECT_TRUE(Publish(ValidateText(sample, ValidationSetup(ZEZ_SCHEMA_DIR)), {}).Valid);
}

// What the program checks with failing (a TUSS file that is no database, a missing one) is one
// fatal line of its own, not an unexpected error; the file stays bound for the guide grids.
TEST_F(DocumentRoadTest, AFailingTerminologyDatabaseIsOneFatalLineAndTheFileStaysBound) {
  const fs::path damaged = FFolder.Path() / "tuss.db";
  // This file exists but holds no database, while the second case names a path that is never
  // created; each must give its own reason.
  std::ofstream(damaged) << std::string(4096, 'x');
  const struct {
    fs::path Database;
    const char* Reason;
  } cases[] = {
      {damaged, "O arquivo não é um banco de dados"},
      {FFolder.Path() / "nenhum.db", "O arquivo não existe"},
  };
  for (const auto& c : cases) {
    TValidationSetup setup{ZEZ_SCHEMA_DIR, c.Database, "ajuda@exemplo.com"};
    const TValidation validation = ValidateText(Fixture("4.01.00", "consulta"), setup);
    ASSERT_EQ(validation.Messages.size(), 1u);
    EXPECT_EQ(validation.Messages[0]->MsgType(), xml::mtFatal);
    EXPECT_EQ(validation.Messages[0]->Reason(),
              "Não foi possível usar o banco de dados de terminologia TUSS " + c.Database.string() +
                  ": " + c.Reason + ".");
    // These words belong to UnexpectedErrorText, so their absence shows that the failure was not
    // reported as an unexpected error, even with a support address in the setup.
    EXPECT_THAT(validation.Messages[0]->Reason(), testing::Not(HasSubstr("não identificado")));
    EXPECT_FALSE(validation.Unexpected);
    ASSERT_NE(validation.ArquivoTiss, nullptr);
    EXPECT_EQ(validation.VersaoTiss, "4.01.00");
  }
}

// A sample terminology database names itself first in every validation made with it: a warning,
// which the window shows and which leaves the file valid; a complete database adds nothing.
TEST_F(DocumentRoadTest, TheSampleTerminologyAddsOneWarningThatLeavesTheFileValid) {
  const std::string text = HashText(kValidHash);
  // Only the database differs from ValidationSetup(), so any difference in the messages comes from
  // it.
  const TValidation sample = ValidateText(text, {kTestSchemas, ZEZ_TUSS_SAMPLE_DB});
  ASSERT_FALSE(sample.Messages.empty());
  const xml::IXmlMessage& warning = *sample.Messages.front();
  EXPECT_EQ(warning.MsgType(), xml::mtWarning);
  EXPECT_THAT(warning.Reason(),
              testing::StartsWith("A base de terminologia TUSS em uso é uma base de exemplo, com "
                                  "12 termos: "));
  EXPECT_THAT(warning.Reason(),
              testing::EndsWith(validation::TDatabaseTuss::UserDatabaseFileName().string() + "."));
  // No rule is enabled here, and still the warning is neither dropped nor counted as ignored: it
  // stays first in the published list.
  const TPublishedValidation published = Publish(sample, {});
  EXPECT_TRUE(published.Valid);
  EXPECT_EQ(published.Messages.front()->Reason(), warning.Reason());

  const TValidation complete = ValidateText(text, ValidationSetup());
  // The sample database gives exactly one message more than the complete one, so the other checks
  // report as many messages with either.
  EXPECT_EQ(Reasons(complete.Messages).size() + 1, Reasons(sample.Messages).size());
  for (const std::string& reason : Reasons(complete.Messages)) {
    EXPECT_THAT(reason, testing::Not(HasSubstr("base de exemplo")));
  }
}

TEST_F(DocumentRoadTest, ASharedTextIsValidatedAsItsCopyAndStaysWhole) {
  const std::string copy = HashText(kValidHash);
  const auto text = std::make_shared<const std::string>(copy);
  const TValidation shared = ValidateSharedText(text, ValidationSetup());
  // ValidateText releases the text it has bound, but a shared text still belongs to its other
  // holders and must come out unchanged.
  EXPECT_EQ(*text, copy);
  EXPECT_TRUE(shared.ValidXml);
  EXPECT_EQ(Reasons(shared.Messages), Reasons(ValidateText(copy, ValidationSetup()).Messages));
}

// Without an address the whole clause "através do email ..." goes, while the full stop and the
// line with the detail stay.
TEST(UnexpectedErrorTextTest, NamesTheSupportAddressOnlyWhenThereIsOne) {
  EXPECT_EQ(
      UnexpectedErrorText("ajuda@exemplo.com", "falhou"),
      "Ocorreu um erro não identificado. Favor entrar em contato relatando o ocorrido através "
      "do email ajuda@exemplo.com.\r\nDetalhe do erro: falhou");
  EXPECT_EQ(UnexpectedErrorText("", "falhou"),
            "Ocorreu um erro não identificado. Favor entrar em contato relatando o ocorrido.\r\n"
            "Detalhe do erro: falhou");
}

// Each call makes a rule object of its own, so two messages of "desligada" share only the name.
// Publish therefore has to match rules by name, not by object.
xml::IXmlMessagePtr RuleMessage(const std::string& rule, bool required, xml::TMessageType type,
                                const std::string& reason) {
  return validation::TValidationMessage::Create(
      std::make_shared<vexa::test::TTestRule>(rule, required), type, reason, "", 1, 1, 0);
}

TEST_F(DocumentRoadTest, PublishingKeepsEnabledAndRequiredRulesAndCountsTheRest) {
  TValidation validation;
  validation.ValidXml = true;
  // With only "ligada" enabled, its warning is kept and its success is neither shown nor counted.
  // The three messages of "desligada" become the count of 3, and its error does not make the file
  // invalid. "obrigatoria" is kept without being enabled, because it is required.
  validation.Messages = {
      RuleMessage("ligada", false, xml::mtWarning, "aviso ligado"),
      RuleMessage("ligada", false, xml::mtSuccess, "sucesso ligado"),
      RuleMessage("desligada", false, xml::mtWarning, "aviso desligado 1"),
      RuleMessage("desligada", false, xml::mtError, "erro desligado"),
      RuleMessage("desligada", false, xml::mtSuccess, "sucesso desligado"),
      RuleMessage("obrigatoria", true, xml::mtInformation, "informação obrigatória"),
  };
  const TPublishedValidation published = Publish(validation, {"ligada"});
  EXPECT_TRUE(published.Valid);
  EXPECT_THAT(Reasons(published.Messages),
              ElementsAre("aviso ligado", "informação obrigatória",
                          "3 mensagens foram ignoradas.\r\nAs mensagens de validações "
                          "desativadas não estão sendo exibidas.",
                          "Arquivo válido!\r\nNenhum erro foi encontrado no arquivo."));
  // The third published message is the count of ignored ones. It belongs to no rule, so asking it
  // for one throws, and code that walks published messages must expect that.
  const auto ignored =
      std::dynamic_pointer_cast<validation::IValidationMessage>(published.Messages[2]);
  ASSERT_NE(ignored, nullptr);
  EXPECT_THROW(ignored->Validation(), validation::EValidationNotDefinedInMessageException);

  validation.Messages = {RuleMessage("desligada", false, xml::mtWarning, "um"),
                         RuleMessage("obrigatoria", true, xml::mtError, "erro obrigatório")};
  // An error of a required rule makes the file invalid although nothing is enabled. The list then
  // holds neither the count of ignored messages nor the closing line about a valid file.
  const TPublishedValidation invalid = Publish(validation, {});
  EXPECT_FALSE(invalid.Valid);
  EXPECT_THAT(Reasons(invalid.Messages), ElementsAre("erro obrigatório"));

  validation.Messages = {RuleMessage("desligada", false, xml::mtWarning, "um")};
  EXPECT_THAT(Reasons(Publish(validation, {}).Messages),
              ElementsAre("1 mensagem foi ignorada.\r\nAs mensagens de validações desativadas "
                          "não estão sendo exibidas.",
                          "Arquivo válido!\r\nNenhum erro foi encontrado no arquivo."));
}

TEST_F(DocumentRoadTest, AFixGivesTheNewTextAndMakesTheValidationStale) {
  TValidation wrongHash =
      ValidateText(HashText("00000000000000000000000000000000"), ValidationSetup());
  xml::ISolverPtr fix;
  // Takes the first solver of an error message; if several errors offered one, the last of them
  // would win.
  for (const auto& message : wrongHash.Messages) {
    if (message->MsgType() == xml::mtError && !message->Solvers().empty()) {
      fix = message->Solvers().front();
    }
  }
  ASSERT_NE(fix, nullptr);
  TValidation other = ValidateText(HashText(kValidHash), ValidationSetup());
  // A fix works only on the validation whose message offered it; another validation of nearly the
  // same text is refused.
  EXPECT_THROW(ApplyFix(other, *fix), std::invalid_argument);

  const std::string fixed = ApplyFix(wrongHash, *fix);
  EXPECT_TRUE(wrongHash.Stale);
  // The validation still describes the old text, so a second fix needs a new validation of the
  // text that the first one returned.
  EXPECT_THROW(ApplyFix(wrongHash, *fix), EStaleValidation);
  EXPECT_TRUE(Publish(ValidateText(fixed, ValidationSetup()), {}).Valid);
}

TEST_F(DocumentRoadTest, ConversionOffersTheChainsVersionsAndFillsTheRegime) {
  const TConversionTargets targets = ConversionTargets(Fixture("4.01.00", "odonto"));
  EXPECT_EQ(targets.Versao, "4.01.00");
  EXPECT_EQ(targets.TipoTransacao, tmEnvioLoteGuias);
  EXPECT_TRUE(targets.Next.empty());
  // The nearest version comes first. The list ends at 4.00.00 because a conversion down to 3.05.00
  // would leave the span, which ConvertText refuses below.
  EXPECT_THAT(targets.Previous, ElementsAre("4.00.01", "4.00.00"));

  const std::string consulta = Fixture("3.04.00", "consulta");
  // The regime is asked for when a consultation goes from 3.04.00 to 4.00.00, but not when it
  // stops at 3.05.00, and not for a dental document even on the way to 4.01.00.
  EXPECT_TRUE(AsksRegimeAtendimento(consulta, "4.00.00"));
  EXPECT_FALSE(AsksRegimeAtendimento(consulta, "3.05.00"));
  EXPECT_FALSE(AsksRegimeAtendimento(Fixture("3.04.00", "odonto"), "4.01.00"));

  const fs::path schemas(ZEZ_SCHEMA_DIR);
  // Without a regime the conversion still succeeds, and the gap shows only as one schema error on
  // that element. The same conversion with "01" has none.
  const std::string empty = ConvertText(consulta, "4.00.00");
  const auto errors = SchemaErrors(empty, schemas);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0]->Reason(), HasSubstr("regimeAtendimento"));
  EXPECT_GT(errors[0]->Line(), 0);
  EXPECT_THAT(SchemaErrors(ConvertText(consulta, "4.00.00", "01"), schemas), testing::IsEmpty());

  // Only the guides without a regime take the one given.
  const std::string spsadt = Fixture("4.00.00", "spsadt");
  // The first text already carries 02 and keeps it, although 03 is given; the second has that
  // value emptied and takes the 03.
  const std::pair<std::string, const char*> regimes[] = {
      {spsadt, "02"},
      {Replaced(spsadt, "<ans:regimeAtendimento>02<", "<ans:regimeAtendimento><"), "03"}};
  for (const auto& [text, regime] : regimes) {
    EXPECT_THAT(ConvertText(text, "4.01.00", "03"),
                HasSubstr(std::string("<ans:regimeAtendimento>") + regime + "<"));
  }

  // Down inside a span; across spans the chain refuses.
  EXPECT_THAT(SchemaErrors(ConvertText(Fixture("4.01.00", "odonto"), "4.00.00"), schemas),
              testing::IsEmpty());
  EXPECT_THROW(ConvertText(Fixture("4.00.00", "spsadt"), "3.05.00"),
               conversion::EConversionNotSupported);
}

// Every road from a text to its tree refuses a document type declaration with the
// validation's own reason, before the entities it declares are expanded: the conversion's
// steps (the window's as the tool's) and the binding of the reports.
TEST_F(DocumentRoadTest, EveryReaderRefusesADoctypeBeforeParsing) {
  const std::string text = platform::windows1252::ToUtf8(
      ReadBytes(kFixtures / "tiss" / "doctype" / "lote-odonto-entidade.xml"));
  // The calls are wrapped as functions so that one loop holds them all to the same exception,
  // reason and position. They refer to the text above, which outlives them.
  const std::function<void()> readers[] = {
      [&] { ConversionTargets(text); },
      [&] { AsksRegimeAtendimento(text, "4.00.00"); },
      [&] { ConvertText(text, "4.00.00"); },
      [&] { BindText(text); },
  };
  for (const auto& read : readers) {
    try {
      read();
      // Reached only when a reader returns without throwing. An exception of another type passes
      // the catch below and fails the test by itself.
      ADD_FAILURE() << "read";
    } catch (const EDoctypeRefused& e) {
      EXPECT_EQ(e.what(), Reasons(ValidateText(text, ValidationSetup()).Messages).front());
      EXPECT_EQ(e.Message()->Line(), 2);
      EXPECT_EQ(e.Message()->LinePos(), 1);
    }
  }
}

}  // namespace
}  // namespace vexa::tiss::document

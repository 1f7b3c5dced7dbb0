/*
 * Runs the schema rule on bound TISS files and compares its messages with fixed texts and with the
 * line numbers that xmllint reports for the same file. CheckSchema creates the rule for one
 * schema, visits the message and hands back the results. The batch with known errors is used as
 * stored, squeezed onto one line and turned into another kind of transaction, to show which parts
 * of a message depend on layout and which on the transaction. A valid file covers the single
 * success message.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ValidationFixtures.h"
#include "support/Patterns.h"
#include "support/TempFolder.h"
#include "tiss/model/TissExceptions.h"
#include "tiss/validation/Schema.h"

namespace vexa::tiss::validation {
namespace {

// Holds the three errors of kExpectedErrors. Some tests also state its line numbers, so a line
// added near its top changes their expected texts.
const std::filesystem::path kLoteErros = test::kValidationFixtures / "lote_erros_schema.xml";

TValidationMessages CheckSchema(const binding::IArquivoTissPtr& arquivoTiss,
                                const std::string& schema) {
  const auto rule = TValidation::New<TMensagemTissXmlSchemaValidation>(schema);
  rule->Visit(test::AsMensagem(arquivoTiss));
  return rule->ValidationMessages();
}

// The lines at which xmllint's streaming validator reports the errors of a file.
std::vector<int> XmllintLines(const std::filesystem::path& file, const std::string& schema) {
  // popen reads standard output alone, while xmllint writes its errors to standard error; 2>&1
  // joins the two.
  const std::string command =
      "xmllint --noout --stream --schema '" + schema + "' '" + file.string() + "' 2>&1";
  // The deleter closes the pipe on every return, and unique_ptr does not call it for a null
  // pointer.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<int> lines;
  // An empty list fails the size check of the caller, so a command that could not run is not taken
  // for a file without errors.
  if (!pipe) return lines;
  const vexa::test::TPattern error(":([0-9]+): Schemas validity error");
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe.get())) {
    const auto found = error.Captures(buffer);
    // The first capture is the line number: ":18: Schemas validity error" adds 18. Other output,
    // such as the closing summary, does not match and is passed over.
    if (!found.empty()) lines.push_back(std::stoi(found.front()));
  }
  return lines;
}

// The same document on one line: the blanks between tags go.
std::string OneLine(const std::string& bytes) {
  return vexa::test::TPattern(">\\s+<").ReplacedIn(bytes, "><");
}

struct TExpectedError {
  std::string NumeroGuia;
  std::string Reason;
};

// In document order, as the rule and xmllint both report them. The header error lies outside the
// guides, so its number is empty.
const std::vector<TExpectedError> kExpectedErrors = {
    {"",
     "Elemento 'versaoPadrao': O valor '3.00.00' não está entre os valores permitidos "
     "{'3.00.01'}."},
    {"C-0002",
     "Elemento 'tipoConsulta': O valor '7' não está entre os valores permitidos {'1', '2', '3', "
     "'4'}."},
    {"C-0002",
     "Elemento 'valorProcedimento': O valor 'abc' não é válido para o tipo 'st_decimal8-2'."},
};

// One error in the header, two in the second guide; the same on an indented and on a one-line
// copy of the file.
TEST(SchemaValidationTest, ErrorsOfAGuideBatchNameTheirGuideAndLine) {
  vexa::test::TempFolder folder;
  const std::string indented = test::ReadBytes(kLoteErros);
  for (const bool oneLine : {false, true}) {
    SCOPED_TRACE(oneLine ? "one line" : "indented");
    const std::filesystem::path file = folder.Path() / (oneLine ? "uma_linha.xml" : "lote.xml");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the rule and xmllint open the file. Binary mode keeps the encoding and line ends as they
    // are.
    std::ofstream(file, std::ios::binary) << (oneLine ? OneLine(indented) : indented);

    const TValidationMessages messages = CheckSchema(test::BindFixture(file), test::kSchema3_00_01);
    const std::vector<int> xmllintLines = XmllintLines(file, test::kSchema3_00_01);
    ASSERT_EQ(messages.Count(), kExpectedErrors.size());
    ASSERT_EQ(xmllintLines.size(), kExpectedErrors.size());
    for (std::size_t i = 0; i < messages.Count(); ++i) {
      SCOPED_TRACE(i);
      // A cast to a reference throws when the message is of another class, which fails the test;
      // the header error must be of this class too, with an empty number.
      const auto& message = dynamic_cast<const TLoteGuiasValidationMessage&>(*messages[i]);
      EXPECT_EQ(message.MsgType(), xml::mtError);
      EXPECT_EQ(message.NumeroGuia(), kExpectedErrors[i].NumeroGuia);
      EXPECT_EQ(message.Reason(), kExpectedErrors[i].Reason);
      EXPECT_EQ(message.Line(), xmllintLines[i]);
      EXPECT_GT(message.LinePos(), 0);
      EXPECT_EQ(message.Validation()->Name(), "tiss.mensagem.schema");
    }
  }
}

TEST(SchemaValidationTest, ErrorOfAnIndentedFileCarriesItsSourceLineAndText) {
  const TValidationMessages messages =
      CheckSchema(test::BindFixture(kLoteErros), test::kSchema3_00_01);
  ASSERT_FALSE(messages.Count() == 0);
  EXPECT_EQ(messages[0]->SrcText(), "<ans:versaoPadrao>3.00.00</ans:versaoPadrao>");
  // The guide part is left out of the text when the number is empty, as in the first message, and
  // follows the line in the second.
  EXPECT_EQ(messages[0]->Msg(), "[Linha: 18] " + kExpectedErrors[0].Reason);
  EXPECT_EQ(messages[1]->Msg(), "[Linha: 87] [Guia: C-0002] " + kExpectedErrors[1].Reason);
}

// Outside a guide batch the same errors name no guide.
TEST(SchemaValidationTest, OtherTransactionsCarryNoGuideNumber) {
  // The angle brackets tie the replacement to the whole content of an element. The errors
  // themselves stay, so the kind of transaction is the one thing that differs.
  const std::string text = test::Replaced(test::ReadBytes(kLoteErros), ">ENVIO_LOTE_GUIAS<",
                                          ">SOLICITACAO_PROCEDIMENTOS<");
  const TValidationMessages messages = CheckSchema(test::BindBytes(text), test::kSchema3_00_01);
  ASSERT_EQ(messages.Count(), kExpectedErrors.size());
  for (const auto& message : messages) {
    EXPECT_EQ(dynamic_cast<const TLoteGuiasValidationMessage*>(message.get()), nullptr);
    EXPECT_EQ(message->Msg().find("[Guia"), std::string::npos);
  }
}

TEST(SchemaValidationTest, ValidFileGetsOneSuccessMessage) {
  const TValidationMessages messages =
      CheckSchema(test::BindFixture(test::kFixtures / "tiss" / "3.00.00" / "consulta.xml"),
                  test::kAnyMessageSchema);
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages[0]->MsgType(), xml::mtSuccess);
  EXPECT_EQ(messages[0]->Reason(),
            "O XML está de acordo com o schema XSD da versão 3.00.00 do componente de "
            "comunicação.");
  // A success is about the whole file, so it has neither a line nor a source text.
  EXPECT_EQ(messages[0]->Line(), 0);
  EXPECT_EQ(messages[0]->SrcText(), "");
}

}  // namespace
}  // namespace vexa::tiss::validation

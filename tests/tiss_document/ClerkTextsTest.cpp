// What a clerk reads of the XML parser and of the ANS schema check: Portuguese, with the element
// names, values and positions of the original message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Windows1252.h"
#include "tiss/document/DocumentValidation.h"

namespace vexa::tiss::document {
namespace {

namespace fs = std::filesystem;

// The fixture's bytes are decoded as Windows-1252 and handed on as UTF-8, the form in which the
// cases search and compare. The file has to stay in the single-byte encoding: saved as UTF-8, each
// accented letter would come out of this call as two characters.
std::string Consulta() {
  return platform::windows1252::ToUtf8(
      platform::ReadRegularFile(fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "4.01.00" / "consulta.xml"));
}

// Changes the first occurrence alone. A pattern the fixture doesn't hold marks the test failed and
// prints the pattern, but the text still comes back unchanged and the run goes on; ADD_FAILURE is
// used because gtest's fatal assertions can't return from a function with a value.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) ADD_FAILURE() << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The reasons of the errors and fatal messages.
std::vector<std::string> ErrorsOf(const std::string& text) {
  // Just the two paths are set; the text is already decoded, so the setup's other members keep
  // their defaults.
  const TValidation validation = ValidateText(text, {ZEZ_SCHEMA_DIR, ZEZ_TUSS_DB});
  std::vector<std::string> reasons;
  for (const auto& message : validation.Messages) {
    // Messages of other types are dropped, so an expected text that arrived under another type
    // would fail its case.
    if (message->MsgType() == xml::mtError || message->MsgType() == xml::mtFatal) {
      reasons.push_back(message->Reason());
    }
  }
  return reasons;
}

TEST(ClerkTextsTest, ParserAndSchemaMessagesReadInPortuguese) {
  // Read once; each fixture case alters its own copy, so no change carries over to the next case.
  const std::string consulta = Consulta();
  // Text owns its string because most rows are built at run time, while Expected points to a
  // literal and must equal the whole reason, not a part of it.
  struct TCase {
    std::string Text;
    const char* Expected;
  };
  // Each row breaks one thing. With numeroCarteira removed, the message names atendimentoRN, the
  // element met in its place. The UF row writes "3\r\n5" but expects '3\n5', since an XML parser
  // turns CR LF into LF before the schema check sees the value.
  const TCase cases[] = {
      // The parser, naming what it has read.
      {"<a>\n  <b>\n</a>", "A marca de fechamento </a> não corresponde ao elemento aberto <b>."},
      {Replaced(consulta, "<ans:CBOS>225125</ans:CBOS>", "<ans:CBOS>225125</ans:CBOX>"),
       "A marca de fechamento </ans:CBOX> não corresponde ao elemento aberto <ans:CBOS>."},
      {"<a><b", "Uma marca ou um valor não foi fechado."},
      {"<a>&</a>", "O XML está mal formado: há um caractere ou uma marca inválida."},
      {"<a/><b/>", "Há conteúdo depois do fim do elemento raiz."},
      {"<a>", "O documento termina antes de fechar o elemento <a>."},
      {"  \r\n", "O documento não tem nenhum elemento."},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n",
       "O documento não tem nenhum elemento."},
      {"<a x='1' x='2'/>", "O atributo 'x' está repetido na mesma marca."},
      {"<a>&nada;</a>", "A entidade '&nada;' não está definida."},
      // The schema check.
      {Replaced(consulta, "<ans:tipoConsulta>1</ans:tipoConsulta>",
                "<ans:tipoConsulta>7</ans:tipoConsulta>"),
       "Elemento 'tipoConsulta': O valor '7' não está entre os valores permitidos {'1', '2', "
       "'3', '4'}."},
      {Replaced(consulta, "<ans:valorProcedimento>120.50</ans:valorProcedimento>",
                "<ans:valorProcedimento>abc</ans:valorProcedimento>"),
       "Elemento 'valorProcedimento': O valor 'abc' não é válido para o tipo 'st_decimal8-2'."},
      {Replaced(consulta, "<ans:numeroGuiaPrestador>C-3401</ans:numeroGuiaPrestador>",
                "<ans:numeroGuiaPrestador>C-34010000000000000000000</ans:numeroGuiaPrestador>"),
       "Elemento 'numeroGuiaPrestador': O valor tem 25 caracteres; o máximo permitido é 20."},
      {Replaced(consulta, "<ans:numeroCarteira>000111222</ans:numeroCarteira>", ""),
       "Elemento 'atendimentoRN': Este elemento não era esperado aqui. Era esperado: ( "
       "numeroCarteira )."},
      {Replaced(consulta, "<ans:CNES>1234567</ans:CNES>", "<ans:CNES></ans:CNES>"),
       "Elemento 'CNES': O valor tem 0 caracteres; o mínimo exigido é 1."},
      // Values with a line break, an element inside a value, a prefix never declared.
      {Replaced(consulta, "<ans:dataAtendimento>2019-06-05<", "<ans:dataAtendimento>2024-03-\n04<"),
       "Elemento 'dataAtendimento': O valor '2024-03-\n04' não é válido para o tipo 'st_data'."},
      {Replaced(consulta, "<ans:UF>35<", "<ans:UF>3\r\n5<"),
       "Elemento 'UF': O valor '3\n5' não está entre os valores permitidos {'11', '12', '13', "
       "'14', '15', '16', '17', '21', '22', '23', '24', '25', '26', '27', '28', '29', '31', "
       "'32', '33', '35', '41', '42', '43', '50', '51', '52', '53', '98'}."},
      {Replaced(consulta, "<ans:cnpjContratado>11222333000181<",
                "<ans:cnpjContratado>1122233\n3000181<"),
       "Elemento 'cnpjContratado': O valor '1122233\n3000181' não está no formato exigido "
       "(padrão '[0-9]{14}')."},
      {Replaced(consulta, "<ans:valorProcedimento>120.50<", "<ans:valorProcedimento>12\n0.50<"),
       "Elemento 'valorProcedimento': O valor '12\n0.50' não é válido para o tipo "
       "'st_decimal8-2'."},
      {Replaced(consulta, "<ans:CNES>1234567</ans:CNES>",
                "<ans:CNES><ans:x>2078562</ans:x></ans:CNES>"),
       "Elemento 'CNES': Este elemento não pode conter outros elementos, só um valor."},
      {Replaced(consulta, "<ans:CNES>1234567</ans:CNES>", "<foo:CNES>1234567</foo:CNES>"),
       "O prefixo de namespace 'foo' do elemento 'CNES' não foi declarado."},
  };
  for (const TCase& c : cases) {
    const std::vector<std::string> reasons = ErrorsOf(c.Text);
    // The expected reason has to be among those found, not the only one, since one broken value
    // may bring further errors. Fixture cases begin alike in their first 40 characters, so the
    // printed reasons help tell which one failed.
    EXPECT_NE(std::find(reasons.begin(), reasons.end(), c.Expected), reasons.end())
        << c.Text.substr(0, 40) << "\n"
        << testing::PrintToString(reasons);
  }
}

}  // namespace
}  // namespace vexa::tiss::document

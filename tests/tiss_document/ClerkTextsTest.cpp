// What a clerk reads of the XML parser and of the ANS schema check: Portuguese, with the element
// names, values and positions of the original message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Files.h"
#include "platform/Windows1252.h"
#include "tiss/document/DocumentValidation.h"

namespace vexa::tiss::document {
namespace {

namespace fs = std::filesystem;

std::string Consulta() {
  return platform::windows1252::ToUtf8(
      platform::ReadRegularFile(fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "4.01.00" / "consulta.xml"));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) ADD_FAILURE() << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The first message that is not a rule's success or the closing note.
std::string FirstErrorOf(const std::string& text) {
  const TValidation validation = ValidateText(text, {ZEZ_SCHEMA_DIR, ZEZ_TUSS_DB});
  for (const auto& message : validation.Messages) {
    if (message->MsgType() == xml::mtError || message->MsgType() == xml::mtFatal) {
      return message->Reason();
    }
  }
  return "no error";
}

TEST(ClerkTextsTest, ParserAndSchemaMessagesReadInPortuguese) {
  const std::string consulta = Consulta();
  struct TCase {
    std::string Text;
    const char* Expected;
  };
  const TCase cases[] = {
      // The parser.
      {"<a>\n  <b>\n</a>", "marca de fechamento diferente da marca aberta"},
      {"<a><b", "marca ou valor não fechado"},
      {"<a>&</a>", "XML mal formado (caractere ou marca inválida)"},
      {"<a/><b/>", "conteúdo depois do fim do documento"},
      {"<a>", "nenhum elemento encontrado (o documento termina antes de fechar suas marcas)"},
      {"<a x='1' x='2'/>", "atributo repetido"},
      {"<a>&nada;</a>", "entidade não definida"},
      // The schema check.
      {Replaced(consulta, "<ans:tipoConsulta>1</ans:tipoConsulta>",
                "<ans:tipoConsulta>7</ans:tipoConsulta>"),
       "Elemento 'tipoConsulta': O valor '7' não está entre os valores permitidos {'1', '2', "
       "'3', '4'}."},
      {Replaced(consulta, "<ans:valorProcedimento>120.50</ans:valorProcedimento>",
                "<ans:valorProcedimento>abc</ans:valorProcedimento>"),
       "Elemento 'valorProcedimento': 'abc' não é um valor válido do tipo 'st_decimal8-2'."},
      {Replaced(consulta, "<ans:numeroGuiaPrestador>C-3401</ans:numeroGuiaPrestador>",
                "<ans:numeroGuiaPrestador>C-34010000000000000000000</ans:numeroGuiaPrestador>"),
       "Elemento 'numeroGuiaPrestador': O valor tem 25 caracteres; o máximo permitido é 20."},
      {Replaced(consulta, "<ans:numeroCarteira>000111222</ans:numeroCarteira>", ""),
       "Elemento 'atendimentoRN': Este elemento não era esperado aqui. Era esperado: ( "
       "numeroCarteira )."},
      {Replaced(consulta, "<ans:CNES>1234567</ans:CNES>", "<ans:CNES></ans:CNES>"),
       "Elemento 'CNES': O valor tem 0 caracteres; o mínimo exigido é 1."},
  };
  for (const TCase& c : cases) EXPECT_EQ(FirstErrorOf(c.Text), c.Expected) << c.Text.substr(0, 40);
}

}  // namespace
}  // namespace vexa::tiss::document

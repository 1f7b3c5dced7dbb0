// Every wording of the parser's and the schema check's reasons, met through the real libraries:
// a row that a library's text or code no longer matches leaves its case in English and fails.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "xml/XmlBuilder.h"
#include "xml/XmlErrorText.h"
#include "xml/XmlSchema.h"

namespace vexa::xml {
namespace {

// Small faulty documents are run through the real parser and schema check, and the Portuguese
// reason worded for each error is compared with an exact sentence. Cases lists the documents,
// ErrorsOf turns one into errors, XmlErrorText words an error and XmlReasonRowOf tells which table
// row it came from. The first test also collects the rows met, so that a row without a case fails
// as surely as a case without its row. The other two tests need no documents: one checks the form
// of the table's sentences, the other what happens when no row applies.
const std::filesystem::path kFixtures(ZEZ_FIXTURES_DIR);

// Who reads the text of a case.
enum class TReader { Parser, Schema };

// A text may give several reasons at once, and a case asks for just one of them. To check a second
// reason, repeat the text in another case: the uf value with a line break is listed once for its
// permitted values and once for its length.
struct TReasonCase {
  TReader Reader;
  std::string Text;
  // One of the reasons the text gets.
  std::string Expected;
};

// The schema check can return several errors for a text, while the parser path returns a list of
// exactly one, so the caller handles both alike by searching the list.
std::vector<TXmlTextError> ErrorsOf(const TReasonCase& reasonCase) {
  if (reasonCase.Reader == TReader::Schema) {
    return TXmlSchema::FromFile(kFixtures / "xml/schemas/razoes.xsd")->Validate(reasonCase.Text);
  }
  TXmlTextError error;
  // This is an EXPECT because the ASSERT macros return without a value and so cannot be used in a
  // function that returns one. If the text parses after all, the failure is recorded here and the
  // function goes on to return the error as it stands.
  EXPECT_EQ(TXmlMappingBuilder().TryGetXml(reasonCase.Text, error), nullptr) << reasonCase.Text;
  return {error};
}

// A document of the test schema with body inside its root.
std::string Razoes(const std::string& body, const std::string& declarations = "") {
  // The declarations go straight after the namespace's closing quote, so they must start with a
  // space, as kXsi does. Elements in the body that have no prefix take the root's default
  // namespace, which is why the expected reasons name them as {urn:zez:razoes}x and not x.
  return "<r xmlns=\"urn:zez:razoes\"" + declarations + ">" + body + "</r>";
}

const std::string kXsi = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

// Each case stands on its own, so their order is free. What matters is that together they meet
// every row of the table: a new row needs a new case here, and a case may go only if another one
// meets its row.
std::vector<TReasonCase> Cases() {
  // Past the schema check's parser's limit, and past the tree builder's.
  std::string nested;
  // With the root that Razoes puts around them, these make 301 levels, past the 256 that the
  // expected reason names.
  for (int i = 0; i < 300; ++i) nested += "<grupo>";
  // The elements are closed again so that the tags balance and the depth is what the parser has to
  // refuse.
  for (int i = 0; i < 300; ++i) nested += "</grupo>";
  std::string tooDeep;
  // The loop runs up to and including the limit, so it opens one element too many: 10001 for the
  // limit of 10000. They are never closed, yet the reason expected is the depth, not the unclosed
  // element. The loop follows the constant, but the expected sentence spells 10000 out and must be
  // changed along with it.
  for (int i = 0; i <= TXmlMappingBuilder::kMaxDepth; ++i) tooDeep += "<a>";
  // The values are chosen to break a particular limit. For example, 1.234 has four digits, which
  // the limit of 4 allows, but three decimal places where 2 are allowed, while 12345 has five
  // digits and no decimals. XML parsers turn a carriage return and line feed into one line feed,
  // so the uf value written as 3, CR, LF, 5 is quoted with a single line break and counted as 3
  // characters.
  return {
      {TReader::Schema, Razoes("<escolha><z/></escolha>"),
       "Elemento '{urn:zez:razoes}z': Este elemento não era esperado aqui. Era esperado um "
       "destes: ( {urn:zez:razoes}x, {urn:zez:razoes}y )."},
      {TReader::Schema, Razoes("<grupo><b/></grupo>"),
       "Elemento '{urn:zez:razoes}b': Este elemento não era esperado aqui. Era esperado: ( "
       "{urn:zez:razoes}a )."},
      {TReader::Schema, Razoes("<grupo><a/><b/><c/></grupo>"),
       "Elemento '{urn:zez:razoes}c': Este elemento não era esperado aqui."},
      {TReader::Schema, Razoes("<escolha/>"),
       "Elemento '{urn:zez:razoes}escolha': Falta um elemento filho. Era esperado um destes: ( "
       "{urn:zez:razoes}x, {urn:zez:razoes}y )."},
      {TReader::Schema, Razoes("<grupo/>"),
       "Elemento '{urn:zez:razoes}grupo': Falta um elemento filho. Era esperado: ( "
       "{urn:zez:razoes}a )."},
      {TReader::Schema, "<q xmlns=\"urn:zez:razoes\"/>",
       "Elemento '{urn:zez:razoes}q': O elemento raiz do arquivo não é o que o schema define."},
      {TReader::Schema, Razoes("abc"),
       "Elemento '{urn:zez:razoes}r': Este elemento não pode conter texto, só outros elementos."},
      {TReader::Schema, Razoes("<texto><x>1</x></texto>"),
       "Elemento '{urn:zez:razoes}texto': Este elemento não pode conter outros elementos, só um "
       "valor."},
      {TReader::Schema, Razoes("<assinatura Algorithm='a'><x/></assinatura>"),
       "Elemento '{urn:zez:razoes}assinatura': Este elemento não pode conter outros elementos, "
       "só um valor."},
      // A value with a line break, as a text field's is.
      {TReader::Schema, Razoes("<data>2024-03-\n04</data>"),
       "Elemento '{urn:zez:razoes}data': O valor '2024-03-\n04' não é válido para o tipo "
       "'{urn:zez:razoes}st_data'."},
      {TReader::Schema, Razoes("<desconto>1\n2</desconto>"),
       "Elemento '{urn:zez:razoes}desconto': O valor '1\n2' não é válido para este elemento."},
      {TReader::Schema, Razoes("<uf>3\r\n5</uf>"),
       "Elemento '{urn:zez:razoes}uf': O valor '3\n5' não está entre os valores permitidos "
       "{'35', '41'}."},
      {TReader::Schema, Razoes("<texto>abcde</texto>"),
       "Elemento '{urn:zez:razoes}texto': O valor tem 5 caracteres; o máximo permitido é 4."},
      {TReader::Schema, Razoes("<texto></texto>"),
       "Elemento '{urn:zez:razoes}texto': O valor tem 0 caracteres; o mínimo exigido é 1."},
      {TReader::Schema, Razoes("<uf>3\r\n5</uf>"),
       "Elemento '{urn:zez:razoes}uf': O valor tem 3 caracteres; devem ser exatamente 2."},
      {TReader::Schema, Razoes("<numero>12\n4</numero>"),
       "Elemento '{urn:zez:razoes}numero': O valor '12\n4' não está no formato exigido (padrão "
       "'[0-9]{4}')."},
      {TReader::Schema, Razoes("<valor>12345</valor>"),
       "Elemento '{urn:zez:razoes}valor': O valor '12345' tem mais dígitos que os 4 permitidos."},
      {TReader::Schema, Razoes("<valor>1.234</valor>"),
       "Elemento '{urn:zez:razoes}valor': O valor '1.234' tem mais casas decimais que as 2 "
       "permitidas."},
      {TReader::Schema, Razoes("<data>1849-12-31</data>"),
       "Elemento '{urn:zez:razoes}data': O valor '1849-12-31' é menor que o mínimo permitido "
       "('1850-01-01')."},
      {TReader::Schema, Razoes("<texto a='1'>x</texto>"),
       "Elemento '{urn:zez:razoes}texto', atributo 'a': O atributo 'a' não é permitido."},
      {TReader::Schema, "<r xmlns=\"urn:zez:razoes\" a='1'/>",
       "Elemento '{urn:zez:razoes}r', atributo 'a': O atributo 'a' não é permitido."},
      {TReader::Schema, Razoes("<assinatura>x</assinatura>"),
       "Elemento '{urn:zez:razoes}assinatura': Falta o atributo obrigatório 'Algorithm'."},
      {TReader::Schema, Razoes("<texto xsi:nil='true'>x</texto>", kXsi),
       "Elemento '{urn:zez:razoes}texto': Este elemento não pode ser declarado nulo (xsi:nil)."},
      {TReader::Schema, Razoes("<nulo xsi:nil='true'>x</nulo>", kXsi),
       "Elemento '{urn:zez:razoes}nulo': Este elemento está declarado nulo (xsi:nil): não pode "
       "ter conteúdo."},
      {TReader::Schema, Razoes("<nulo xsi:nil='true'><a/></nulo>", kXsi),
       "Elemento '{urn:zez:razoes}nulo': Este elemento está declarado nulo (xsi:nil): não pode "
       "ter conteúdo."},
      {TReader::Schema, Razoes("<texto xsi:type='nada'>x</texto>", kXsi),
       "Elemento '{urn:zez:razoes}texto', atributo "
       "'{http://www.w3.org/2001/XMLSchema-instance}type': O tipo '{urn:zez:razoes}nada' "
       "indicado em xsi:type não existe no schema."},
      {TReader::Schema,
       Razoes("<texto xsi:type='xs:int'>1</texto>",
              kXsi + " xmlns:xs=\"http://www.w3.org/2001/XMLSchema\""),
       "Elemento '{urn:zez:razoes}texto', atributo "
       "'{http://www.w3.org/2001/XMLSchema-instance}type': O tipo "
       "'{http://www.w3.org/2001/XMLSchema}int' indicado em xsi:type não pode tomar o lugar do "
       "tipo deste elemento."},
      {TReader::Schema, Razoes("<texto xsi:type='p:int'>1</texto>", kXsi),
       "Elemento '{urn:zez:razoes}texto', atributo "
       "'{http://www.w3.org/2001/XMLSchema-instance}type': O nome 'p:int' usa um prefixo de "
       "namespace que não foi declarado."},
      {TReader::Schema, Razoes("<foo:texto>1</foo:texto>"),
       "O prefixo de namespace 'foo' do elemento 'texto' não foi declarado."},
      {TReader::Schema, Razoes("<texto foo:a='1'>1</texto>"),
       "O prefixo de namespace 'foo' do atributo 'a' do elemento 'texto' não foi declarado."},
      {TReader::Schema, Razoes("<texto xmlns:p=''>1</texto>"),
       "O prefixo de namespace 'p' está declarado com um namespace vazio."},
      {TReader::Schema, Razoes("<texto xmlns:xml='urn:y'>1</texto>"),
       "O prefixo xml está declarado com outro namespace que o seu."},
      {TReader::Schema, Razoes("<texto xmlns='http://www.w3.org/XML/1998/namespace'>1</texto>"),
       "O namespace do prefixo xml não pode ser o namespace padrão."},
      {TReader::Schema, Razoes("<texto xmlns:p='http://www.w3.org/XML/1998/namespace'>1</texto>"),
       "O namespace do prefixo xml está declarado com outro prefixo."},
      {TReader::Schema, Razoes("<texto xmlns:xmlns='urn:y'>1</texto>"),
       "O prefixo xmlns não pode ser declarado."},
      {TReader::Schema, Razoes("<texto xmlns:p='http://www.w3.org/2000/xmlns/'>1</texto>"),
       "O namespace do prefixo xmlns não pode ser declarado com outro prefixo."},
      {TReader::Schema, Razoes("<a:b:texto>1</a:b:texto>"),
       "O nome que começa por 'a:b:' tem mais de um prefixo de namespace."},
      {TReader::Schema, Razoes("<a::texto>1</a::texto>"),
       "O nome que começa por 'a:' não tem um nome válido depois do prefixo de namespace."},
      {TReader::Schema, Razoes("<:texto>1</:texto>"),
       "O nome ':texto' começa por dois-pontos, sem um prefixo de namespace antes deles."},
      {TReader::Schema, Razoes("<texto xmlns:p='u' xmlns:q='u' p:x='1' q:x='2'>1</texto>"),
       "O atributo 'x' do namespace 'u' está repetido na mesma marca."},
      {TReader::Schema, Razoes(nested),
       "O documento tem elementos aninhados em mais de 256 níveis."},
      {TReader::Schema, Razoes("<a" + std::string(50001, 'b') + "/>"),
       "Um nome de elemento ou de atributo é longo demais."},
      {TReader::Schema, Razoes("<a" + std::string(50001, 'b') + "/>"),
       "O nome do elemento não pôde ser lido."},
      // The XML parser.
      {TReader::Parser, "<CBOS>225125</CBOX>",
       "A marca de fechamento </CBOX> não corresponde ao elemento aberto <CBOS>."},
      {TReader::Parser, "<a>\n  <b>", "O documento termina antes de fechar o elemento <b>."},
      {TReader::Parser, "<?xml version=\"1.0\"?>\n", "O documento não tem nenhum elemento."},
      {TReader::Parser, " \r\n\t", "O documento não tem nenhum elemento."},
      {TReader::Parser, "<a x='1' x='2'/>", "O atributo 'x' está repetido na mesma marca."},
      {TReader::Parser, "<a>&nada;</a>", "A entidade '&nada;' não está definida."},
      {TReader::Parser, "<a>&</a>",
       "O XML está mal formado: há um caractere ou uma marca inválida."},
      {TReader::Parser, "<a><b", "Uma marca ou um valor não foi fechado."},
      {TReader::Parser, "<a/><b/>", "Há conteúdo depois do fim do elemento raiz."},
      {TReader::Parser, "x", "O XML tem um erro de sintaxe: há texto fora de qualquer elemento."},
      {TReader::Parser, "<a>\xC3", "O texto termina no meio de um caractere."},
      {TReader::Parser, "<a>&#0;</a>",
       "Uma referência de caractere (&#...;) indica um caractere que o XML não admite."},
      {TReader::Parser, " <?xml version='1.0'?><a/>",
       "A declaração XML (<?xml ...?>) só pode estar no início do documento."},
      {TReader::Parser, "<a><![CDATA[x</a>", "Uma seção CDATA não foi fechada."},
      {TReader::Parser, "<?xml versio='1.0'?><a/>",
       "A declaração XML (<?xml ...?>) está mal formada."},
      {TReader::Parser, tooDeep, "O documento tem elementos aninhados em mais de 10000 níveis."},
  };
}

TEST(XmlErrorText, EveryRowWordsTheReasonThatTheRealLibrariesGive) {
  // Rows are told apart by address, not by content. This works only while XmlReasonRowOf points
  // into the same table that XmlReasonRows gives.
  std::set<const TXmlReasonRow*> met;
  for (const TReasonCase& reasonCase : Cases()) {
    std::vector<std::string> reasons;
    bool found = false;
    // The loop goes on after a match, so a failure message can show every reason the text got.
    for (const TXmlTextError& error : ErrorsOf(reasonCase)) {
      reasons.push_back(XmlErrorText(error));
      // Only an error worded exactly as expected marks its row as met. Other errors of the same
      // text are passed over, so a row cannot count as covered without a case that spells out its
      // sentence.
      if (reasons.back() != reasonCase.Expected) continue;
      found = true;
      met.insert(XmlReasonRowOf(error));
    }
    // The text is cut to 80 characters because the nesting and long-name cases run to thousands.
    EXPECT_TRUE(found) << reasonCase.Text.substr(0, 80) << "\nexpected: " << reasonCase.Expected
                       << "\ngot: " << testing::PrintToString(reasons);
  }
  // The row must be taken by reference: a copy would have an address of its own, which the set
  // never holds.
  for (const TXmlReasonRow& row : XmlReasonRows()) {
    EXPECT_TRUE(met.count(&row)) << "no case meets " << row.English << " / " << row.Portuguese;
  }
}

TEST(XmlErrorText, EveryWordingIsWholeSentences) {
  for (const TXmlReasonRow& row : XmlReasonRows()) {
    const std::string portuguese = row.Portuguese;
    // The cast is needed because isupper takes only values of an unsigned char, and UTF-8 bytes
    // above ASCII can be negative as plain char. Only the first byte is looked at, so in the
    // default C locale a sentence that begins with an accented capital would not pass.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(portuguese.front()))) << portuguese;
    EXPECT_EQ(portuguese.back(), '.') << portuguese;
  }
}

// Neither a code nor a text is enough to choose a row. The first error has a source and a code but
// an unknown text, the second has no cause at all, and the third has a known text under a foreign
// code. Each must come back with its English reason unchanged, so the user still sees something
// when a library changes its wording.
TEST(XmlErrorText, AReasonNoRowKnowsIsLeftAsItIs) {
  TXmlTextError error;
  error.Reason = "Element 'x': Something new in a later libxml2.";
  error.Cause = {TXmlErrorCause::TSource::Libxml2, 1871, {}, {}, {}, 0};
  EXPECT_EQ(XmlErrorText(error), error.Reason);
  error.Reason = "parameter entities are not allowed";
  // The same error object is used again, so the cause of the step before has to be cleared.
  error.Cause = {};
  EXPECT_EQ(XmlErrorText(error), error.Reason);
  // A known English text under another code is that code's, not this row's.
  error.Reason = "mismatched tag";
  error.Cause = {TXmlErrorCause::TSource::Expat, 9999, {}, {}, {}, 0};
  EXPECT_EQ(XmlErrorText(error), error.Reason);
}

}  // namespace
}  // namespace vexa::xml

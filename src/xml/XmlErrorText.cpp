#include "xml/XmlErrorText.h"

#include <regex>
#include <string_view>

namespace vexa::xml {

namespace {

// A reason and its Portuguese form (in the form of std::regex_replace). Key is a piece that every
// reason of the pattern holds, so that most patterns are passed over without running them.
struct TReasonPattern {
  const char* Key;
  std::regex English;
  const char* Portuguese;
};

const TReasonPattern kPatterns[] = {
    // The schema check (libxml2), after its "Element '...': ".
    {"This element is not expected. Expected is one of",
     std::regex(R"(This element is not expected\. Expected is one of \( (.*) \)\.)"),
     "Este elemento não era esperado aqui. Era esperado um destes: ( $1 )."},
    {"This element is not expected. Expected is",
     std::regex(R"(This element is not expected\. Expected is \( (.*) \)\.)"),
     "Este elemento não era esperado aqui. Era esperado: ( $1 )."},
    {"This element is not expected", std::regex(R"(This element is not expected\.)"),
     "Este elemento não era esperado aqui."},
    {"Missing child element(s). Expected is one of",
     std::regex(R"(Missing child element\(s\)\. Expected is one of \( (.*) \)\.)"),
     "Falta um elemento filho. Era esperado um destes: ( $1 )."},
    {"Missing child element(s). Expected is",
     std::regex(R"(Missing child element\(s\)\. Expected is \( (.*) \)\.)"),
     "Falta um elemento filho. Era esperado: ( $1 )."},
    {"Missing child element(s)", std::regex(R"(Missing child element\(s\)\.)"),
     "Falta um elemento filho."},
    {"[facet 'enumeration']",
     std::regex(
         R"(\[facet 'enumeration'\] The value '(.*)' is not an element of the set \{(.*)\}\.)"),
     "O valor '$1' não está entre os valores permitidos {$2}."},
    {"[facet 'maxLength']",
     std::regex(
         R"(\[facet 'maxLength'\] The value has a length of '(\d+)'; this exceeds the allowed maximum length of '(\d+)'\.)"),
     "O valor tem $1 caracteres; o máximo permitido é $2."},
    {"[facet 'minLength']",
     std::regex(
         R"(\[facet 'minLength'\] The value has a length of '(\d+)'; this underruns the allowed minimum length of '(\d+)'\.)"),
     "O valor tem $1 caracteres; o mínimo exigido é $2."},
    {"[facet 'length']",
     std::regex(
         R"(\[facet 'length'\] The value has a length of '(\d+)'; this differs from the allowed length of '(\d+)'\.)"),
     "O valor tem $1 caracteres; devem ser exatamente $2."},
    {"[facet 'pattern']",
     std::regex(R"(\[facet 'pattern'\] The value '(.*)' is not accepted by the pattern '(.*)'\.)"),
     "O valor '$1' não está no formato exigido (padrão '$2')."},
    {"[facet 'totalDigits']",
     std::regex(
         R"(\[facet 'totalDigits'\] The value '(.*)' has more digits than are allowed \('(\d+)'\)\.)"),
     "O valor '$1' tem mais dígitos que os $2 permitidos."},
    {"[facet 'fractionDigits']",
     std::regex(
         R"(\[facet 'fractionDigits'\] The value '(.*)' has more fractional digits than are allowed \('(\d+)'\)\.)"),
     "O valor '$1' tem mais casas decimais que as $2 permitidas."},
    {"[facet 'minInclusive']",
     std::regex(
         R"(\[facet 'minInclusive'\] The value '(.*)' is less than the minimum value allowed \('(.*)'\)\.)"),
     "O valor '$1' é menor que o mínimo permitido ('$2')."},
    {"[facet 'maxInclusive']",
     std::regex(
         R"(\[facet 'maxInclusive'\] The value '(.*)' is greater than the maximum value allowed \('(.*)'\)\.)"),
     "O valor '$1' é maior que o máximo permitido ('$2')."},
    {"[facet 'minExclusive']",
     std::regex(R"(\[facet 'minExclusive'\] The value '(.*)' must be greater than '(.*)'\.)"),
     "O valor '$1' deve ser maior que '$2'."},
    {"[facet 'maxExclusive']",
     std::regex(R"(\[facet 'maxExclusive'\] The value '(.*)' must be less than '(.*)'\.)"),
     "O valor '$1' deve ser menor que '$2'."},
    {"is not a valid value of the atomic type",
     std::regex(R"('(.*)' is not a valid value of the atomic type '(.*)'\.)"),
     "'$1' não é um valor válido do tipo '$2'."},
    {"is not a valid value of the local atomic type",
     std::regex(R"('(.*)' is not a valid value of the local atomic type\.)"),
     "'$1' não é um valor válido para este elemento."},
    {"is not a valid value of the union type",
     std::regex(R"('(.*)' is not a valid value of the union type '(.*)'\.)"),
     "'$1' não é um valor válido do tipo '$2'."},
    {"Character content other than whitespace",
     std::regex(
         R"(Character content other than whitespace is not allowed because the content type is 'element-only'\.)"),
     "Este elemento não pode conter texto, só outros elementos."},
    {"because the element was declared empty",
     std::regex(R"(Character content is not allowed, because the element was declared empty\.)"),
     "Este elemento deve ser vazio."},
    {"content type is a simple type",
     std::regex(R"(Element content is not allowed, because the content type is a simple type\.)"),
     "Este elemento não pode conter outros elementos, só um valor."},
    {"No matching global declaration",
     std::regex(R"(No matching global declaration available for the validation root\.)"),
     "O elemento raiz do arquivo não é o que o schema define."},
    {"is not allowed.", std::regex(R"(The attribute '(.*)' is not allowed\.)"),
     "O atributo '$1' não é permitido."},
    {"is required but missing", std::regex(R"(The attribute '(.*)' is required but missing\.)"),
     "Falta o atributo obrigatório '$1'."},
    // The XML parser (expat).
    {"mismatched tag", std::regex("mismatched tag"),
     "marca de fechamento diferente da marca aberta"},
    {"unclosed token", std::regex("unclosed token"), "marca ou valor não fechado"},
    {"invalid token", std::regex(R"(not well-formed \(invalid token\))"),
     "XML mal formado (caractere ou marca inválida)"},
    {"junk after document element", std::regex("junk after document element"),
     "conteúdo depois do fim do documento"},
    {"no element found", std::regex("no element found"),
     "nenhum elemento encontrado (o documento termina antes de fechar suas marcas)"},
    {"syntax error", std::regex("syntax error"), "erro de sintaxe"},
    {"partial character", std::regex("partial character"), "caractere incompleto"},
    {"duplicate attribute", std::regex("duplicate attribute"), "atributo repetido"},
    {"undefined entity", std::regex("undefined entity"), "entidade não definida"},
    {"unbound prefix", std::regex("unbound prefix"), "prefixo de namespace não declarado"},
    {"unclosed CDATA section", std::regex("unclosed CDATA section"), "seção CDATA não fechada"},
    {"reference to invalid character number", std::regex("reference to invalid character number"),
     "referência a um número de caractere inválido"},
    {"XML declaration not well-formed", std::regex("XML declaration not well-formed"),
     "declaração XML mal formada"},
    {"XML or text declaration not at start of entity",
     std::regex("XML or text declaration not at start of entity"),
     "declaração XML fora do início do documento"},
    {"encoding specified in XML declaration is incorrect",
     std::regex("encoding specified in XML declaration is incorrect"),
     "a codificação indicada na declaração XML está incorreta"},
    {"unknown encoding", std::regex("unknown encoding"), "codificação desconhecida"},
    // The tree builder's own limit.
    {"elements nested deeper than", std::regex(R"(elements nested deeper than (\d+) levels)"),
     "elementos aninhados em mais de $1 níveis"},
};

// libxml2 starts a schema error with the element, and the attribute, it is about.
const std::regex kElementPrefix(R"(Element '([^']*)'(, attribute '([^']*)')?: ([\s\S]*))");

std::string Pattern(const std::string& reason) {
  for (const TReasonPattern& pattern : kPatterns) {
    if (reason.find(pattern.Key) == std::string::npos) continue;
    if (std::regex_match(reason, pattern.English)) {
      return std::regex_replace(reason, pattern.English, pattern.Portuguese);
    }
  }
  return reason;
}

}  // namespace

std::string XmlErrorText(const std::string& reason) {
  std::smatch element;
  if (reason.rfind("Element '", 0) == 0 && std::regex_match(reason, element, kElementPrefix)) {
    const std::string rest = element[4].str();
    const std::string translated = Pattern(rest);
    if (translated == rest) return reason;
    std::string text = "Elemento '" + element[1].str() + "'";
    if (element[2].matched) text += ", atributo '" + element[3].str() + "'";
    return text + ": " + translated;
  }
  return Pattern(reason);
}

}  // namespace vexa::xml

/*
 * Turns an English reason from libxml2, expat or the tree builder into Portuguese, through a table
 * that pairs English wordings with Portuguese ones. A lookup first sets aside the element and
 * attribute that a schema reason starts with, then takes the first row that fits the error's cause
 * and whose English matches the rest of the text from end to end. Parts cut from that text and
 * fields of the cause fill the Portuguese wording, and the place goes back in front of it. A
 * reason that fits no row comes out in English, unchanged. ExpatErrorCause works earlier in the
 * path: it records the names that the expat rows need, as expat's own messages hold none.
 */
#include "xml/XmlErrorText.h"

#include <expat.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/Utf8.h"

namespace vexa::xml {

namespace {

using TSource = TXmlErrorCause::TSource;

// Shared by two rows: libxml2 has one wording for a simple type and another for a complex type
// with simple content, and the Portuguese is the same for both.
constexpr const char* kOnlyAValue = "Este elemento não pode conter outros elementos, só um valor.";
// Shared by the two English wordings of XML_SCHEMAV_CVC_ELT_3_2_1, which need a row each because
// the English is compared character by character.
constexpr const char* kNilled =
    "Este elemento está declarado nulo (xsi:nil): não pode ter conteúdo.";
// The depth is the hole $1, cut from the English text, while the libxml2 row for the same
// condition takes it from the cause as $i1.
constexpr const char* kNestedTooDeep = "O documento tem elementos aninhados em mais de $1 níveis.";

// The schema check's and its parser's reasons (libxml2 2.9.14) that the declarations of the ANS
// schemas and a document's namespaces can give, and the XML parser's (expat 2.5) for a text
// without a document type declaration. The schema check's English below follows the
// "Element '...': " that it starts with.
constexpr TXmlReasonRow kRows[] = {
    // The elements' order and presence.
    {TSource::Libxml2,
     {XML_SCHEMAV_ELEMENT_CONTENT},
     "This element is not expected. Expected is one of ( $1 ).",
     "Este elemento não era esperado aqui. Era esperado um destes: ( $1 )."},
    {TSource::Libxml2,
     {XML_SCHEMAV_ELEMENT_CONTENT},
     "This element is not expected. Expected is ( $1 ).",
     "Este elemento não era esperado aqui. Era esperado: ( $1 )."},
    {TSource::Libxml2,
     {XML_SCHEMAV_ELEMENT_CONTENT},
     "This element is not expected.",
     "Este elemento não era esperado aqui."},
    {TSource::Libxml2,
     {XML_SCHEMAV_ELEMENT_CONTENT},
     "Missing child element(s). Expected is one of ( $1 ).",
     "Falta um elemento filho. Era esperado um destes: ( $1 )."},
    {TSource::Libxml2,
     {XML_SCHEMAV_ELEMENT_CONTENT},
     "Missing child element(s). Expected is ( $1 ).",
     "Falta um elemento filho. Era esperado: ( $1 )."},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_ELT_1},
     "No matching global declaration available for the validation root.",
     "O elemento raiz do arquivo não é o que o schema define."},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_COMPLEX_TYPE_2_3},
     "Character content other than whitespace is not allowed because the content type is "
     "'element-only'.",
     "Este elemento não pode conter texto, só outros elementos."},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_TYPE_3_1_2},
     "Element content is not allowed, because the type definition is simple.",
     kOnlyAValue},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_COMPLEX_TYPE_2_2},
     "Element content is not allowed, because the content type is a simple type definition.",
     kOnlyAValue},
    // The values.
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1},
     "'$s1' is not a valid value of the atomic type '$1'.",
     "O valor '$s1' não é válido para o tipo '$1'."},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1},
     "'$s1' is not a valid value of the local atomic type.",
     "O valor '$s1' não é válido para este elemento."},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_ENUMERATION_VALID},
     "[facet 'enumeration'] The value '$s1' is not an element of the set {$s2}.",
     "O valor '$s1' não está entre os valores permitidos {$s2}."},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_MAXLENGTH_VALID},
     "[facet 'maxLength'] The value has a length of '$s1'; this exceeds the allowed maximum "
     "length of '$s2'.",
     "O valor tem $s1 caracteres; o máximo permitido é $s2."},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_MINLENGTH_VALID},
     "[facet 'minLength'] The value has a length of '$s1'; this underruns the allowed minimum "
     "length of '$s2'.",
     "O valor tem $s1 caracteres; o mínimo exigido é $s2."},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_LENGTH_VALID},
     "[facet 'length'] The value has a length of '$s1'; this differs from the allowed length of "
     "'$s2'.",
     "O valor tem $s1 caracteres; devem ser exatamente $s2."},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_PATTERN_VALID},
     "[facet 'pattern'] The value '$s1' is not accepted by the pattern '$s2'.",
     "O valor '$s1' não está no formato exigido (padrão '$s2')."},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_TOTALDIGITS_VALID},
     "[facet 'totalDigits'] The value '$s1' has more digits than are allowed ('$s2').",
     "O valor '$s1' tem mais dígitos que os $s2 permitidos."},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID},
     "[facet 'fractionDigits'] The value '$s1' has more fractional digits than are allowed "
     "('$s2').",
     "O valor '$s1' tem mais casas decimais que as $s2 permitidas."},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_MININCLUSIVE_VALID},
     "[facet 'minInclusive'] The value '$s1' is less than the minimum value allowed ('$s2').",
     "O valor '$s1' é menor que o mínimo permitido ('$s2')."},
    // The attributes.
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_1, XML_SCHEMAV_CVC_TYPE_3_1_1},
     "The attribute '$s1' is not allowed.",
     "O atributo '$s1' não é permitido."},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_COMPLEX_TYPE_4},
     "The attribute '$s1' is required but missing.",
     "Falta o atributo obrigatório '$s1'."},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_ELT_3_1},
     "The element is not 'nillable'.",
     "Este elemento não pode ser declarado nulo (xsi:nil)."},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_ELT_3_2_1},
     "Neither character nor element content is allowed because the element is 'nilled'.",
     kNilled},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_ELT_3_2_1},
     "Neither character nor element content is allowed, because the element was 'nilled'.",
     kNilled},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_ELT_4_2},
     "The QName value '$s1' of the xsi:type attribute does not resolve to a type definition.",
     "O tipo '$s1' indicado em xsi:type não existe no schema."},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_ELT_4_3},
     "The type definition '$s1', specified by xsi:type, is blocked or not validly derived from "
     "the type definition of the element declaration.",
     "O tipo '$s1' indicado em xsi:type não pode tomar o lugar do tipo deste elemento."},
    {TSource::Libxml2,
     {XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1},
     "The QName value '$s1' has no corresponding namespace declaration in scope.",
     "O nome '$s1' usa um prefixo de namespace que não foi declarado."},
    // The namespaces, which only the schema check's parser reads.
    {TSource::Libxml2,
     {XML_NS_ERR_UNDEFINED_NAMESPACE},
     "Namespace prefix $s1 on $s2 is not defined",
     "O prefixo de namespace '$s1' do elemento '$s2' não foi declarado."},
    {TSource::Libxml2,
     {XML_NS_ERR_UNDEFINED_NAMESPACE},
     "Namespace prefix $s1 for $s2 on $s3 is not defined",
     "O prefixo de namespace '$s1' do atributo '$s2' do elemento '$s3' não foi declarado."},
    {TSource::Libxml2,
     {XML_NS_ERR_XML_NAMESPACE},
     "xmlns:$s1: Empty XML namespace is not allowed",
     "O prefixo de namespace '$s1' está declarado com um namespace vazio."},
    {TSource::Libxml2,
     {XML_NS_ERR_XML_NAMESPACE},
     "xml namespace prefix mapped to wrong URI",
     "O prefixo xml está declarado com outro namespace que o seu."},
    {TSource::Libxml2,
     {XML_NS_ERR_XML_NAMESPACE},
     "xml namespace URI cannot be the default namespace",
     "O namespace do prefixo xml não pode ser o namespace padrão."},
    {TSource::Libxml2,
     {XML_NS_ERR_XML_NAMESPACE},
     "xml namespace URI mapped to wrong prefix",
     "O namespace do prefixo xml está declarado com outro prefixo."},
    {TSource::Libxml2,
     {XML_NS_ERR_XML_NAMESPACE},
     "redefinition of the xmlns prefix is forbidden",
     "O prefixo xmlns não pode ser declarado."},
    {TSource::Libxml2,
     {XML_NS_ERR_XML_NAMESPACE},
     "reuse of the xmlns namespace name is forbidden",
     "O namespace do prefixo xmlns não pode ser declarado com outro prefixo."},
    {TSource::Libxml2,
     {XML_NS_ERR_QNAME},
     "Failed to parse QName '$s1:$s2:'",
     "O nome que começa por '$s1:$s2:' tem mais de um prefixo de namespace."},
    {TSource::Libxml2,
     {XML_NS_ERR_QNAME},
     "Failed to parse QName '$s1:'",
     "O nome que começa por '$s1:' não tem um nome válido depois do prefixo de namespace."},
    {TSource::Libxml2,
     {XML_NS_ERR_QNAME},
     "Failed to parse QName '$s1'",
     "O nome '$s1' começa por dois-pontos, sem um prefixo de namespace antes deles."},
    {TSource::Libxml2,
     {XML_NS_ERR_ATTRIBUTE_REDEFINED},
     "Namespaced Attribute $s1 in '$s2' redefined",
     "O atributo '$s1' do namespace '$s2' está repetido na mesma marca."},
    // The schema check's parser's own limits, past the XML parser's.
    {TSource::Libxml2,
     {XML_ERR_INTERNAL_ERROR},
     "Excessive depth in document: $i1 use XML_PARSE_HUGE option",
     "O documento tem elementos aninhados em mais de $i1 níveis."},
    {TSource::Libxml2,
     {XML_ERR_NAME_TOO_LONG},
     "Name too long: $s1",
     "Um nome de elemento ou de atributo é longo demais."},
    {TSource::Libxml2,
     {XML_ERR_NAME_REQUIRED},
     "StartTag: invalid element name",
     "O nome do elemento não pôde ser lido."},
    // The XML parser.
    {TSource::Expat,
     {XML_ERROR_TAG_MISMATCH},
     "mismatched tag",
     "A marca de fechamento </$s2> não corresponde ao elemento aberto <$s1>."},
    {TSource::Expat,
     {XML_ERROR_NO_ELEMENTS},
     "no element found",
     "O documento termina antes de fechar o elemento <$s1>."},
    {TSource::Expat,
     {XML_ERROR_NO_ELEMENTS},
     "no element found",
     "O documento não tem nenhum elemento."},
    {TSource::Expat,
     {XML_ERROR_DUPLICATE_ATTRIBUTE},
     "duplicate attribute",
     "O atributo '$s2' está repetido na mesma marca."},
    {TSource::Expat,
     {XML_ERROR_UNDEFINED_ENTITY},
     "undefined entity",
     "A entidade '&$s2;' não está definida."},
    {TSource::Expat,
     {XML_ERROR_INVALID_TOKEN},
     "not well-formed (invalid token)",
     "O XML está mal formado: há um caractere ou uma marca inválida."},
    {TSource::Expat,
     {XML_ERROR_UNCLOSED_TOKEN},
     "unclosed token",
     "Uma marca ou um valor não foi fechado."},
    {TSource::Expat,
     {XML_ERROR_JUNK_AFTER_DOC_ELEMENT},
     "junk after document element",
     "Há conteúdo depois do fim do elemento raiz."},
    {TSource::Expat,
     {XML_ERROR_SYNTAX},
     "syntax error",
     "O XML tem um erro de sintaxe: há texto fora de qualquer elemento."},
    {TSource::Expat,
     {XML_ERROR_PARTIAL_CHAR},
     "partial character",
     "O texto termina no meio de um caractere."},
    {TSource::Expat,
     {XML_ERROR_BAD_CHAR_REF},
     "reference to invalid character number",
     "Uma referência de caractere (&#...;) indica um caractere que o XML não admite."},
    {TSource::Expat,
     {XML_ERROR_MISPLACED_XML_PI},
     "XML or text declaration not at start of entity",
     "A declaração XML (<?xml ...?>) só pode estar no início do documento."},
    {TSource::Expat,
     {XML_ERROR_UNCLOSED_CDATA_SECTION},
     "unclosed CDATA section",
     "Uma seção CDATA não foi fechada."},
    {TSource::Expat,
     {XML_ERROR_XML_DECL},
     "XML declaration not well-formed",
     "A declaração XML (<?xml ...?>) está mal formada."},
    // The tree builder's own limit.
    {TSource::Text, {}, "elements nested deeper than $1 levels", kNestedTooDeep},
};

// The fields of a cause as a wording names them ($s1, $s2, $s3, $i1), viewed where they are: a
// value may be a whole element's text.
class TFields {
 public:
  // The cause is kept by reference and must outlive this object. Int1 is made text here, once, so
  // that operator[] can return a view of it as it does of the strings.
  explicit TFields(const TXmlErrorCause& cause)
      : FCause(cause), FInt1(std::to_string(cause.Int1)) {}

  // Nothing for a field that the cause lacks, or a name that is none.
  std::optional<std::string_view> operator[](std::string_view name) const {
    // A null pointer means that the name is no string field; a pointer to an empty optional means
    // that the cause lacks that field.
    const std::optional<std::string>* text = name == "s1"   ? &FCause.Str1
                                             : name == "s2" ? &FCause.Str2
                                             : name == "s3" ? &FCause.Str3
                                                            : nullptr;
    if (text) return *text ? std::optional<std::string_view>(**text) : std::nullopt;
    // Int1 is a plain number, so $i1 is known in every cause, and 0 gives "0". The view points
    // into this object, which must therefore outlive the pieces made from it.
    if (name == "i1") return FInt1;
    return std::nullopt;
  }

 private:
  const TXmlErrorCause& FCause;
  std::string FInt1;
};

// A piece of a wording: text as it stands, a field of the cause, or a hole ($1 to $9).
struct TPiece {
  std::string_view Text;
  // From 1 to 9 for a hole; 0 marks text or a field, which are compared and written alike.
  int Hole = 0;
  // Tells a field that the cause lacks from one whose value is empty: both have an empty Text, but
  // only the missing one rules a row out.
  bool Known = true;
};

// The pieces of wording, each field read from fields (Known false for a field it lacks).
std::vector<TPiece> PiecesOf(std::string_view wording, const TFields& fields) {
  // For "tem $s1 de $1." with Str1 "5", the pieces are "tem ", "5", " de ", hole 1 and ".". A
  // field's value is not searched for "$" again, so a schema pattern that holds one goes through
  // as it stands.
  std::vector<TPiece> pieces;
  // Where the text not yet taken into a piece starts.
  std::size_t literal = 0;
  for (std::size_t at = wording.find('$'); at != std::string_view::npos;
       at = wording.find('$', at)) {
    if (at > literal) pieces.push_back({wording.substr(literal, at - literal)});
    // A "$" that ends the wording has no next character; '\0' stands for it, so that nothing is
    // read past the end.
    const char next = at + 1 < wording.size() ? wording[at + 1] : '\0';
    // A digit makes a hole, of two characters with its "$". Anything else is read as a field name
    // of two characters, three with the "$", so a wording cannot hold a plain "$".
    if (next >= '1' && next <= '9') {
      pieces.push_back({{}, next - '0'});
      at += 2;
    } else {
      const std::optional<std::string_view> value = fields[wording.substr(at + 1, 2)];
      pieces.push_back({value.value_or(""), 0, value.has_value()});
      at += 3;
    }
    literal = at;
  }
  // The text after the last "$" part, or the whole wording when it has none.
  if (literal < wording.size()) pieces.push_back({wording.substr(literal)});
  return pieces;
}

using THoles = std::array<std::string_view, 10>;

// Whether text is english, each field as the cause gives it and each hole any text up to the
// next piece (the last piece at the end of the text); the holes' texts go to holes.
bool Matches(std::string_view english, const TFields& fields, std::string_view text,
             THoles& holes) {
  const std::vector<TPiece> pieces = PiecesOf(english, fields);
  std::size_t at = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const TPiece& piece = pieces[i];
    // A wording that quotes a field cannot be compared without its value, so the row is passed
    // over.
    if (!piece.Known) return false;
    if (piece.Hole == 0) {
      // at never goes past the end of text, as substr requires: it moves only over characters that
      // have just been matched.
      if (text.substr(at, piece.Text.size()) != piece.Text) return false;
      at += piece.Text.size();
      continue;
    }
    // A hole that is the last piece takes all the text left.
    std::size_t end = text.size();
    if (i + 1 < pieces.size()) {
      const std::string_view next = pieces[i + 1].Text;
      // When the piece after the hole is the last one, it is looked for at the end of the text,
      // not at its first occurrence. For "type '$1'." and the text "type 'a'.b'.", the hole is
      // "a'.b"; a search from the left would stop at "a" and the match would fail.
      end = i + 2 == pieces.size()
                ? (text.ends_with(next) ? text.size() - next.size() : std::string_view::npos)
                : text.find(next, at);
      // The closing piece may overlap text already matched. In "Expected is ( )." the piece "( "
      // takes the only space, while " )." at the end starts at that same space, so end is one less
      // than at and there is no match.
      if (end == std::string_view::npos || end < at) return false;
    }
    // A view into text, written before the rest of the row is known to match, so holes mean
    // something only when the result is true.
    holes[static_cast<std::size_t>(piece.Hole)] = text.substr(at, end - at);
    at = end;
  }
  // Text left over is no match. This keeps "This element is not expected." from taking a reason
  // that goes on with "Expected is ( b ).", and it also means that a line break left at the end of
  // a reason would make every row fail.
  return at == text.size();
}

// Expects a row that passed Applies and Matches: the first ensures that each field has a value,
// the second fills the holes. A Portuguese wording may use only holes that its English has, since
// any other would be empty or left from a row tried before.
std::string Worded(std::string_view portuguese, const TFields& fields, const THoles& holes) {
  std::string text;
  for (const TPiece& piece : PiecesOf(portuguese, fields)) {
    text += piece.Hole == 0 ? piece.Text : holes[static_cast<std::size_t>(piece.Hole)];
  }
  return text;
}

// Whether the row may speak for this cause, before its English is compared. It checks the fields
// of the Portuguese, as those of the English are checked in Matches, and the two may differ: the
// expat rows have fields only in the Portuguese.
bool Applies(const TXmlReasonRow& row, const TXmlErrorCause& cause, const TFields& fields) {
  // A cause of TSource::Text has no parser code to compare, so rows of every source stay open to
  // it and the wording alone decides. A cause from a parser needs its own source and one of the
  // row's codes.
  if (cause.Source != TSource::Text &&
      (row.Source != cause.Source ||
       std::find(row.Codes.begin(), row.Codes.end(), cause.Code) == row.Codes.end())) {
    return false;
  }
  // With no name for $s2, the "mismatched tag" row does not apply, and the reason stays in English
  // instead of showing an empty "</>".
  const std::vector<TPiece> pieces = PiecesOf(row.Portuguese, fields);
  return std::all_of(pieces.begin(), pieces.end(), [](const TPiece& piece) { return piece.Known; });
}

// libxml2 starts a schema error with the element, and the attribute, it is about.
struct TSchemaPlace {
  std::string_view Element;
  // Empty when the reason names no attribute.
  std::string_view Attribute;
  // The text after the place.
  std::string_view Rest;
};

// Splits "Element 'a', attribute 'b': text" into a, b and text, all views into reason, which must
// outlive them. A reason of any other shape gives nothing, and the callers then match it whole.
std::optional<TSchemaPlace> SchemaPlaceOf(std::string_view reason) {
  constexpr std::string_view kElement = "Element '";
  constexpr std::string_view kAttribute = ", attribute '";
  if (!reason.starts_with(kElement)) return std::nullopt;
  TSchemaPlace place;
  std::size_t at = kElement.size();
  // A name ends at the first quote after it opens.
  std::size_t end = reason.find('\'', at);
  if (end == std::string_view::npos) return std::nullopt;
  place.Element = reason.substr(at, end - at);
  at = end + 1;
  // The attribute is optional: after "Element 'a'" either this or the ": " comes next.
  if (reason.substr(at, kAttribute.size()) == kAttribute) {
    at += kAttribute.size();
    end = reason.find('\'', at);
    if (end == std::string_view::npos) return std::nullopt;
    place.Attribute = reason.substr(at, end - at);
    at = end + 1;
  }
  // Without the ": " this is not a place followed by a reason, even if it starts like one.
  if (reason.substr(at, 2) != ": ") return std::nullopt;
  place.Rest = reason.substr(at + 2);
  return place;
}

struct TRowMatch {
  // Null when no row matched; Holes is then of no use.
  const TXmlReasonRow* Row = nullptr;
  THoles Holes;
};

// The first row that fits wins, so the order of kRows matters. The two "no element found" rows
// have the same code and English: the one that names the open element must come first, and the
// plain one is reached only when the cause has no Str1.
TRowMatch MatchOf(std::string_view text, const TXmlErrorCause& cause, const TFields& fields) {
  TRowMatch match;
  for (const TXmlReasonRow& row : kRows) {
    if (Applies(row, cause, fields) && Matches(row.English, fields, text, match.Holes)) {
      match.Row = &row;
      return match;
    }
  }
  return match;
}

// The byte count of the name written at the start of text, cut to a length that a reason shows.
std::size_t NameLength(std::string_view text) {
  // Counted in bytes, not characters.
  constexpr std::size_t kLongestShown = 200;
  std::size_t length = 0;
  // Stops at white space or at a character that ends a name in markup, so "nbsp;" gives 4 and
  // "a='1'" gives 1.
  while (length < text.size() && length < kLongestShown &&
         std::string_view(" \t\r\n<>/=;&'\"").find(text[length]) == std::string_view::npos) {
    ++length;
  }
  // Steps back when the cut falls inside a UTF-8 character. If a two-byte character takes bytes
  // 199 and 200, the loop above stops at 200, on its second byte, and this goes back to 199,
  // leaving the character out whole. A name that ended at a delimiter is not touched, as
  // delimiters are ASCII.
  while (length > 0 && length < text.size() &&
         platform::utf8::IsContinuation(static_cast<unsigned char>(text[length]))) {
    --length;
  }
  return length;
}

}  // namespace

// A view of the constant table, valid for the whole run of the program.
std::span<const TXmlReasonRow> XmlReasonRows() {
  return kRows;
}

// Finds the row as XmlErrorText does, and must split off the place in the same way for the two to
// agree. The row is part of the constant table, so the pointer outlives error; null means that no
// row matches.
const TXmlReasonRow* XmlReasonRowOf(const TXmlTextError& error) {
  const std::optional<TSchemaPlace> place = SchemaPlaceOf(error.Reason);
  return MatchOf(place ? place->Rest : std::string_view(error.Reason), error.Cause,
                 TFields(error.Cause))
      .Row;
}

// With Str1 "5" and Str2 "3", "Element 'a': [facet 'maxLength'] The value has a length of '5';
// this exceeds the allowed maximum length of '3'." becomes "Elemento 'a': O valor tem 5
// caracteres; o máximo permitido é 3."
std::string XmlErrorText(const TXmlTextError& error) {
  const std::optional<TSchemaPlace> place = SchemaPlaceOf(error.Reason);
  // A named variable, as both the match and the wording read views from it.
  const TFields fields(error.Cause);
  const TRowMatch match =
      MatchOf(place ? place->Rest : std::string_view(error.Reason), error.Cause, fields);
  // The full English reason, with its place, so that an error without a row still reaches the
  // reader.
  if (!match.Row) return error.Reason;
  const std::string text = Worded(match.Row->Portuguese, fields, match.Holes);
  if (!place) return text;
  std::string placed = "Elemento '" + std::string(place->Element) + "'";
  if (!place->Attribute.empty()) placed += ", atributo '" + std::string(place->Attribute) + "'";
  return placed + ": " + text;
}

// Str1 becomes the open element and Str2 the name written at byte offset at, which the expat rows
// quote as $s1 and $s2. What Str2 names depends on the error: the closing tag of a mismatch, a
// repeated attribute or an undefined entity.
TXmlErrorCause ExpatErrorCause(int code, std::string_view xml, std::size_t at,
                               std::string_view openElement) {
  TXmlErrorCause cause;
  // An error without an expat code is matched by its text alone (see Applies).
  cause.Source = code == XML_ERROR_NONE ? TSource::Text : TSource::Expat;
  cause.Code = code;
  // Left unset outside any element, which is what leads "no element found" to the row for a
  // document without elements.
  if (!openElement.empty()) cause.Str1 = std::string(openElement);
  // An offset past the end is brought back to it, as substr would throw; the place is then empty
  // and Str2 stays unset.
  std::string_view place = xml.substr(std::min(at, xml.size()));
  // Skips the markup before a name: "</b>" leaves "b>" and "&nbsp;" leaves "nbsp;", from which
  // NameLength takes "b" and "nbsp".
  while (!place.empty() && (place.front() == '<' || place.front() == '/' || place.front() == '&')) {
    place.remove_prefix(1);
  }
  // With no name at the place, Str2 stays unset instead of empty, so that rows that quote it do
  // not apply.
  if (const std::size_t length = NameLength(place); length > 0) {
    cause.Str2 = std::string(place.substr(0, length));
  }
  return cause;
}

}  // namespace vexa::xml

/*
 * Judges the hash stated in a file against two digests of its content and offers ways to rewrite
 * it. CheckFacts gets both digests ready-made, picks one of five outcomes, fills in its text and
 * attaches its solvers in the order listed. The solvers share one Solve, steered by an encoding
 * and a sanitise flag, which computes a fresh digest from the document as it will be written.
 */
#include "tiss/validation/Hash.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "tiss/validation/ValidationUtils.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlSanitizer.h"

namespace vexa::tiss::validation {
namespace {

using cryptography::TEncoding;

// Outcomes name their solvers by kind because the solver objects need a file, and these constants
// are built before there is one.
enum class TSolverKind { Iso88591, Utf8, Sanitize };

// The five outcomes of the check. Texts take {informado} (the file's hash as written), {ansi}
// and {utf8} (the two digests).
struct THashOutcome {
  xml::TMessageType Type;
  std::string_view Text;
  std::vector<TSolverKind> Solvers;
};

const THashOutcome kValido{
    xml::mtSuccess, "O hash \"{informado}\" informado no arquivo está válido.", {}};
// Used when both digests are the same, so one expected value and one solver are enough.
const THashOutcome kInvalido{
    xml::mtError,
    "O hash \"{informado}\" informado no arquivo está inválido. O esperado é \"{ansi}\".",
    {TSolverKind::Iso88591}};
const THashOutcome kValidoAnsi{
    xml::mtInformation,
    "O hash informado no arquivo está válido e de acordo com a codificação padronizada pelo "
    "TISS/ANS (ISO-8859-1). Entretanto, algumas operadoras podem calculá-lo utilizando uma outra "
    "codificação (UTF-8) e recusar o seu arquivo. Caso isso ocorra, altere o hash do arquivo para "
    "\"{utf8}\" ou então faça a sanitização do XML para diminuir as possibilidades de "
    "divergência.",
    {TSolverKind::Utf8, TSolverKind::Sanitize}};
const THashOutcome kValidoUtf8{
    xml::mtWarning,
    "O hash informado no arquivo está válido, porém utilizando a codificação UTF-8. O padrão TISS "
    "orienta que o cálculo seja feito utilizando-se a codificação ISO-8859-1. Portanto, caso a "
    "operadora recuse o seu arquivo, altere o Hash para \"{ansi}\" ou então faça a sanitização do "
    "XML para diminuir as possibilidades de divergência.",
    {TSolverKind::Iso88591, TSolverKind::Sanitize}};
const THashOutcome kInvalidoDuasCodificacoes{
    xml::mtError,
    "O hash \"{informado}\" informado no arquivo está inválido. O esperado é \"{ansi}\" "
    "(recomendado) ou \"{utf8}\" (UTF-8).",
    {TSolverKind::Iso88591, TSolverKind::Utf8, TSolverKind::Sanitize}};

// a and u are the digests (lower case); informado is the file's hash in lower case.
const THashOutcome& Outcome(const std::string& informado, const std::string& a,
                            const std::string& u) {
  // The digests agree when the text has the same bytes in both encodings, as plain ASCII does. An
  // é is one byte in ISO-8859-1 and two in UTF-8, so a single one normally sets them apart and the
  // lines below must tell which was used.
  if (a == u) return informado == a ? kValido : kInvalido;
  if (informado == a) return kValidoAnsi;
  if (informado == u) return kValidoUtf8;
  return kInvalidoDuasCodificacoes;
}

// Changes A to Z alone and ignores the locale, which is enough for hexadecimal digits: AB12
// becomes ab12.
std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return text;
}

xml::ISolverPtr NewSolver(TSolverKind kind, const binding::IArquivoTissPtr& arquivoTiss) {
  switch (kind) {
    case TSolverKind::Iso88591:
      return std::make_shared<THashSolver_ISO88591>(arquivoTiss);
    case TSolverKind::Utf8:
      return std::make_shared<THashSolver_UTF8>(arquivoTiss);
    case TSolverKind::Sanitize:
      return std::make_shared<TSanitizeHashSolver>(arquivoTiss);
  }
  // Reached just for a value outside the enumeration, as each enumerator returns above.
  return nullptr;
}

}  // namespace

void THashValidation::CheckFacts(const binding::IArquivoTissPtr& arquivoTiss,
                                 const TDocumentFacts& facts) {
  // Names are bound by position, so the digests must stay in the order ANSI, UTF-8.
  const auto& [ansi, utf8] = facts.Digests;
  const xml::Node<std::string> hash = arquivoTiss->Hash();
  const std::string informado = hash.ValueOrDefault();

  // Case is ignored for the comparison, while the message quotes the hash as the file has it.
  const THashOutcome& outcome = Outcome(LowerCase(informado), ansi, utf8);
  const TMessageSource source = SourceOf(hash.XmlNode());
  // Named arguments let each text use the values it needs; fmt ignores the rest.
  const auto message = TValidationMessage::Create(
      Self(), outcome.Type,
      fmt::format(fmt::runtime(outcome.Text), fmt::arg("informado", informado),
                  fmt::arg("ansi", ansi), fmt::arg("utf8", utf8)),
      source.SrcText, source.Line, source.LinePos, 0);
  for (const TSolverKind kind : outcome.Solvers) {
    message->Solvers().push_back(NewSolver(kind, arquivoTiss));
  }
  AddValidationMessage(message);
}

// The base class reads arquivoTiss before the member initialiser moves from it.
THashSolver::THashSolver(std::string name, binding::IArquivoTissPtr arquivoTiss, TEncoding encoding,
                         bool sanitize)
    : TAbstractSolver(std::move(name), arquivoTiss->Xml()),
      FArquivoTiss(std::move(arquivoTiss)),
      FEncoding(encoding),
      FSanitize(sanitize) {}

void THashSolver::Solve() {
  const xml::IXmlDocumentNodePtr document = FArquivoTiss->Xml()->DocumentNode();
  // Sanitising changes texts that the digest covers, so it has to come before the document is
  // written and hashed.
  if (FSanitize) xml::TXmlSanitizer::Sanitize(document);
  const xml::IXmlDocumentNodePtr readBack =
      xml::TXmlMappingBuilder(document->Reading()).GetXml(WrittenXml());
  // Storing the result does not make it stale: the hash element lies in the epilogue, where the
  // hashed text ends.
  FArquivoTiss->Hash().SetValue(THashCalculator::Calculate(readBack, FEncoding));
}

THashSolver_ISO88591::THashSolver_ISO88591(binding::IArquivoTissPtr arquivoTiss)
    : THashSolver("THashSolver_ISO88591", std::move(arquivoTiss), TEncoding::Ansi, false) {}

std::string THashSolver_ISO88591::Description() const {
  return "Corrigir Hash com codificação ISO-8859-1 (recomendado)";
}

THashSolver_UTF8::THashSolver_UTF8(binding::IArquivoTissPtr arquivoTiss)
    : THashSolver("THashSolver_UTF8", std::move(arquivoTiss), TEncoding::Utf8, false) {}

std::string THashSolver_UTF8::Description() const {
  return "Corrigir Hash com codificação UTF-8";
}

// Takes the ANSI digest; if sanitising leaves plain ASCII, the UTF-8 digest is the same.
TSanitizeHashSolver::TSanitizeHashSolver(binding::IArquivoTissPtr arquivoTiss)
    : THashSolver("TSanitizeHashSolver", std::move(arquivoTiss), TEncoding::Ansi, true) {}

std::string TSanitizeHashSolver::Description() const {
  return "Sanitizar o XML e corrigir Hash. \r\nO processo de sanitização irá remover espaços em "
         "branco no início e fim do conteúdo das tags, caracteres invisíveis (CR, LF, tabs, etc) e "
         "os acentos dos caracteres.";
}

}  // namespace vexa::tiss::validation

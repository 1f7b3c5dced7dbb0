/*
 * Turns the elements of a guide into the texts and field names of the page records. Most functions
 * check first whether the element is present, because a blank box and a zero say different things
 * on paper. Amounts and quantities share Numero, which differs between them only in the format
 * function it is given.
 */
#include "reports/forms/FormValues.h"

#include <fmt/format.h>

#include "tiss/model/Formatador.h"
#include "tiss/model/PtBrFormat.h"
#include "xml/XmlNode.h"

namespace vexa::reports::forms {

std::string Campo(int box) {
  return fmt::format("Campo{:02}", box);
}

std::string Campo(int box, int row) {
  return fmt::format("Campo{:02}_{}", box, row);
}

std::string CampoSeq(int box, int row, int rowDigits) {
  // The inner braces take the width from rowDigits: row 3 gives "_seq3" with 1 and "_seq03" with
  // 2. A row with more digits is not cut.
  return fmt::format("Campo{:02}_seq{:0{}}", box, row, rowDigits);
}

std::string Data(const xml::Node<xml::TDate>& node) {
  return node.HasNode() ? tiss::TPtBrFormat::Date(node.ValueOrDefault()) : std::string();
}

std::string Hora(const xml::Node<xml::TTime>& node) {
  if (!node.HasNode()) return {};
  const xml::TTime time = node.ValueOrDefault();
  return fmt::format("{:02}:{:02}:{:02}", time.Hour, time.Minute, time.Second);
}

namespace {

// The number in the pt-BR form that format gives it, or as the element writes it when no
// format can show it.
std::string Numero(const xml::Node<double>& node, std::string (*format)(double)) {
  const double value = node.ValueOrDefault();
  if (tiss::TPtBrFormat::Printable(value)) return format(value);
  const xml::IXmlNodePtr element = node.XmlNode();
  // Without an element there is no written text to fall back on, so the format has to do.
  if (!element) return format(value);
  // The number's text, without the blanks around it that the schema ignores.
  const std::string text = element->Text();
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  // The length is last - first + 1: in " 1e308 " the text runs from 1 to 5, so 5 characters are
  // kept. A text of blanks only has become empty before this.
  return first == std::string::npos
             ? std::string()
             : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string DuasCasas(double value) {
  return tiss::TPtBrFormat::Number(value, 2);
}

}  // namespace

std::string Valor(const xml::Node<double>& node) {
  return Numero(node, DuasCasas);
}

std::string Quantidade(const xml::Node<double>& node) {
  return Numero(node, tiss::TPtBrFormat::Quantity);
}

std::string ValorSePresente(const xml::Node<double>& node) {
  return node.HasNode() ? Valor(node) : std::string();
}

std::string Sequencia(int number) {
  return fmt::format("{:02}", number);
}

std::string RotuloLinha(int number) {
  return Sequencia(number) + " - ";
}

THorario Horario(const xml::Node<std::string>& inicial, const xml::Node<std::string>& final) {
  // One time alone would print a half-open range such as "08:00:00 a ", so both are dropped.
  if (!inicial.HasNode() || !final.HasNode()) return {};
  return {inicial.ValueOrDefault() + " a ", final.ValueOrDefault()};
}

std::string CodigoNaOperadora(tiss::binding::IContratadoDados& contratado, TMascara mascara) {
  const bool mascarar = mascara == TMascara::CpfCnpj;
  // Presence decides, not content: an element that is there but empty still wins over the CPF and
  // the CNPJ. The mask applies only to those two, never to the operator's code.
  if (contratado.CodigoPrestadorNaOperadora().HasNode()) {
    return contratado.CodigoPrestadorNaOperadora();
  }
  if (contratado.Cpf().HasNode()) {
    return mascarar ? tiss::TFormatador::CPF(Texto(contratado.Cpf())) : Texto(contratado.Cpf());
  }
  if (contratado.Cnpj().HasNode()) {
    return mascarar ? tiss::TFormatador::CNPJ(Texto(contratado.Cnpj())) : Texto(contratado.Cnpj());
  }
  return {};
}

std::string CodigoProfissional(tiss::binding::IEquipe& equipe) {
  const auto codigo = equipe.CodigoProfissional();
  if (codigo->CodigoPrestadorNaOperadora().HasNode()) return codigo->CodigoPrestadorNaOperadora();
  if (codigo->CpfContratado().HasNode()) {
    return tiss::TFormatador::CPF(Texto(codigo->CpfContratado()));
  }
  return {};
}

}  // namespace vexa::reports::forms

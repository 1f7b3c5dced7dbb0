#pragma once

#include <string>

#include "tiss/model/GuiaPartInterfaces.h"
#include "xml/XmlNodeValue.h"
#include "xml/XmlValueTypes.h"

// What the guide forms write in their boxes, the same on every form: the page-record field
// names, texts as the file holds them, dates and times only when present, amounts in the pt-BR
// form, row labels, and the identification of contracted parties and professionals.
namespace vexa::reports::forms {

// "Campo07": the box printed once a page.
std::string Campo(int box);
// "Campo25_3": row 3 of a box of a table.
std::string Campo(int box, int row);
// "Campo24_seq3" (one digit and more) or, with two digits, "Campo34_seq03": the row label.
std::string CampoSeq(int box, int row, int rowDigits);

// The text as the element holds it; empty when absent.
inline std::string Texto(const xml::Node<std::string>& node) {
  return node.ValueOrDefault();
}
// "dd/mm/yyyy" when the element is present, else empty.
std::string Data(const xml::Node<xml::TDate>& node);
// "hh:mm:ss" when the element is present, else empty.
std::string Hora(const xml::Node<xml::TTime>& node);
// "#,0.00" in the pt-BR form ("1.234,56"); zero ("0,00") when absent; a number that the format
// cannot show (1e308) as the file writes it.
std::string Valor(const xml::Node<double>& node);
// The same, but empty when absent.
std::string ValorSePresente(const xml::Node<double>& node);
// A quantity as Valor, with the decimals it has up to four ("0,0025").
std::string Quantidade(const xml::Node<double>& node);
// "03": a row number of at least two digits.
std::string Sequencia(int number);
// "03 - ": the label in front of a table row.
std::string RotuloLinha(int number);

// The start and end times of an item, as the forms print them side by side ("08:00:00 a " and
// "08:30:00"); both empty unless both times are present.
struct THorario {
  std::string Inicial;
  std::string Final;
};
THorario Horario(const xml::Node<std::string>& inicial, const xml::Node<std::string>& final);

enum class TMascara { Nenhuma, CpfCnpj };
// The first identification of the contracted party that the guide holds: the code at the
// operator as written, else the CPF, else the CNPJ, masked (999.999.999-99, 99.999.999/9999-99)
// or as written; empty when there is none.
std::string CodigoNaOperadora(tiss::binding::IContratadoDados& contratado, TMascara mascara);
// The professional's code at the operator as written, else the CPF masked; empty when neither.
std::string CodigoProfissional(tiss::binding::IEquipe& equipe);

}  // namespace vexa::reports::forms

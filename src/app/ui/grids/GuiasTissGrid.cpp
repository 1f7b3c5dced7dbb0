/*
 * Declares the guide batch's grid as data: three bands, ten columns with their looks and cell
 * texts, and the rule that decides whether the authorisation band is shown.
 */
#include "app/ui/grids/GuiasTissGrid.h"

#include <algorithm>

namespace zelvano::ui::grids {

namespace {

using Row = TGuiaTissRow;

const QColor kMarrom(128, 0, 0);
const QColor kVerde(0, 128, 0);
const QColor kAzul(0, 0, 255);

}  // namespace

// A column's band number is a position in this list, so kBandaAutorizacao must stay the index of
// the third caption.
const QStringList& GuiasTissBands() {
  static const QStringList bands{QStringLiteral("DADOS DA GUIA"),
                                 QStringLiteral("DADOS DO BENEFICIÁRIO"),
                                 QStringLiteral("DADOS DA AUTORIZAÇÃO")};
  return bands;
}

// The table is static, so the returned span stays valid. Columns of one band stand side by side,
// in the order the grid first shows them; a look that gives only a caption falls in band 0,
// left-aligned.
std::span<const TGridColumn<Row>> GuiasTissColumns() {
  // clang-format off
  static const TGridColumn<Row> columns[] = {
      {{"Ordem", "", 0, TAlign::Right, false, kMarrom},
       [](const Row& r) { return QString::number(r.Ordem); }},
      {{"Tipo de Guia", "", 0, TAlign::Center, true, kVerde},
       [](const Row& r) { return CellText(r.TipoGuia); }},
      {{"Número da Guia"},
       [](const Row& r) { return CellText(r.NumeroGuiaPrestador); }},
      {{"Valor Total", "", 0, TAlign::Right},
       [](const Row& r) { return CellNumber(r.ValorTotal); }},
      {{"Número da Carteira", "", 1},
       [](const Row& r) { return CellText(r.BeneficiarioNumeroCarteira); }},
      {{"Nome", "", 1, TAlign::Left, false, kAzul},
       [](const Row& r) { return CellText(r.BeneficiarioNome); }},
      {{"Número Guia Operadora", "", kBandaAutorizacao},
       [](const Row& r) { return CellText(r.AutorizacaoNumeroGuiaOperadora); }},
      {{"Data Autorização", "", kBandaAutorizacao, TAlign::Center, true},
       [](const Row& r) { return CellDate(r.AutorizacaoData); }},
      {{"Senha", "", kBandaAutorizacao},
       [](const Row& r) { return CellText(r.AutorizacaoSenha); }},
      {{"Data Validade", "", kBandaAutorizacao, TAlign::Center, true},
       [](const Row& r) { return CellDate(r.AutorizacaoDataValidade); }},
  };
  // clang-format on
  return columns;
}

// Compares each row's type text with the text for a consultation. Two consultations give false;
// adding one guide of another type gives true. An empty list gives false as well, because all_of
// holds when there is nothing to test.
bool MostraBandaAutorizacao(const std::vector<TGuiaTissRow>& rows) {
  const std::string consulta = vexa::reports::rows::TipoGuiaRowText(vexa::tiss::tgConsulta);
  return !std::all_of(rows.begin(), rows.end(),
                      [&](const TGuiaTissRow& row) { return row.TipoGuia == consulta; });
}

}  // namespace zelvano::ui::grids

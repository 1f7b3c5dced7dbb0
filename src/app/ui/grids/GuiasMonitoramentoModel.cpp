/*
 * Shows guides and their procedures as a two-level tree, reading each guide from its binding only
 * when its data is asked for. An index carries just a number telling guide from procedure, so
 * parent and data find the guide by arithmetic. RowAt makes a row once, keeps it and drops the
 * binding; rowCount gets the number of procedures without making the row. Both fill the mutable
 * guide list from const methods, so even a read by the view changes the state.
 */
#include "app/ui/grids/GuiasMonitoramentoModel.h"

#include "app/ui/grids/RowTableModel.h"
#include "xml/XmlBinding.h"

namespace zelvano::ui::grids {

namespace {

using Row = TGuiaMonitoramentoRow;

// Guide rows carry this id; a procedure row carries its guide's position plus one.
constexpr quintptr kGuideRow = 0;

// The values are positions in the list GuiasMonitoramentoBands returns, so the two must keep the
// same order: bDatas is 4, the fifth caption.
enum TBand {
  bTransacao,
  bContratado,
  bBeneficiario,
  bGuia,
  bDatas,
  bAtendimento,
  bDeclaracoes,
  bValores
};

// A code column of the care band: centred text.
TColumnLook Codigo(const char* caption) {
  return {caption, "", bAtendimento, TAlign::Center};
}
// Unlike Codigo, this also asks for a centred header and takes the band from the caller.
TColumnLook Descricao(const char* caption, int band) {
  return {caption, "", band, TAlign::Center, true};
}
TColumnLook Data(const char* caption, const char* alternate, int band) {
  return {caption, alternate, band, TAlign::Center, true};
}
// Right-aligned, so digits line up. Ordem and the declaration counts use it too, passing their own
// band in place of the default.
TColumnLook Valor(const char* caption, int band = bValores) {
  return {caption, "", band, TAlign::Right};
}

}  // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const QStringList& GuiasMonitoramentoBands() {
  static const QStringList bands{
      QStringLiteral("IDENTIFICAÇÃO DA TRANSAÇÃO"), QStringLiteral("CONTRATADO EXECUTANTE"),
      QStringLiteral("DADOS DO BENEFICIÁRIO"),      QStringLiteral("DADOS DA GUIA"),
      QStringLiteral("DATAS DOS EVENTOS"),          QStringLiteral("DADOS DO ATENDIMENTO"),
      QStringLiteral("QUANTIDADE DE DECLARAÇÕES"),  QStringLiteral("VALORES TOTAIS DA GUIA")};
  return bands;
}

// The table is static, so the span stays valid after the return. A column's place here is its
// logical index in the header and in data. The lambdas capture nothing, which is what lets them be
// stored as plain function pointers.
std::span<const TGridColumn<Row>> GuiasMonitoramentoColumns() {
  // clang-format off
  static const TGridColumn<Row> columns[] = {
      {Valor("Ordem", bTransacao), [](const Row& r) { return QString::number(r.Ordem); }},
      {Descricao("Tipo de Registro", bTransacao), [](const Row& r) { return CellText(r.TipoRegistroDescricao); }},
      {Descricao("Forma de Envio", bTransacao), [](const Row& r) { return CellText(r.FormaEnvioDescricao); }},
      {{"CNES", "", bContratado}, [](const Row& r) { return CellText(r.ContratadoCNES); }},
      {{"CNPJ/CPF", "", bContratado}, [](const Row& r) { return CellText(r.ContratadoCnpjCpfFormatado); }},
      {{"Município", "", bContratado}, [](const Row& r) { return CellText(r.ContratadoMunicipioExecutante); }},
      {{"Número CNS", "", bBeneficiario}, [](const Row& r) { return CellText(r.BeneficiarioNumeroCartao); }},
      {Descricao("Sexo", bBeneficiario), [](const Row& r) { return CellText(r.BeneficiarioSexoDescricao); }},
      {Data("Data Nascimento", "", bBeneficiario), [](const Row& r) { return CellDate(r.BeneficiarioDataNascimento); }},
      {{"Município", "", bBeneficiario}, [](const Row& r) { return CellText(r.BeneficiarioMunicipioResidencia); }},
      {{"Registro no Plano", "", bBeneficiario}, [](const Row& r) { return CellText(r.BeneficiarioRegistroPlano); }},
      {Descricao("Tipo do Evento", bGuia), [](const Row& r) { return CellText(r.GuiaTipoEventoDescricao); }},
      {Descricao("Origem do Evento", bGuia), [](const Row& r) { return CellText(r.GuiaOrigemEventoDescricao); }},
      {{"Número Prestador", "", bGuia}, [](const Row& r) { return CellText(r.GuiaNumeroPrestador); }},
      {{"Número Operadora", "", bGuia}, [](const Row& r) { return CellText(r.GuiaNumeroOperadora); }},
      {{"Reembolso", "", bGuia}, [](const Row& r) { return CellText(r.GuiaIdentificacaoReembolso); }},
      {Data("Realização", "Data de Realização", bDatas), [](const Row& r) { return CellDate(r.DataRealizacao); }},
      {Data("Protocolo Cobrança", "Data do Protocolo de Cobrança", bDatas), [](const Row& r) { return CellDate(r.DataProtocoloCobranca); }},
      {Data("Pagamento", "Data do Pagamento", bDatas), [](const Row& r) { return CellDate(r.DataPagamento); }},
      {Data("Processamento", "Data do Processamento da Guia", bDatas), [](const Row& r) { return CellDate(r.DataProcessamentoGuia); }},
      {Codigo("Tipo de Consulta"), [](const Row& r) { return CellText(r.TipoConsulta); }},
      {Codigo("CBOS Executante"), [](const Row& r) { return CellText(r.CbosExecutante); }},
      {Codigo("Tipo de Internação"), [](const Row& r) { return CellText(r.TipoInternacao); }},
      {Codigo("Regime de Internação"), [](const Row& r) { return CellText(r.RegimeInternacao); }},
      {Codigo("Tipo de Atendimento"), [](const Row& r) { return CellText(r.TipoAtendimento); }},
      {Codigo("Tipo de Faturamento"), [](const Row& r) { return CellText(r.TipoFaturamento); }},
      {Codigo("Motivo de Saída"), [](const Row& r) { return CellText(r.MotivoSaida); }},
      {Valor("Nascido Vivo", bDeclaracoes), [](const Row& r) { return CellCount(r.DeclaracoesNascido); }},
      {Valor("Óbito", bDeclaracoes), [](const Row& r) { return CellCount(r.DeclaracoesObito); }},
      {Valor("Informado"), [](const Row& r) { return CellNumber(r.ValorTotalInformado); }},
      {Valor("Processado"), [](const Row& r) { return CellNumber(r.ValorProcessado); }},
      {Valor("Procedimentos Pagos"), [](const Row& r) { return CellNumber(r.ValorTotalPagoProcedimentos); }},
      {Valor("Diárias"), [](const Row& r) { return CellNumber(r.ValorTotalDiarias); }},
      {Valor("Taxas"), [](const Row& r) { return CellNumber(r.ValorTotalTaxas); }},
      {Valor("Materiais"), [](const Row& r) { return CellNumber(r.ValorTotalMateriais); }},
      {Valor("OPME"), [](const Row& r) { return CellNumber(r.ValorTotalOPME); }},
      {Valor("Medicamentos"), [](const Row& r) { return CellNumber(r.ValorTotalMedicamentos); }},
      {Valor("Glosa"), [](const Row& r) { return CellNumber(r.ValorGlosaGuia); }},
      {Valor("Pago"), [](const Row& r) { return CellNumber(r.ValorPagoGuia); }},
      {Valor("Pago a Fornecedores"), [](const Row& r) { return CellNumber(r.ValorPagoFornecedores); }},
      {Valor("Tabela Própria"), [](const Row& r) { return CellNumber(r.ValorTotalTabelaPropria); }},
      {Valor("Co-Participacao"), [](const Row& r) { return CellNumber(r.ValorTotalCoParticipacao); }},
  };
  // clang-format on
  return columns;
}

// Every field is formatted first and the empty ones are then skipped, so an absent value leaves no
// caption behind. A procedure of order 2 with only table 22 filled gives "Procedimento 2   Tabela:
// 22". Quantities are formatted with four decimals, amounts with the default two.
QString ProcedimentoText(const TProcedimentoMonitoramentoRow& p) {
  const std::pair<const char*, QString> fields[] = {
      {"Tabela", CellText(p.CodigoTabela)},
      {"Grupo", CellText(p.GrupoProcedimento)},
      {"Procedimento", CellText(p.CodigoProcedimento)},
      {"Dente", CellText(p.CodigoDente)},
      {"Região", CellText(p.CodigoRegiao)},
      {"Face", CellText(p.DenteFace)},
      {"Qtde. Informada", CellNumber(p.QuantidadeInformada, 4)},
      {"Valor Informado", CellNumber(p.ValorInformado)},
      {"Qtde. Paga", CellNumber(p.QuantidadePaga, 4)},
      {"Valor Pago", CellNumber(p.ValorPagoProc)},
      {"Pago ao Fornecedor", CellNumber(p.ValorPagoFornecedor)},
      {"Co-Participação", CellNumber(p.ValorCoParticipacao)},
  };
  QString text = QStringLiteral("Procedimento %1").arg(p.Ordem);
  for (const auto& [caption, value] : fields) {
    // Both arguments go to one arg call, which replaces the markers in a single pass, so a percent
    // sign in the first text is not taken for a marker by the second.
    if (!value.isEmpty())
      text += QStringLiteral("   %1: %2").arg(QString::fromUtf8(caption), value);
  }
  return text;
}

// The reset makes the views drop their indexes before the guides they point to go. Row pointers
// handed out by RowAt end here too.
void TGuiasMonitoramentoModel::SetGuides(
    std::vector<vexa::tiss::binding::IGuiaMonitoramentoPtr> guias) {
  beginResetModel();
  FGuides.clear();
  FGuides.reserve(guias.size());
  // Each guide starts unread, with no row and a procedure count of -1.
  for (auto& guia : guias) FGuides.push_back({.Binding = std::move(guia), .Row = nullptr});
  endResetModel();
}

// Gives a const method a writable guide, which works because the list is mutable. The pointer
// holds until the next SetGuides.
TGuiasMonitoramentoModel::TGuide* TGuiasMonitoramentoModel::GuideAt(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < FGuides.size()
             ? &FGuides[static_cast<std::size_t>(row)]
             : nullptr;
}

// The first call for a guide reads its binding; later calls return the kept row. The row lives on
// the heap under its guide, and the pointer is good until SetGuides replaces the guides.
const TGuiaMonitoramentoRow* TGuiasMonitoramentoModel::RowAt(int row) const {
  TGuide* guide = GuideAt(row);
  if (guide == nullptr) return nullptr;
  if (!guide->Row) {
    // Read through a binding of its own: the child bindings made for the row go with it, not
    // with the file.
    guide->Row = std::make_unique<TGuiaMonitoramentoRow>(
        vexa::reports::rows::GuiaMonitoramentoRow(*vexa::xml::Unshared(guide->Binding), row + 1));
    // Dropped only after the row is stored: if the reading throws, the guide still has its binding
    // for the next request. From here on the row is the only source, so other methods must test
    // for it before touching the binding.
    guide->Binding.reset();
  }
  return guide->Row.get();
}

// Copies every row and forces each unread guide to be read, so on a large file this undoes the
// saving of reading on demand. The dereference holds because the loop stays within rowCount.
std::vector<TGuiaMonitoramentoRow> TGuiasMonitoramentoModel::Rows() const {
  std::vector<TGuiaMonitoramentoRow> rows;
  rows.reserve(FGuides.size());
  for (int row = 0; row < rowCount(); ++row) rows.push_back(*RowAt(row));
  return rows;
}

// A guide gets id 0 and a procedure its guide's position plus one: procedure 2 of guide 4 has row
// 2 and id 5. hasIndex checks row and column against rowCount and columnCount first, so nothing is
// made under a procedure.
QModelIndex TGuiasMonitoramentoModel::index(int row, int column, const QModelIndex& parent) const {
  if (!hasIndex(row, column, parent)) return {};
  if (!parent.isValid()) return createIndex(row, column, kGuideRow);
  return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

// Reverses the id: 5 leads back to guide 4. The parent is always in column 0, the only column
// under which rowCount reports children.
QModelIndex TGuiasMonitoramentoModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kGuideRow) return {};
  return createIndex(static_cast<int>(child.internalId() - 1), 0, kGuideRow);
}

// Top level counts guides. Below it only column 0 of a guide has children; a procedure, or another
// column of a guide, has none.
int TGuiasMonitoramentoModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(FGuides.size());
  TGuide* guide =
      parent.internalId() == kGuideRow && parent.column() == 0 ? GuideAt(parent.row()) : nullptr;
  if (guide == nullptr) return 0;
  // Counted once and kept. A guide whose row is made has no binding left, so the row must be asked
  // first; otherwise the binding is counted through an unshared copy of its own.
  if (guide->Procedures < 0) {
    guide->Procedures = guide->Row ? static_cast<int>(guide->Row->Procedimentos.size())
                                   : vexa::xml::Unshared(guide->Binding)->Procedimentos()->Count();
  }
  return guide->Procedures;
}

int TGuiasMonitoramentoModel::columnCount(const QModelIndex&) const {
  return static_cast<int>(GuiasMonitoramentoColumns().size());
}

// Answers from the kept count, so asking whether a guide can be opened makes no row.
bool TGuiasMonitoramentoModel::hasChildren(const QModelIndex& parent) const {
  return rowCount(parent) > 0;
}

// Asking for any role of a valid index makes the guide's row, since RowAt runs before the role is
// looked at. A procedure answers only in column 0, whose text stands for the whole line.
QVariant TGuiasMonitoramentoModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (index.internalId() != kGuideRow) {
    const TGuiaMonitoramentoRow* guide = RowAt(static_cast<int>(index.internalId() - 1));
    if (guide == nullptr || index.column() != 0) return {};
    if (role == Qt::ForegroundRole) return QColor(80, 80, 80);
    if (role != Qt::DisplayRole) return {};
    // The position is used unchecked, so the count rowCount took from the binding must match the
    // procedures the made row holds.
    return ProcedimentoText(guide->Procedimentos[static_cast<std::size_t>(index.row())]);
  }
  const TGuiaMonitoramentoRow* row = RowAt(index.row());
  const auto columns = GuiasMonitoramentoColumns();
  if (row == nullptr || static_cast<std::size_t>(index.column()) >= columns.size()) return {};
  const auto& column = columns[static_cast<std::size_t>(index.column())];
  // Text comes from the column's function over the row; the other roles depend on the column's
  // look alone.
  if (role == Qt::DisplayRole) return column.Text(*row);
  return LookData(column.Look, role);
}

QVariant TGuiasMonitoramentoModel::headerData(int section, Qt::Orientation orientation,
                                              int role) const {
  const auto columns = GuiasMonitoramentoColumns();
  // The sign is tested before the cast, which would turn -1 into a huge number.
  if (orientation != Qt::Horizontal || section < 0 ||
      static_cast<std::size_t>(section) >= columns.size()) {
    return {};
  }
  return HeaderData(columns[static_cast<std::size_t>(section)].Look, role);
}

}  // namespace zelvano::ui::grids

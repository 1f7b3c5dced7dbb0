/*
 * Defines three listings, each as a constant layout plus a conversion from a row to a record of
 * cell values. A report's constructor moves its rows into a TRowRecords, which the base class
 * receives as IListingRecords; a record is converted only when asked for. Layout and record are
 * tied by position alone: the value at index n belongs to the column at index n, so a column
 * added, removed or moved in a layout needs the same change in the matching RecordOf.
 */
#include "reports/listings/Listings.h"

namespace vexa::reports {
namespace {

using page::THorizontalAlign;
using sheet::TCellValue;
using sheet::TNumberFormat;

constexpr auto kLeft = THorizontalAlign::Left;
constexpr auto kCenter = THorizontalAlign::Center;
constexpr auto kRight = THorizontalAlign::Right;
// This is the General number format, not a text format. Codes arrive as strings from Text, so they
// are never turned into numbers on the way to the cell and keep their leading zeros.
constexpr auto kText = TNumberFormat::General;
constexpr auto kAmount = TNumberFormat::Amount;
constexpr auto kQuantity = TNumberFormat::Quantity;
constexpr auto kInteger = TNumberFormat::Integer;
constexpr auto kDate = TNumberFormat::Date;
// The longest codes that the schemas allow: st_texto20 (guide numbers, passwords, card and plan
// numbers), the CNS's 15 digits, a CNPJ as printed, st_texto10 (procedure codes), the CNES.
constexpr int kTexto20 = 20;
constexpr int kCns = 15;
// A CNPJ has 14 digits and prints with two dots, a slash and a hyphen, 18 characters in all. A
// printed CPF, with 14 characters, fits in the same column.
constexpr int kCnpjFormatado = 18;
constexpr int kTexto10 = 10;
constexpr int kCnes = 7;

// An absent value becomes a default-constructed TCellValue, the same that Text gives for an empty
// string, so rows with missing data still fill every position and the later values stay under
// their own headings.
template <class T>
TCellValue Optional(const std::optional<T>& value) {
  if (!value) return {};
  return *value;
}

TCellValue Text(const std::string& text) {
  if (text.empty()) return {};
  return text;
}

// The widths add up to 277 mm, which is the 297 mm of landscape A4 less 10 mm on each side, so
// widening one column means taking the width from another. Bands name their first and last column
// from 0, both included: "Dados do Beneficiário", 4 to 5, covers the card number and the name.
// Inserting a column shifts the indexes of the bands after it.
const TListingLayout kGuiasTiss{
    .Title = "Guias TISS",
    .Size = page::kA4Landscape,
    .Bands = {{"Dados da Guia", 0, 3},
              {"Dados do Beneficiário", 4, 5},
              {"Dados da Autorização", 6, 9}},
    .Columns = {{"Ordem", 13, kCenter, kText},
                {"Tipo da Guia", 25, kCenter, kText},
                {"Número da Guia", 32, kLeft, kText, 1, kTexto20},
                {"Valor Total", 24, kRight, kAmount},
                {"Número da Carteira", 32, kLeft, kText, 1, kTexto20},
                {"Nome do Beneficiário", 55, kLeft, kText},
                {"Número Guia Operadora", 32, kLeft, kText, 1, kTexto20},
                {"Data", 20, kCenter, kDate},
                {"Senha", 24, kLeft, kText, 1, kTexto20},
                {" Validade", 20, kCenter, kDate}},
};

// On paper each guide takes four lines: transaction, contractor and beneficiary; the guide,
// its dates and declarations; the care given; the amounts.
const TListingLayout kGuiasMonitoramento{
    .Title = "Guias Monitoramento",
    .Size = page::kA4Landscape,
    .Bands = {{"Identificação da Transação", 0, 2},
              {"Contratado Executante", 3, 5},
              {"Dados do Beneficiário", 6, 10},
              {"Dados da Guia", 11, 15},
              {"Datas dos Eventos", 16, 19},
              {"Dados do Atendimento", 20, 26},
              {"Quantidade de Declarações", 27, 28},
              {"Valores Totais da Guia", 29, 41}},
    .Columns = {{"Ordem", 13, kCenter, kText},
                {"Tipo de Registro", 24, kCenter, kText},
                {"Forma de Envio", 24, kCenter, kText},
                {"CNES", 22, kLeft, kText, 1, kCnes},
                {"CNPJ/CPF", 30, kLeft, kText, 1, kCnpjFormatado},
                {"Município", 20, kLeft, kText},
                {"Número CNS", 28, kLeft, kText, 1, kCns},
                {"Sexo", 20, kCenter, kText},
                {"Data de Nascimento", 20, kCenter, kDate},
                {"Município", 20, kLeft, kText},
                {"Registro no Plano", 24, kLeft, kText, 1, kTexto20},
                {"Tipo do Evento", 22, kCenter, kText},
                {"Origem do Evento", 76, kCenter, kText},
                {"Número Prestador", 28, kLeft, kText, 1, kTexto20},
                {"Número Operadora", 28, kLeft, kText, 1, kTexto20},
                {"Reembolso", 30, kLeft, kText, 1, kTexto20},
                {"Realização", 20, kCenter, kDate},
                {"Protocolo Cobrança", 20, kCenter, kDate},
                {"Pagamento", 20, kCenter, kDate},
                {"Processamento", 22, kCenter, kDate},
                {"Tipo de Consulta", 18, kCenter, kText},
                {"CBOS Executante", 18, kCenter, kText},
                {"Tipo de Internação", 18, kCenter, kText},
                {"Regime de Internação", 18, kCenter, kText},
                {"Tipo de Atendimento", 18, kCenter, kText},
                {"Tipo de Faturamento", 18, kCenter, kText},
                {"Motivo de Saída", 18, kCenter, kText},
                {"Nascido Vivo", 18, kRight, kInteger},
                {"Óbito", 18, kRight, kInteger},
                {"Informado", 22, kRight, kAmount},
                {"Processado", 22, kRight, kAmount},
                {"Procedimentos Pagos", 22, kRight, kAmount},
                {"Diárias", 22, kRight, kAmount},
                {"Taxas", 22, kRight, kAmount},
                {"Materiais", 22, kRight, kAmount},
                {"OPME", 22, kRight, kAmount},
                {"Medicamentos", 22, kRight, kAmount},
                {"Glosa", 22, kRight, kAmount},
                {"Pago", 22, kRight, kAmount},
                {"Pago a Fornecedores", 22, kRight, kAmount},
                {"Tabela Própria", 22, kRight, kAmount},
                {"Co-Participação", 22, kRight, kAmount}},
    .Shading = TRowShading::EveryRecord,
    .DetailColumns = {{"Procedimento", 18, kCenter, kText},
                      {"Código Tabela", 16, kCenter, kText},
                      {"Grupo Procedimento", 20, kCenter, kText},
                      {"Código Procedimento", 24, kLeft, kText, 1, kTexto10},
                      {"Código Dente", 14, kCenter, kText},
                      {"Código Região", 14, kCenter, kText},
                      {"Dente Face", 14, kCenter, kText},
                      {"Quantidade Informada", 20, kRight, kQuantity},
                      {"Valor Informado", 22, kRight, kAmount},
                      {"Quantidade Paga", 20, kRight, kQuantity},
                      {"Valor Pago Proc", 22, kRight, kAmount},
                      {"Valor Pago Fornecedor", 22, kRight, kAmount},
                      {"Valor CoParticipação", 22, kRight, kAmount}},
    .DetailFirstColumn = 1,
    .PaperLines = {{0, 1, 2}, {3, 4, 6}, {5}, {7}},
};

// The widths, 14 + 176 = 190 mm, fill portrait A4 less 10 mm on each side. The message spans five
// worksheet columns of 176 / 5 = 35.2 mm, so the sheet has columns A to F and the group values,
// which start in D, fall within the listing's width. A record still holds two values, since values
// follow layout columns and not worksheet columns.
const TListingLayout kMensagens{
    .Title = "Mensagens de Validação",
    .Size = page::kA4Portrait,
    .Columns = {{"Id", 14, kCenter, kText}, {"Mensagem", 176, kLeft, kText, 5}},
};

// Ten values for the ten columns of kGuiasTiss, in the same order. Details are empty, in step with
// the zero that DetailCountOf returns for this row type.
TListingRecord RecordOf(const rows::TGuiaTissRow& guia) {
  return {{static_cast<double>(guia.Ordem), Text(guia.TipoGuia), Text(guia.NumeroGuiaPrestador),
           Optional(guia.ValorTotal), Text(guia.BeneficiarioNumeroCarteira),
           Text(guia.BeneficiarioNome), Text(guia.AutorizacaoNumeroGuiaOperadora),
           Optional(guia.AutorizacaoData), Text(guia.AutorizacaoSenha),
           Optional(guia.AutorizacaoDataValidade)},
          {}};
}

// The 42 values follow the columns of kGuiasMonitoramento, whose bands cut them by index: 0 to 2
// are the transaction, 29 to 41 the amounts. A value out of place would show under a wrong heading
// and, on paper, could land on another of the guide's lines. The declaration counts and most
// amounts are passed as they are, so a zero stays a zero; only the last amount can be absent.
TListingRecord RecordOf(const rows::TGuiaMonitoramentoRow& g) {
  TListingRecord record{{static_cast<double>(g.Ordem),
                         Text(g.TipoRegistroDescricao),
                         Text(g.FormaEnvioDescricao),
                         Text(g.ContratadoCNES),
                         Text(g.ContratadoCnpjCpfFormatado),
                         Text(g.ContratadoMunicipioExecutante),
                         Text(g.BeneficiarioNumeroCartao),
                         Text(g.BeneficiarioSexoDescricao),
                         Optional(g.BeneficiarioDataNascimento),
                         Text(g.BeneficiarioMunicipioResidencia),
                         Text(g.BeneficiarioRegistroPlano),
                         Text(g.GuiaTipoEventoDescricao),
                         Text(g.GuiaOrigemEventoDescricao),
                         Text(g.GuiaNumeroPrestador),
                         Text(g.GuiaNumeroOperadora),
                         Text(g.GuiaIdentificacaoReembolso),
                         Optional(g.DataRealizacao),
                         Optional(g.DataProtocoloCobranca),
                         Optional(g.DataPagamento),
                         Optional(g.DataProcessamentoGuia),
                         Text(g.TipoConsulta),
                         Text(g.CbosExecutante),
                         Text(g.TipoInternacao),
                         Text(g.RegimeInternacao),
                         Text(g.TipoAtendimento),
                         Text(g.TipoFaturamento),
                         Text(g.MotivoSaida),
                         static_cast<double>(g.DeclaracoesNascido),
                         static_cast<double>(g.DeclaracoesObito),
                         g.ValorTotalInformado,
                         g.ValorProcessado,
                         g.ValorTotalPagoProcedimentos,
                         g.ValorTotalDiarias,
                         g.ValorTotalTaxas,
                         g.ValorTotalMateriais,
                         g.ValorTotalOPME,
                         g.ValorTotalMedicamentos,
                         g.ValorGlosaGuia,
                         g.ValorPagoGuia,
                         g.ValorPagoFornecedores,
                         g.ValorTotalTabelaPropria,
                         Optional(g.ValorTotalCoParticipacao)},
                        {}};
  // One detail per procedure, in the row's order and with nothing skipped, each with 13 values for
  // the 13 DetailColumns. A guide with no procedures leaves Details empty. If a condition is ever
  // added here, the DetailCountOf overload for this row type must apply it too.
  for (const rows::TProcedimentoMonitoramentoRow& p : g.Procedimentos) {
    record.Details.push_back({static_cast<double>(p.Ordem), Text(p.CodigoTabela),
                              Text(p.GrupoProcedimento), Text(p.CodigoProcedimento),
                              Text(p.CodigoDente), Text(p.CodigoRegiao), Text(p.DenteFace),
                              Optional(p.QuantidadeInformada), Optional(p.ValorInformado),
                              Optional(p.QuantidadePaga), Optional(p.ValorPagoProc),
                              Optional(p.ValorPagoFornecedor), Optional(p.ValorCoParticipacao)});
  }
  return record;
}

// The order number goes in as a double, like the order numbers of the other listings, so the cell
// holds a number and not text.
TListingRecord RecordOf(const TMensagemRow& mensagem) {
  return {{static_cast<double>(mensagem.Id), Text(mensagem.Msg)}, {}};
}

std::size_t DetailCountOf(const rows::TGuiaTissRow& /*guia*/) {
  return 0;
}

// Gives the size that Details will have without converting a single procedure: a guide with three
// procedures answers 3. The result must equal what RecordOf produces, because callers of
// IListingRecords may rely on the count without making the record.
std::size_t DetailCountOf(const rows::TGuiaMonitoramentoRow& guia) {
  return guia.Procedimentos.size();
}

std::size_t DetailCountOf(const TMensagemRow& /*mensagem*/) {
  return 0;
}

// A listing's rows, each made into its record when asked for.
template <class TRow>
class TRowRecords final : public IListingRecords {
 public:
  // Takes over the rows, which do not change afterwards. The methods below only read them, so
  // calls from several threads need no lock.
  explicit TRowRecords(std::vector<TRow> rows) : FRows(std::move(rows)) {}
  std::size_t RecordCount() const override { return FRows.size(); }
  // Makes a new record on each call and keeps none. The index must be below RecordCount, as it is
  // not checked. RecordOf is picked by the row type at compile time, so a new kind of row needs
  // its own RecordOf and DetailCountOf, declared above this template.
  TListingRecord Record(std::size_t index) const override { return RecordOf(FRows[index]); }
  std::size_t DetailCount(std::size_t index) const override { return DetailCountOf(FRows[index]); }

 private:
  std::vector<TRow> FRows;
};

// Deduces the row type from the vector, so the constructors below need not name it, and returns
// the records as const through their interface. The vector is taken by value and moved on: a
// caller that moves its rows in causes no copy of them.
template <class TRow>
std::shared_ptr<const IListingRecords> RowRecords(std::vector<TRow> rows) {
  return std::make_shared<const TRowRecords<TRow>>(std::move(rows));
}

}  // namespace

// The base class gets the rows only as records and learns the columns through Layout. Until the
// base constructor has finished, this override is not in force, so the layout can be asked for
// only once the report is fully constructed.
TListagemGuiasTissReport::TListagemGuiasTissReport(const std::filesystem::path& fileName,
                                                   tiss::binding::IArquivoTiss* arquivoTiss,
                                                   std::vector<rows::TGuiaTissRow> guias,
                                                   TReportSettings settings)
    : TDatasetReport(fileName, arquivoTiss, std::move(settings), RowRecords(std::move(guias))) {}

// The reference is to a constant at namespace scope, so it outlives every report. The constant
// holds strings and vectors built at program start, so no report should be used from the
// initialiser of a static object elsewhere.
const TListingLayout& TListagemGuiasTissReport::Layout() const {
  return kGuiasTiss;
}

TListagemGuiasMonitoramentoReport::TListagemGuiasMonitoramentoReport(
    const std::filesystem::path& fileName, tiss::binding::IArquivoTiss* arquivoTiss,
    std::vector<rows::TGuiaMonitoramentoRow> guias, TReportSettings settings)
    : TDatasetReport(fileName, arquivoTiss, std::move(settings), RowRecords(std::move(guias))) {}

// This is the one layout here with detail columns and paper lines, so its records are the ones
// that carry Details and fold on paper. Columns share a paper line by width: the seven of the care
// line, 18 each, get a seventh of it apiece.
const TListingLayout& TListagemGuiasMonitoramentoReport::Layout() const {
  return kGuiasMonitoramento;
}

// Numbers the messages by their place in the list given, so Ids follow that order and are not
// identities of the messages themselves. An empty list gives no rows. Each pointer must be set, as
// it is dereferenced without a test.
std::vector<TMensagemRow> MensagemRows(const std::vector<xml::IXmlMessagePtr>& messages) {
  std::vector<TMensagemRow> rows;
  rows.reserve(messages.size());
  for (const xml::IXmlMessagePtr& message : messages) {
    // The size is read before the row is added, so the first message gets 0 + 1 = 1 and three
    // messages get 1, 2 and 3.
    rows.push_back({static_cast<int>(rows.size()) + 1, message->Msg()});
  }
  return rows;
}

TMensagensReport::TMensagensReport(const std::filesystem::path& fileName,
                                   tiss::binding::IArquivoTiss* arquivoTiss,
                                   std::vector<TMensagemRow> mensagens, TReportSettings settings)
    : TDatasetReport(fileName, arquivoTiss, std::move(settings), RowRecords(std::move(mensagens))) {
}

// With no bands and no paper lines in this layout, the paper shows the worksheet as it is, under
// the column headings alone.
const TListingLayout& TMensagensReport::Layout() const {
  return kMensagens;
}

}  // namespace vexa::reports

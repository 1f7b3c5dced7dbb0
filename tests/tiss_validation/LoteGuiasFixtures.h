#pragma once

#include <SQLiteCpp/Database.h>
#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ValidationFixtures.h"
#include "tiss/validation/DatabaseTuss.h"
#include "tiss/validation/LoteGuias.h"

// Guide batches written in the tests, with only the elements that the batch rules read, and
// the batch rules run over them.
namespace vexa::tiss::validation::test {

// The fixture tuss.db of the build, one connection for the whole test program.
inline SQLite::Database& Tuss() {
  static SQLite::Database connection = TDatabaseTuss::CreateConnection(ZEZ_TUSS_DB);
  return connection;
}

// The version of the batches of the tests: the first whose items carry sequence numbers.
inline const std::string kVersao = "3.04.00";

// A TISS message of version versao whose batch holds guias (the guides' XML).
inline std::string LoteGuias(std::string_view versao, std::string_view guias,
                             std::string_view tipoTransacao = "ENVIO_LOTE_GUIAS") {
  // The header's version element was renamed in 3.02.02.
  const std::string_view versaoElement = versao < "3.02.02" ? "versaoPadrao" : "Padrao";
  return fmt::format(
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
      "<ans:mensagemTISS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\">\n"
      "  <ans:cabecalho>\n"
      "    <ans:identificacaoTransacao>\n"
      "      <ans:tipoTransacao>{}</ans:tipoTransacao>\n"
      "    </ans:identificacaoTransacao>\n"
      "    <ans:{}>{}</ans:{}>\n"
      "  </ans:cabecalho>\n"
      "  <ans:prestadorParaOperadora>\n"
      "    <ans:loteGuias>\n"
      "      <ans:numeroLote>1</ans:numeroLote>\n"
      "      <ans:guiasTISS>\n"
      "{}"
      "      </ans:guiasTISS>\n"
      "    </ans:loteGuias>\n"
      "  </ans:prestadorParaOperadora>\n"
      "  <ans:epilogo>\n"
      "    <ans:hash>0</ans:hash>\n"
      "  </ans:epilogo>\n"
      "</ans:mensagemTISS>\n",
      tipoTransacao, versaoElement, versao, versaoElement, guias);
}

// A guide: its element, its number and then content.
inline std::string Guia(std::string_view element, std::string_view numero,
                        std::string_view content = "") {
  return fmt::format(
      "        <ans:{0}>\n"
      "          <ans:cabecalhoGuia>\n"
      "            <ans:numeroGuiaPrestador>{1}</ans:numeroGuiaPrestador>\n"
      "          </ans:cabecalhoGuia>\n"
      "{2}"
      "        </ans:{0}>\n",
      element, numero, content);
}

inline std::string GuiaConsulta(std::string_view numero, std::string_view content = "") {
  return Guia("guiaConsulta", numero, content);
}
inline std::string GuiaSpSadt(std::string_view numero, std::string_view content = "") {
  return Guia("guiaSP-SADT", numero, content);
}
inline std::string GuiaResumoInternacao(std::string_view numero, std::string_view content = "") {
  return Guia("guiaResumoInternacao", numero, content);
}
// The fees guide of version versao: its element was renamed in 3.01.00.
inline std::string GuiaHonorarios(std::string_view numero, std::string_view content = "",
                                  std::string_view versao = kVersao) {
  return Guia(versao < "3.01.00" ? "guiaHonorarioIndividual" : "guiaHonorarios", numero, content);
}
inline std::string GuiaOdonto(std::string_view numero, std::string_view content = "") {
  return Guia("guiaOdonto", numero, content);
}

// An element with its text, or nothing when the value is absent.
inline std::string Element(std::string_view name, const std::optional<std::string>& value) {
  return value ? fmt::format("<ans:{0}>{1}</ans:{0}>", name, *value) : std::string();
}

// The values of one item; an absent value leaves its element out.
struct TItem {
  std::optional<std::string> Sequencial;
  std::optional<std::string> Data = "2021-03-01";
  std::optional<std::string> Tabela = "22";
  std::optional<std::string> Codigo = "10101012";
  std::optional<std::string> Quantidade = "1";
  std::optional<std::string> Fator = "1.00";
  std::optional<std::string> Unitario = "10.00";
  std::optional<std::string> Total = "10.00";
  // Expense items only.
  std::string CodigoDespesa = "02";
};

inline std::string Procedimento(const TItem& item,
                                std::string_view element = "procedimentoExecutado") {
  return fmt::format(
      "<ans:{0}>{1}{2}<ans:procedimento>{3}{4}</ans:procedimento>{5}{6}{7}{8}</ans:{0}>\n", element,
      Element("sequencialItem", item.Sequencial), Element("dataExecucao", item.Data),
      Element("codigoTabela", item.Tabela), Element("codigoProcedimento", item.Codigo),
      Element("quantidadeExecutada", item.Quantidade), Element("reducaoAcrescimo", item.Fator),
      Element("valorUnitario", item.Unitario), Element("valorTotal", item.Total));
}

inline std::string Despesa(const TItem& item) {
  return fmt::format(
      "<ans:despesa>{}<ans:codigoDespesa>{}</ans:codigoDespesa><ans:servicosExecutados>{}{}{}{}{}{}"
      "{}</ans:servicosExecutados></ans:despesa>\n",
      Element("sequencialItem", item.Sequencial), item.CodigoDespesa,
      Element("dataExecucao", item.Data), Element("codigoTabela", item.Tabela),
      Element("codigoProcedimento", item.Codigo), Element("quantidadeExecutada", item.Quantidade),
      Element("reducaoAcrescimo", item.Fator), Element("valorUnitario", item.Unitario),
      Element("valorTotal", item.Total));
}

inline std::string ProcedimentosExecutados(const std::vector<TItem>& items) {
  std::string text = "<ans:procedimentosExecutados>\n";
  for (const TItem& item : items) text += Procedimento(item);
  return text + "</ans:procedimentosExecutados>\n";
}

inline std::string ProcedimentosRealizados(const std::vector<TItem>& items) {
  std::string text = "<ans:procedimentosRealizados>\n";
  for (const TItem& item : items) text += Procedimento(item, "procedimentoRealizado");
  return text + "</ans:procedimentosRealizados>\n";
}

inline std::string OutrasDespesas(const std::vector<TItem>& items) {
  std::string text = "<ans:outrasDespesas>\n";
  for (const TItem& item : items) text += Despesa(item);
  return text + "</ans:outrasDespesas>\n";
}

// A value block; "-" leaves a value out.
inline std::string ValorTotal(std::string_view procedimentos, std::string_view diarias = "-",
                              std::string_view taxas = "-", std::string_view materiais = "-",
                              std::string_view medicamentos = "-", std::string_view opme = "-",
                              std::string_view gases = "-", std::string_view geral = "-") {
  const auto value = [](std::string_view name, std::string_view text) {
    return text == "-" ? std::string() : fmt::format("<ans:{0}>{1}</ans:{0}>\n", name, text);
  };
  return "<ans:valorTotal>\n" + value("valorProcedimentos", procedimentos) +
         value("valorDiarias", diarias) + value("valorTaxasAlugueis", taxas) +
         value("valorMateriais", materiais) + value("valorMedicamentos", medicamentos) +
         value("valorOPME", opme) + value("valorGasesMedicinais", gases) +
         value("valorTotalGeral", geral) + "</ans:valorTotal>\n";
}

// The batch rules over a bound message, with versao as the file's version text (by default
// the binding's).
inline TValidationMessages RunLoteGuias(const binding::IArquivoTissPtr& arquivoTiss,
                                        std::optional<std::string> versao = std::nullopt) {
  const auto rule =
      TValidation::New<TLoteGuiasValidation>(versao.value_or(arquivoTiss->Versao()), &Tuss());
  rule->Visit(AsMensagem(arquivoTiss));
  return rule->ValidationMessages();
}

// The messages of the rules whose key ends with keySuffix (after "tiss.mensagem.loteguias.").
inline std::vector<IValidationMessagePtr> OfRule(const TValidationMessages& messages,
                                                 std::string_view keySuffix) {
  const std::string key = "tiss.mensagem.loteguias." + std::string(keySuffix);
  std::vector<IValidationMessagePtr> found;
  for (const auto& message : messages) {
    if (message->Validation()->Name() == key) found.push_back(message);
  }
  return found;
}

// A message as the tests compare it: type, reason and the values of its fixes.
struct TFinding {
  xml::TMessageType Type;
  std::string Reason;
  std::vector<std::string> Fixes;

  bool operator==(const TFinding&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const TFinding& finding) {
    out << "{" << finding.Type << ", \"" << finding.Reason << "\", [";
    for (const auto& fix : finding.Fixes) out << "\"" << fix << "\" ";
    return out << "]}";
  }
};

inline std::vector<TFinding> Findings(const std::vector<IValidationMessagePtr>& messages) {
  std::vector<TFinding> findings;
  for (const auto& message : messages) {
    TFinding finding{message->MsgType(), message->Reason(), {}};
    for (const auto& solver : message->Solvers()) finding.Fixes.push_back(solver->Description());
    findings.push_back(std::move(finding));
  }
  return findings;
}

inline TFinding Success(std::string reason) {
  return {xml::mtSuccess, std::move(reason), {}};
}
inline TFinding Error(std::string reason, std::optional<std::string> fix = std::nullopt) {
  TFinding finding{xml::mtError, std::move(reason), {}};
  if (fix) finding.Fixes.push_back("Alterar o valor para " + *fix);
  return finding;
}

}  // namespace vexa::tiss::validation::test

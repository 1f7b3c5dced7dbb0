/*
 * Checks the amounts of a monitoring guide from one table, kValores, whose rows say which amount
 * to read, how to judge it and what to report. TValorValidation takes one row at a time: it tests
 * the sign of the declared amount, or compares it with a sum taken from the procedures or from the
 * guide's own paid totals. kRules lists the rule names, and ValoresCampoRules hands that list out.
 * A new field therefore needs a row in kValores and an entry in kRules.
 */
#include <fmt/format.h>

#include <string>
#include <string_view>

#include "tiss/model/PtBrFormat.h"
#include "tiss/validation/GuiaTiss.h"
#include "tiss/validation/MonitoramentoCampoRules.h"
#include "xml/MathUtils.h"

// The rules on the totals of a monitoring guide: some must not be negative, others must equal
// the sum of the values they total, and those offer the fix that writes the sum.
namespace vexa::tiss::validation {
namespace {

using binding::IProcedimentoMonitoramento;
using binding::IValoresGuiaMonitoramento;
using TValorDaGuia = xml::Node<double> (IValoresGuiaMonitoramento::*)();
using TValorDoProcedimento = xml::Node<double> (IProcedimentoMonitoramento::*)();

// CheckRow handles NaoNegativo first and then treats whatever is not SomaDosTotaisPagos as
// SomaDosProcedimentos, so a new member needs its own branch there.
enum class TVerificacaoValor {
  NaoNegativo,
  // Equal to the sum of one value of every procedure of the guide.
  SomaDosProcedimentos,
  // Equal to the sum of the guide's paid totals.
  SomaDosTotaisPagos,
};

struct TValorRegra {
  // Three-digit field number, not unique: 059 has two rows, as its amount is held against two
  // sums.
  std::string_view Campo;
  TValorDaGuia Elemento;
  TVerificacaoValor Verificacao;
  // Accessor of the amount each procedure contributes. It must be set when Verificacao is
  // SomaDosProcedimentos, since CheckRow passes it on untested, and is nullptr in the other rows.
  TValorDoProcedimento Parcela;
  // {} the declared amount; for a sum, then the expected one.
  std::string_view Reason;
};

// What the guide's paid value totals, in the order of the sum.
const TValorDaGuia kTotaisPagos[] = {
    &IValoresGuiaMonitoramento::ValorTotalPagoProcedimentos,
    &IValoresGuiaMonitoramento::ValorTotalDiarias,
    &IValoresGuiaMonitoramento::ValorTotalTaxas,
    &IValoresGuiaMonitoramento::ValorTotalMateriais,
    &IValoresGuiaMonitoramento::ValorTotalOPME,
    &IValoresGuiaMonitoramento::ValorTotalMedicamentos,
};

const TValorRegra kValores[] = {
    {"050", &IValoresGuiaMonitoramento::ValorTotalInformado,
     TVerificacaoValor::SomaDosProcedimentos, &IProcedimentoMonitoramento::ValorInformado,
     "O valor total informado da guia deve ser igual à soma dos valores informados de "
     "procedimentos ou itens assistenciais. O valor {} foi encontrado, porém o esperado é {}."},
    {"051", &IValoresGuiaMonitoramento::ValorProcessado, TVerificacaoValor::NaoNegativo, nullptr,
     "O valor total processado pela operadora deve ser igual ou maior que zero. Porém o valor {} "
     "foi encontrado."},
    {"052", &IValoresGuiaMonitoramento::ValorTotalPagoProcedimentos, TVerificacaoValor::NaoNegativo,
     nullptr,
     "O valor total pago de procedimentos deve ser igual ou maior que zero. Porém o valor {} foi "
     "encontrado."},
    {"053", &IValoresGuiaMonitoramento::ValorTotalDiarias, TVerificacaoValor::NaoNegativo, nullptr,
     "O valor total pago de diárias deve ser igual ou maior que zero. Porém o valor {} foi "
     "encontrado."},
    {"054", &IValoresGuiaMonitoramento::ValorTotalTaxas, TVerificacaoValor::NaoNegativo, nullptr,
     "O valor total pago de taxas e aluguéis deve ser igual ou maior que zero. Porém o valor {} "
     "foi encontrado."},
    {"055", &IValoresGuiaMonitoramento::ValorTotalMateriais, TVerificacaoValor::NaoNegativo,
     nullptr,
     "O valor total pago de materiais deve ser igual ou maior que zero. Porém o valor {} foi "
     "encontrado."},
    {"056", &IValoresGuiaMonitoramento::ValorTotalOPME, TVerificacaoValor::NaoNegativo, nullptr,
     "O valor total pago de OPME deve ser igual ou maior que zero. Porém o valor {} foi "
     "encontrado."},
    {"057", &IValoresGuiaMonitoramento::ValorTotalMedicamentos, TVerificacaoValor::NaoNegativo,
     nullptr,
     "O valor total pago de medicamentos deve ser igual ou maior que zero. Porém o valor {} foi "
     "encontrado."},
    {"058", &IValoresGuiaMonitoramento::ValorGlosaGuia, TVerificacaoValor::NaoNegativo, nullptr,
     "O valor total de glosa deve ser igual ou maior que zero. Porém o valor {} foi encontrado."},
    {"059", &IValoresGuiaMonitoramento::ValorPagoGuia, TVerificacaoValor::SomaDosTotaisPagos,
     nullptr,
     "O valor total pago ao prestador deve ser igual à soma dos dos valores dos campos abaixo no "
     "mesmo lançamento: \r\n"
     "  - Valor total pago dos procedimentos (052)\r\n"
     "  - Valor total de diárias (053)\r\n"
     "  - Valor total de taxas (054)\r\n"
     "  - Valor total de materiais (055)\r\n"
     "  - Valor total de OPME (056)\r\n"
     "  - Valor total de medicamentos (057)\r\n"
     "O valor {} foi encontrado, porém o esperado é {}."},
    {"059", &IValoresGuiaMonitoramento::ValorPagoGuia, TVerificacaoValor::SomaDosProcedimentos,
     &IProcedimentoMonitoramento::ValorPagoProc,
     "O valor total pago ao prestador deve ser igual à soma do campo Valor pago ao prestador "
     "executante ou reembolsado ao beneficiário (campo 073) dos procedimentos ou itens "
     "assistenciais do mesmo lançamento. O valor {} foi encontrado, porém o esperado é {}."},
    {"060", &IValoresGuiaMonitoramento::ValorPagoFornecedores,
     TVerificacaoValor::SomaDosProcedimentos, &IProcedimentoMonitoramento::ValorPagoFornecedor,
     "O valor total pago diretamente aos fornecedores deve ser igual à soma do campo Valor pago "
     "diretamente ao fornecedor (campo 074) dos procedimentos ou itens assistenciais do mesmo "
     "lançamento. O valor {} foi encontrado, porém o esperado é {}."},
    {"061", &IValoresGuiaMonitoramento::ValorTotalTabelaPropria, TVerificacaoValor::NaoNegativo,
     nullptr,
     "O valor total pago em tabela própria da operadora deve ser igual ou maior que zero. Porém o "
     "valor {} foi encontrado."},
    {"084", &IValoresGuiaMonitoramento::ValorTotalCoParticipacao,
     TVerificacaoValor::SomaDosProcedimentos, &IProcedimentoMonitoramento::ValorCoParticipacao,
     "O valor total de coparticipação deve ser igual à soma do valor de coparticipação (campo "
     "085) dos procedimentos ou itens assistenciais do mesmo lançamento. O valor {} foi "
     "encontrado, porém o esperado é {}."},
};

// The values given, added in order from 0 and rounded to cents.
double SomaDosProcedimentos(TLeituraGuia& guia, TValorDoProcedimento parcela) {
  double total = 0;
  for (TLeituraProcedimento& procedimento : guia.Procedimentos()) {
    const auto& valor = procedimento.Valor(parcela);
    // A missing amount adds nothing: procedures with 10.00, none and 5.50 total 15.50. With no
    // amounts at all the expected total is 0.
    if (valor.HasNode()) total += valor.ValueOrDefault();
  }
  // Binary doubles leave a residue when added, as 0.1 + 0.2 gives 0.30000000000000004; rounding
  // removes it before the comparison and the message.
  return utils::TMathUtils::RoundTo(total, -2);
}

double SomaDosTotaisPagos(TLeituraGuia& guia) {
  double total = 0;
  // These six are the fields the first 059 text lists, 052 to 057, so the array and the text have
  // to change together.
  for (const TValorDaGuia totalPago : kTotaisPagos) {
    const auto& valor = guia.Valor(totalPago);
    // With 052 at 100.00, 055 at 20.50 and the other four missing, the sum is 120.50.
    if (valor.HasNode()) total += valor.ValueOrDefault();
  }
  return utils::TMathUtils::RoundTo(total, -2);
}

class TValorValidation final : public TCampoTabelaValidation<TValorRegra> {
 public:
  TValorValidation(std::string_view key, const TGuiaMonitoramentoContext& context)
      : TCampoTabelaValidation(key, context, kValores) {}

 protected:
  void CheckRow(TLeituraGuia& guia, const TValorRegra& regra) override {
    // A missing parent or amount ends the check without a message: a total that is not in the file
    // is not taken as 0 and held against a sum.
    if (!guia.ValoresGuia()->HasNode()) return;
    const auto& elemento = guia.Valor(regra.Elemento);
    if (!elemento.HasNode()) return;
    const double declarado = elemento.ValueOrDefault();
    // The amounts are written only for a message: most values pass.
    if (regra.Verificacao == TVerificacaoValor::NaoNegativo) {
      // Zero passes: -0.01 is reported, 0.00 is not. No fix is offered, since there is no sum to
      // say what the amount should be.
      if (declarado < 0) {
        AddError(fmt::format(fmt::runtime(regra.Reason), TPtBrFormat::Amount(declarado)),
                 elemento.XmlNode());
      }
      return;
    }
    const double esperado = regra.Verificacao == TVerificacaoValor::SomaDosTotaisPagos
                                ? SomaDosTotaisPagos(guia)
                                : SomaDosProcedimentos(guia, regra.Parcela);
    if (SameAmount(declarado, esperado)) return;
    // Written once and used twice, so the amount named in the message is the very text the fix
    // carries.
    const std::string soma = TPtBrFormat::Amount(esperado);
    AddErrorWithFix(fmt::format(fmt::runtime(regra.Reason), TPtBrFormat::Amount(declarado), soma),
                    elemento.XmlNode(), soma);
  }
};

// Thirteen names against fourteen rows in kValores, since the two 059 rows share campo059.
const TGuiaMonitoramentoRuleEntry kRules[] = {
    {"campo050", NewGuiaMonitoramentoRule<TValorValidation>},
    {"campo051", NewGuiaMonitoramentoRule<TValorValidation>},
    {"campo052", NewGuiaMonitoramentoRule<TValorValidation>},
    {"campo053", NewGuiaMonitoramentoRule<TValorValidation>},
    {"campo054", NewGuiaMonitoramentoRule<TValorValidation>},
    {"campo055", NewGuiaMonitoramentoRule<TValorValidation>},
    {"campo056", NewGuiaMonitoramentoRule<TValorValidation>},
    {"campo057", NewGuiaMonitoramentoRule<TValorValidation>},
    {"campo058", NewGuiaMonitoramentoRule<TValorValidation>},
    {"campo059", NewGuiaMonitoramentoRule<TValorValidation>},
    {"campo060", NewGuiaMonitoramentoRule<TValorValidation>},
    {"campo061", NewGuiaMonitoramentoRule<TValorValidation>},
    {"campo084", NewGuiaMonitoramentoRule<TValorValidation>},
};

}  // namespace

// The span points into a static array, so it stays valid for the whole run and callers need not
// copy it.
std::span<const TGuiaMonitoramentoRuleEntry> ValoresCampoRules() {
  return kRules;
}

}  // namespace vexa::tiss::validation

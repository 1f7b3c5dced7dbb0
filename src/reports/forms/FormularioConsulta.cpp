/*
 * Maps a consultation guide to a single page record, box by box. The form has no table here, so
 * neither page counting nor row fields are needed, and the field names are written out in the form
 * that Campo(box) would give. The names must match those that the layout looks up, as a value
 * under another name would not be found.
 */
#include "reports/forms/FormularioConsulta.h"

#include "reports/forms/FormValues.h"

namespace vexa::reports::forms {

using namespace tiss::binding;

const TFormLayout& TFormularioConsultaReport::Layout() const {
  return FormLayout("consulta");
}

void TFormularioConsultaReport::PreencherDTO(IGuiaTiss& guia,
                                             std::vector<TFormRecord>& pages) const {
  // The kind is checked before a record is added, so a guide of another kind leaves `pages` as it
  // was.
  auto& consulta = GuiaDoFormulario<IGuiaConsulta>(
      guia, "O formulário de consulta imprime somente guias de consulta.");
  TFormRecord& dto = pages.emplace_back();
  const auto cabecalho = consulta.Cabecalho();
  dto["Campo01"] = Texto(cabecalho->RegistroAns());
  dto["Campo02"] = Texto(cabecalho->NumeroGuiaPrestador());
  dto["Campo03"] = Texto(consulta.NumeroGuiaOperadora());
  const auto beneficiario = consulta.DadosBeneficiario();
  dto["Campo04"] = Texto(beneficiario->NumeroCarteira());
  dto["Campo06"] = Texto(beneficiario->AtendimentoRN());
  dto["Campo07"] = Texto(beneficiario->NomeBeneficiario());
  dto["Campo08"] = Texto(beneficiario->NumeroCNS());
  const auto contratado = consulta.ContratadoExecutante();
  // This form prints a CPF or CNPJ as the file writes it, without the mask.
  dto["Campo09"] = CodigoNaOperadora(*contratado, TMascara::Nenhuma);
  dto["Campo10"] = Texto(contratado->Nome());
  dto["Campo11"] = Texto(contratado->CNES());
  const auto profissional = consulta.ProfissionalExecutante();
  dto["Campo12"] = Texto(profissional->Nome());
  dto["Campo13"] = Texto(profissional->Conselho());
  dto["Campo14"] = Texto(profissional->NumeroConselho());
  dto["Campo15"] = Texto(profissional->UF());
  dto["Campo16"] = Texto(profissional->CBOS());
  dto["Campo17"] = Texto(consulta.IndicacaoAcidente());
  const auto atendimento = consulta.DadosAtendimento();
  dto["Campo18"] = Data(atendimento->DataAtendimento());
  dto["Campo19"] = Texto(atendimento->TipoConsulta());
  const auto procedimento = atendimento->Procedimento();
  dto["Campo20"] = Texto(procedimento->CodigoTabela());
  dto["Campo21"] = Texto(procedimento->CodigoProcedimento());
  // An absent price prints as "0,00", not as a blank.
  dto["Campo22"] = Valor(procedimento->ValorProcedimento());
  dto["Campo23"] = Texto(consulta.Observacao());
}

}  // namespace vexa::reports::forms

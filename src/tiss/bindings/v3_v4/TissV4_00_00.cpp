#include "tiss/bindings/v3_v4/TissV4_00_00.h"

#include <vector>

#include "tiss/bindings/common/DeclarationPatches.h"
#include "tiss/bindings/common/GuiaPartBindings.h"

namespace vexa::tiss::binding::v4_00_00 {
namespace {

using xml::BindingFactory;
using xml::Choice;
using xml::ComplexElement;
using xml::Sequence;
using xml::SimpleElement;
using xml::TBindingContent;

// What is left of a beneficiary.
std::vector<TBindingContent> BeneficiarioParts() {
  return {SimpleElement("ans:numeroCarteira").Getter("NumeroCarteira"),
          SimpleElement("ans:atendimentoRN").Getter("AtendimentoRN")};
}

// The contracted party's identification: one of three codes, with no name beside it.
TBindingContent ContratadoIdentificacao() {
  return Choice(
      {SimpleElement("ans:codigoPrestadorNaOperadora").Getter("CodigoPrestadorNaOperadora"),
       SimpleElement("ans:cpfContratado").Getter("Cpf"),
       SimpleElement("ans:cnpjContratado").Getter("Cnpj")});
}

}  // namespace

const TArquivoTissClass& TArquivoTissV4_00_00() {
  static const TArquivoTissClass versionClass{
      "TArquivoTissV4_00_00", "4.00.00", "ans", {v4_00_00::TMensagemTiss, nullptr, nullptr}};
  return versionClass;
}

// ---- message, batch and guides ----

const TXmlBindingDeclaration& TMensagemTiss() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_05_00::TMensagemTiss(), {{"ans:prestadorParaOperadora", TPrestadorParaOperadora}});
  return declaration;
}

const TXmlBindingDeclaration& TPrestadorParaOperadora() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_05_00::TPrestadorParaOperadora(), {{"ans:loteGuias", TLoteGuias}});
  return declaration;
}

const TXmlBindingDeclaration& TLoteGuias() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_05_00::TLoteGuias(), {{"ans:guiasTISS", TGuiasTiss}});
  return declaration;
}

const TXmlBindingDeclaration& TGuiasTiss() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_05_00::TGuiasTiss(), {{"ans:guiaConsulta", TGuiaConsulta},
                                       {"ans:guiaSP-SADT", TGuiaSpSadt},
                                       {"ans:guiaResumoInternacao", TGuiaResumoInternacao},
                                       {"ans:guiaHonorarios", TGuiaHonorarios},
                                       {"ans:guiaOdonto", TGuiaOdonto}});
  return declaration;
}

const TXmlBindingDeclaration& TGuiaConsulta() {
  static const TXmlBindingDeclaration declaration = Rebound(
      v3_05_00::TGuiaConsulta(), {{"ans:dadosBeneficiario", TDadosBeneficiario},
                                  {"ans:contratadoExecutante", TContratadoExecutanteConsulta},
                                  {"ans:dadosAtendimento", TDadosAtendimentoConsulta}});
  return declaration;
}

const TXmlBindingDeclaration& TGuiaSpSadt() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_05_00::TGuiaSpSadt(), {{"ans:dadosBeneficiario", TDadosBeneficiario},
                                        {"ans:dadosSolicitante", TDadosSolicitante},
                                        {"ans:dadosExecutante", TDadosExecutante},
                                        {"ans:dadosAtendimento", TDadosAtendimento}});
  return declaration;
}

// The executant is bound as the SP/SADT guide's from this version on.
const TXmlBindingDeclaration& TGuiaResumoInternacao() {
  static const TXmlBindingDeclaration declaration = Rebound(
      v3_05_00::TGuiaResumoInternacao(),
      {{"ans:dadosBeneficiario", TDadosBeneficiario}, {"ans:dadosExecutante", TDadosExecutante}});
  return declaration;
}

const TXmlBindingDeclaration& TGuiaHonorarios() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_05_00::TGuiaHonorarios(),
              {{"ans:beneficiario", TDadosBeneficiarioHonorarios},
               {"ans:dadosContratadoExecutante", TContratadoExecutanteHonorarios}});
  return declaration;
}

// The plan and the company are still read from the guide; the telephone and the holder no
// longer are (the schema of this version has dropped them, and no valid file holds them).
const TXmlBindingDeclaration& TGuiaOdonto() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_05_00::TGuiaOdonto(),
              {{"ans:dadosBeneficiario", TDadosBeneficiarioOdonto},
               {"ans:dadosProfissionaisResponsaveis", TDadosProfissionaisResponsaveis}})
          .OverrideGetterName("ans:numeroTelefone", "")
          .OverrideGetterName("ans:nomeTitular", "");
  return declaration;
}

// ---- beneficiaries ----

const TXmlBindingDeclaration& TDadosBeneficiario() {
  static const TXmlBindingDeclaration declaration("TDadosBeneficiario",
                                                  BindingFactory<TDadosBeneficiarioBinding<>>,
                                                  Sequence(BeneficiarioParts()));
  return declaration;
}

const TXmlBindingDeclaration& TDadosBeneficiarioHonorarios() {
  static const TXmlBindingDeclaration declaration("TDadosBeneficiarioHonorarios",
                                                  BindingFactory<TDadosBeneficiarioBinding<>>,
                                                  Sequence(BeneficiarioParts()));
  return declaration;
}

// The plan and the company stand in the guide.
const TXmlBindingDeclaration& TDadosBeneficiarioOdonto() {
  static const TXmlBindingDeclaration declaration("TDadosBeneficiarioOdonto",
                                                  BindingFactory<TDadosBeneficiarioOdontoBinding>,
                                                  Sequence(BeneficiarioParts()));
  return declaration;
}

// ---- requester, contracted parties and professionals ----

// The requester's name stands beside its identification and is read through it.
const TXmlBindingDeclaration& TDadosSolicitante() {
  static const TXmlBindingDeclaration declaration(
      "TDadosSolicitante", BindingFactory<TDadosSolicitanteBinding>,
      Sequence({ComplexElement("ans:contratadoSolicitante", TContratadoSolicitanteDados)
                    .Getter("ContratadoSolicitante"),
                SimpleElement("ans:nomeContratadoSolicitante").Getter("ContratadoSolicitante.Nome"),
                ComplexElement("ans:profissionalSolicitante", v3_05_00::TProfissionalDados)
                    .Getter("ProfissionalSolicitante")}));
  return declaration;
}

const TXmlBindingDeclaration& TContratadoSolicitanteDados() {
  static const TXmlBindingDeclaration declaration("TContratadoSolicitanteDados",
                                                  BindingFactory<TContratadoDadosBinding<>>,
                                                  ContratadoIdentificacao());
  return declaration;
}

const TXmlBindingDeclaration& TContratadoDados() {
  static const TXmlBindingDeclaration declaration(
      "TContratadoDados", BindingFactory<TContratadoDadosBinding<>>, ContratadoIdentificacao());
  return declaration;
}

const TXmlBindingDeclaration& TContratadoExecutanteConsulta() {
  static const TXmlBindingDeclaration declaration(
      "TContratadoExecutanteConsulta", BindingFactory<TContratadoExecutanteBinding>,
      Sequence({Sequence({ContratadoIdentificacao()}), SimpleElement("ans:CNES").Getter("CNES")}));
  return declaration;
}

const TXmlBindingDeclaration& TContratadoExecutanteHonorarios() {
  static const TXmlBindingDeclaration declaration(
      "TContratadoExecutanteHonorarios", BindingFactory<TContratadoExecutanteHonorariosBinding>,
      Sequence({SimpleElement("ans:codigonaOperadora").Getter("CodigoPrestadorNaOperadora"),
                SimpleElement("ans:cnesContratadoExecutante").Getter("CNES")}));
  return declaration;
}

const TXmlBindingDeclaration& TDadosExecutante() {
  static const TXmlBindingDeclaration declaration(
      "TDadosExecutante", BindingFactory<TDadosExecutanteBinding>,
      Sequence({ComplexElement("ans:contratadoExecutante", TContratadoDados)
                    .Getter("ContratadoExecutante"),
                SimpleElement("ans:CNES").Getter("CNES")}));
  return declaration;
}

const TXmlBindingDeclaration& TDadosProfissionaisResponsaveis() {
  static const TXmlBindingDeclaration declaration(
      "TDadosProfissionaisResponsaveis", BindingFactory<TDadosProfissionaisResponsaveisBinding>,
      Sequence({SimpleElement("ans:nomeProfSolic").Getter("NomeProfissionalSolicitante"),
                SimpleElement("ans:croSolic").Getter("CroSolicitante"),
                SimpleElement("ans:ufSolic").Getter("UfSolicitante"),
                SimpleElement("ans:cbosSolic").Getter("CbosSolicitante"),
                SimpleElement("ans:codigoProfExec").Getter("CodigoProfissionalExecutante"),
                SimpleElement("ans:croExec").Getter("CroExecutante"),
                SimpleElement("ans:ufExec").Getter("UfExecutante"),
                SimpleElement("ans:cnesExec").Getter("CnesExecutante"),
                SimpleElement("ans:nomeProfExec2").Getter("NomeProfissionalExecutante2"),
                SimpleElement("ans:croExec2").Getter("CroExecutante2"),
                SimpleElement("ans:ufExec2").Getter("UfExecutante2"),
                SimpleElement("ans:cbosExec2").Getter("CbosExecutante2")}));
  return declaration;
}

// ---- attendance ----

const TXmlBindingDeclaration& TDadosAtendimento() {
  static const TXmlBindingDeclaration declaration(
      "TDadosAtendimento", BindingFactory<TDadosAtendimentoBinding>,
      Sequence({SimpleElement("ans:tipoAtendimento").Getter("TipoAtendimento"),
                SimpleElement("ans:indicacaoAcidente").Getter("IndicacaoAcidente"),
                SimpleElement("ans:tipoConsulta").Getter("TipoConsulta"),
                SimpleElement("ans:motivoEncerramento").Getter("MotivoEncerramento"),
                SimpleElement("ans:regimeAtendimento").Getter("RegimeAtendimento"),
                SimpleElement("ans:saudeOcupacional").Getter("SaudeOcupacional")}));
  return declaration;
}

const TXmlBindingDeclaration& TDadosAtendimentoConsulta() {
  static const TXmlBindingDeclaration declaration(
      "TDadosAtendimentoConsulta", BindingFactory<TDadosAtendimentoConsultaBinding>,
      Sequence({SimpleElement("ans:coberturaEspecial").Getter("CoberturaEspecial"),
                SimpleElement("ans:regimeAtendimento").Getter("RegimeAtendimento"),
                SimpleElement("ans:saudeOcupacional").Getter("SaudeOcupacional"),
                SimpleElement("ans:dataAtendimento").Getter("DataAtendimento"),
                SimpleElement("ans:tipoConsulta").Getter("TipoConsulta"),
                ComplexElement("ans:procedimento", v3_05_00::TProcedimentoConsulta)
                    .Getter("Procedimento")}));
  return declaration;
}

}  // namespace vexa::tiss::binding::v4_00_00

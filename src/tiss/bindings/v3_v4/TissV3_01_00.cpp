/*
 * Builds the 3.01.00 bindings by copying 3.00.01 declarations and patching what the schema
 * changed. Control runs from the version record to the message root, then through batch and guides
 * down to the changed parts. A copied parent still names the earlier child class, so a change deep
 * in the tree forces a new declaration for its ancestors up to the root. Children are passed as
 * functions, and each declaration is a function-local static, built on first call and then shared
 * by reference for the rest of the program.
 */
#include "tiss/bindings/v3_v4/TissV3_01_00.h"

#include "tiss/bindings/common/DeclarationPatches.h"
#include "tiss/bindings/common/DeclarationTerms.h"
#include "tiss/bindings/common/GuiaBindings.h"
#include "tiss/bindings/common/GuiaPartBindings.h"
#include "tiss/bindings/v3_v4/Monitoramento3x.h"

namespace vexa::tiss::binding::v3_01_00 {
namespace {

using namespace declaration_terms;

}  // namespace

const TArquivoTissClass& TArquivoTissV3_01_00() {
  // Quality monitoring does not exist in this version.
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_01_00",
      "3.01.00",
      "ans",
      {v3_01_00::TMensagemTiss, v3_01_00::TMonitoramento, nullptr}};
  return versionClass;
}

// ---- message, header and batch ----

const TXmlBindingDeclaration& TMensagemTiss() {
  // Unqualified names here find this namespace's own classes, which hide those brought in by the
  // using-directive. The qualified call fetches the earlier declaration to copy; unqualified, it
  // would call this very function while its static is still being initialised.
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_00_01::TMensagemTiss(), {{"ans:cabecalho", TCabecalhoMensagemTiss},
                                          {"ans:prestadorParaOperadora", TPrestadorParaOperadora}});
  return declaration;
}

// The signature left the header; the login still holds its place.
const TXmlBindingDeclaration& TCabecalhoMensagemTiss() {
  static const TXmlBindingDeclaration declaration =
      Patched(v3_00_01::TCabecalhoMensagemTiss(), {Remove("ans:assinaturaDigital")});
  return declaration;
}

// Nothing changes at this level; it exists so that loteGuias leads to this version's batch and not
// to the 3.00.01 one.
const TXmlBindingDeclaration& TPrestadorParaOperadora() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_00_01::TPrestadorParaOperadora(), {{"ans:loteGuias", TLoteGuias}});
  return declaration;
}

const TXmlBindingDeclaration& TLoteGuias() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_00_01::TLoteGuias(), {{"ans:guiasTISS", TGuiasTiss}});
  return declaration;
}

// The fees guide is guiaHonorarios from this version on.
const TXmlBindingDeclaration& TGuiasTiss() {
  // Rebind suffices where the tag is unchanged and only the class differs. The fees guide changes
  // both tag and class, so its entry is replaced whole, and the new entry must state its list form
  // and getter again.
  static const TXmlBindingDeclaration declaration = Patched(
      v3_00_01::TGuiasTiss(),
      {Rebind("ans:guiaSP-SADT", TGuiaSpSadt),
       Rebind("ans:guiaResumoInternacao", TGuiaResumoInternacao),
       Replace(
           "ans:guiaHonorarioIndividual",
           {ComplexElementList("ans:guiaHonorarios", TGuiaHonorarios).Getter("GuiasHonorarios")})});
  return declaration;
}

// ---- guides ----

const TXmlBindingDeclaration& TGuiaSpSadt() {
  // Both children are rebound because their content changes below: the executant gains a group,
  // and the attendance a renamed element.
  static const TXmlBindingDeclaration declaration = Rebound(
      v3_00_01::TGuiaSpSadt(),
      {{"ans:dadosExecutante", TDadosExecutante}, {"ans:dadosAtendimento", TDadosAtendimento}});
  return declaration;
}

const TXmlBindingDeclaration& TGuiaResumoInternacao() {
  static const TXmlBindingDeclaration declaration = Rebound(
      v3_00_01::TGuiaResumoInternacao(), {{"ans:dadosSaidaInternacao", TDadosSaidaInternacao}});
  return declaration;
}

// The beneficiary is a group of its own; the authorisation still stands in the guide.
const TXmlBindingDeclaration& TGuiaHonorarios() {
  // The new group takes the position of numeroCarteira, which keeps schema order. The name and
  // newborn elements are removed here because the group now holds them; left in, they would be
  // declared at both levels.
  static const TXmlBindingDeclaration declaration =
      Patched(v3_00_01::TGuiaHonorarios(),
              {Replace("ans:numeroCarteira",
                       {ComplexElement("ans:beneficiario", TDadosBeneficiarioHonorarios)
                            .Getter("DadosBeneficiario")}),
               Remove("ans:nomeBeneficiario"), Remove("ans:atendimentoRN"),
               Rebind("ans:procedimentosRealizados", TProcedimentosRealizadosHonorarios)});
  return declaration;
}

// ---- guide parts ----

// No card number of the national health system here.
const TXmlBindingDeclaration& TDadosBeneficiarioHonorarios() {
  // Written out in full, not patched from an earlier beneficiary class. The getters are relative
  // to the object that the guide reaches through DadosBeneficiario, so numeroCarteira is served by
  // DadosBeneficiario and then NumeroCarteira.
  static const TXmlBindingDeclaration declaration(
      "TDadosBeneficiarioHonorarios", BindingFactory<TDadosBeneficiarioBinding<>>,
      Sequence({SimpleElement("ans:numeroCarteira").Getter("NumeroCarteira"),
                SimpleElement("ans:nomeBeneficiario").Getter("NomeBeneficiario"),
                SimpleElement("ans:atendimentoRN").Getter("AtendimentoRN")}));
  return declaration;
}

// The executant's code and name are a group of their own.
const TXmlBindingDeclaration& TDadosExecutante() {
  // The group reuses the existing contractor class, which the qualified name reaches in 3.00.00
  // through the using-directive of 3.00.01.
  static const TXmlBindingDeclaration declaration =
      Patched(v3_00_01::TDadosExecutante(),
              {Replace("ans:codigonaOperadora",
                       {ComplexElement("ans:contratadoExecutante", v3_00_01::TContratadoDados)
                            .Getter("ContratadoExecutante")}),
               Remove("ans:nomeContratado")});
  return declaration;
}

const TXmlBindingDeclaration& TDadosAtendimento() {
  static const TXmlBindingDeclaration declaration =
      Patched(v3_00_01::TDadosAtendimento(), {Rename("ans:motivoSaida", "ans:motivoEncerramento")});
  return declaration;
}

// The same new tag as in the attendance, but the old one differs: here it is
// motivoSaidaInternacao, there motivoSaida.
const TXmlBindingDeclaration& TDadosSaidaInternacao() {
  static const TXmlBindingDeclaration declaration =
      Patched(v3_00_01::TDadosSaidaInternacao(),
              {Rename("ans:motivoSaidaInternacao", "ans:motivoEncerramento")});
  return declaration;
}

// The copy gets a name of its own because the class it comes from stays available, unchanged, in
// this namespace under the old name.
const TXmlBindingDeclaration& TProcedimentosRealizadosHonorarios() {
  static const TXmlBindingDeclaration declaration =
      Patched("TProcedimentosRealizadosHonorarios", v3_00_01::TProcedimentosRealizados(),
              {Rebind("ans:procedimentoRealizado", TProcedimentoHonorarios)});
  return declaration;
}

// The procedure's professionals follow its values.
const TXmlBindingDeclaration& TProcedimentoHonorarios() {
  static const TXmlBindingDeclaration declaration = Patched(
      "TProcedimentoHonorarios", v3_00_01::TProcedimento(),
      {Replace("ans:equipeSadt",
               {ComplexElementList("ans:profissionais", TEquipeHonorarios).Getter("Equipe")})});
  return declaration;
}

// The professional's code stands in the element itself (codigoContratado), so CodigoProfissional
// is a placeholder over it; the other elements are the SP/SADT team's, spelt out.
const TXmlBindingDeclaration& TEquipeHonorarios() {
  // The dotted getter takes two steps for one tag: codigoContratado is served by
  // CodigoProfissional, then by its CodigoPrestadorNaOperadora, with no enclosing element in the
  // XML. Patch entries look up the earlier tags, so the left-hand names must be those of TEquipe.
  static const TXmlBindingDeclaration declaration =
      Patched("TEquipeHonorarios", v3_00_01::TEquipe(),
              {Rename("ans:grauPart", "ans:grauParticipacao"),
               Replace("ans:codProfissional",
                       {SimpleElement("ans:codigoContratado")
                            .Getter("CodigoProfissional.CodigoPrestadorNaOperadora")}),
               Rename("ans:nomeProf", "ans:nomeProfissional"),
               Rename("ans:conselho", "ans:conselhoProfissional"), Rename("ans:CBOS", "ans:CBO")});
  return declaration;
}

}  // namespace vexa::tiss::binding::v3_01_00

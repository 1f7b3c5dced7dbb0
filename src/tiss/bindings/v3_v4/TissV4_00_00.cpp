/*
 * Derives the bindings of 4.00.00 from those of 3.05.00: Patched removes, adds or rebinds elements
 * in the parts that changed, and Rebound leads the guides and the declarations above them, up to
 * TMensagemTiss, to the new parts. A changed part takes effect only if its whole path to the root
 * is rebuilt here. Bases written with v3_05_00:: are looked up through the using-directives in the
 * earlier namespaces, so the base of TGuiaSpSadt is the one of v3_04_00. Each declaration is built
 * on the first call and kept in a local static.
 */
#include "tiss/bindings/v3_v4/TissV4_00_00.h"

#include "tiss/bindings/common/DeclarationPatches.h"

namespace vexa::tiss::binding::v4_00_00 {
namespace {

using xml::SimpleElement;

}  // namespace

const TArquivoTissClass& TArquivoTissV4_00_00() {
  static const TArquivoTissClass versionClass{
      "TArquivoTissV4_00_00", "4.00.00", "ans", {v4_00_00::TMensagemTiss, nullptr, nullptr}};
  return versionClass;
}

// ---- message, batch and guides ----

const TXmlBindingDeclaration& TMensagemTiss() {
  // The qualified base is the earlier declaration, while the bare TPrestadorParaOperadora is the
  // function of this namespace, which hides its namesakes from earlier versions.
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
  // The consultation guide is in the list too, unlike in 3.04.00, because its beneficiary,
  // executant and attendance change as well.
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_05_00::TGuiasTiss(), {{"ans:guiaConsulta", TGuiaConsulta},
                                       {"ans:guiaSP-SADT", TGuiaSpSadt},
                                       {"ans:guiaResumoInternacao", TGuiaResumoInternacao},
                                       {"ans:guiaHonorarios", TGuiaHonorarios},
                                       {"ans:guiaOdonto", TGuiaOdonto}});
  return declaration;
}

const TXmlBindingDeclaration& TGuiaConsulta() {
  // TDadosBeneficiario is shared with the SP/SADT and hospitalisation guides; the executant and
  // the attendance have declarations that only the consultation uses.
  static const TXmlBindingDeclaration declaration = Rebound(
      v3_05_00::TGuiaConsulta(), {{"ans:dadosBeneficiario", TDadosBeneficiario},
                                  {"ans:contratadoExecutante", TContratadoExecutanteConsulta},
                                  {"ans:dadosAtendimento", TDadosAtendimentoConsulta}});
  return declaration;
}

const TXmlBindingDeclaration& TGuiaSpSadt() {
  // The procedure and expense lists are not rebound, so they keep the numbered items of 3.04.00.
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_05_00::TGuiaSpSadt(), {{"ans:dadosBeneficiario", TDadosBeneficiario},
                                        {"ans:dadosSolicitante", TDadosSolicitante},
                                        {"ans:dadosExecutante", TDadosExecutante},
                                        {"ans:dadosAtendimento", TDadosAtendimento}});
  return declaration;
}

// The executant is bound as the SP/SADT guide's from this version on.
const TXmlBindingDeclaration& TGuiaResumoInternacao() {
  // Since TDadosExecutante serves two guides, a change to it for one of them changes the other.
  static const TXmlBindingDeclaration declaration = Rebound(
      v3_05_00::TGuiaResumoInternacao(),
      {{"ans:dadosBeneficiario", TDadosBeneficiario}, {"ans:dadosExecutante", TDadosExecutante}});
  return declaration;
}

const TXmlBindingDeclaration& TGuiaHonorarios() {
  // Both elements have other names in this guide than in the SP/SADT guide, and declarations of
  // their own.
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_05_00::TGuiaHonorarios(),
              {{"ans:beneficiario", TDadosBeneficiarioHonorarios},
               {"ans:dadosContratadoExecutante", TContratadoExecutanteHonorarios}});
  return declaration;
}

// The plan and the company are still read from the guide; the telephone and the holder no
// longer are (the schema of this version has dropped them, and no valid file holds them).
const TXmlBindingDeclaration& TGuiaOdonto() {
  // The overrides act on the new declaration that Rebound returns, so the dental guide of 3.05.00
  // keeps its getters.
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_05_00::TGuiaOdonto(),
              {{"ans:dadosBeneficiario", TDadosBeneficiarioOdonto},
               {"ans:dadosProfissionaisResponsaveis", TDadosProfissionaisResponsaveis}})
          .OverrideGetterName("ans:numeroTelefone", "")
          .OverrideGetterName("ans:nomeTitular", "");
  return declaration;
}

// ---- beneficiaries ----

// A beneficiary is no longer named; the card of the national health system is gone.
const TXmlBindingDeclaration& TDadosBeneficiario() {
  // Three guides use this declaration: consultation, SP/SADT and hospitalisation summary.
  static const TXmlBindingDeclaration declaration = Patched(
      v3_05_00::TDadosBeneficiario(), {Remove("ans:nomeBeneficiario"), Remove("ans:numeroCNS")});
  return declaration;
}

const TXmlBindingDeclaration& TDadosBeneficiarioHonorarios() {
  // Only the name is removed here, where the other two beneficiary declarations also lose
  // numeroCNS.
  static const TXmlBindingDeclaration declaration =
      Patched(v3_05_00::TDadosBeneficiarioHonorarios(), {Remove("ans:nomeBeneficiario")});
  return declaration;
}

// The plan and the company stand in the guide.
const TXmlBindingDeclaration& TDadosBeneficiarioOdonto() {
  static const TXmlBindingDeclaration declaration =
      Patched(v3_05_00::TDadosBeneficiarioOdonto(),
              {Remove("ans:nomeBeneficiario"), Remove("ans:numeroCNS")});
  return declaration;
}

// ---- requester, contracted parties and professionals ----

// The contracted parties are identified by one of three codes, with no name beside it; the
// requester's name stands beside its identification and is read through it.
const TXmlBindingDeclaration& TDadosSolicitante() {
  // The name becomes a sibling placed right after the identification, but its getter path still
  // leads through ContratadoSolicitante to Nome. Code that reads the requester's name from the
  // model therefore finds it in the same place, although the element has moved.
  static const TXmlBindingDeclaration declaration = Patched(
      v3_05_00::TDadosSolicitante(),
      {Rebind("ans:contratadoSolicitante", TContratadoSolicitanteDados),
       InsertAfter(
           "ans:contratadoSolicitante",
           {SimpleElement("ans:nomeContratadoSolicitante").Getter("ContratadoSolicitante.Nome")})});
  return declaration;
}

const TXmlBindingDeclaration& TContratadoSolicitanteDados() {
  // An empty patch list gives the content of TContratadoDados under another declaration name. The
  // bare TContratadoDados() is the one of this namespace, already without nomeContratado; calling
  // it here builds it first when it has not been used yet.
  static const TXmlBindingDeclaration declaration =
      Patched("TContratadoSolicitanteDados", TContratadoDados(), {});
  return declaration;
}

const TXmlBindingDeclaration& TContratadoDados() {
  // The removal reaches the executant through TDadosExecutante and the requester through
  // TContratadoSolicitanteDados, so an element added or removed here changes both.
  static const TXmlBindingDeclaration declaration =
      Patched(v3_05_00::TContratadoDados(), {Remove("ans:nomeContratado")});
  return declaration;
}

const TXmlBindingDeclaration& TContratadoExecutanteConsulta() {
  static const TXmlBindingDeclaration declaration =
      Patched(v3_05_00::TContratadoExecutanteConsulta(), {Remove("ans:nomeContratado")});
  return declaration;
}

const TXmlBindingDeclaration& TContratadoExecutanteHonorarios() {
  // The fees guide names this element nomeContratadoExecutante, not nomeContratado.
  static const TXmlBindingDeclaration declaration = Patched(
      v3_05_00::TContratadoExecutanteHonorarios(), {Remove("ans:nomeContratadoExecutante")});
  return declaration;
}

const TXmlBindingDeclaration& TDadosExecutante() {
  // Only the contracted party is led to a new declaration; the executant's other elements are
  // taken over.
  static const TXmlBindingDeclaration declaration =
      Patched(v3_05_00::TDadosExecutante(), {Rebind("ans:contratadoExecutante", TContratadoDados)});
  return declaration;
}

const TXmlBindingDeclaration& TDadosProfissionaisResponsaveis() {
  static const TXmlBindingDeclaration declaration =
      Patched(v3_05_00::TDadosProfissionaisResponsaveis(), {Remove("ans:nomeProfExec")});
  return declaration;
}

// ---- attendance ----

const TXmlBindingDeclaration& TDadosAtendimento() {
  // The new elements follow those of 3.05.00, with the regime before the occupational health.
  static const TXmlBindingDeclaration declaration =
      Patched(v3_05_00::TDadosAtendimento(),
              {Append({SimpleElement("ans:regimeAtendimento").Getter("RegimeAtendimento"),
                       SimpleElement("ans:saudeOcupacional").Getter("SaudeOcupacional")})});
  return declaration;
}

const TXmlBindingDeclaration& TDadosAtendimentoConsulta() {
  // Here the additions go in front, unlike in TDadosAtendimento: coberturaEspecial,
  // regimeAtendimento, saudeOcupacional, then the elements of 3.05.00.
  static const TXmlBindingDeclaration declaration =
      Patched(v3_05_00::TDadosAtendimentoConsulta(),
              {Prepend({SimpleElement("ans:coberturaEspecial").Getter("CoberturaEspecial"),
                        SimpleElement("ans:regimeAtendimento").Getter("RegimeAtendimento"),
                        SimpleElement("ans:saudeOcupacional").Getter("SaudeOcupacional")})});
  return declaration;
}

}  // namespace vexa::tiss::binding::v4_00_00

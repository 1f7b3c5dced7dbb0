/*
 * Builds the 3.02.00 bindings, where the one change on the message side is how a fees-guide
 * professional's code is laid out. The team declaration at the bottom is new; the seven above it
 * are copies that differ from 3.01.00 in a single child, together forming the path from the
 * message root to that team. If one link were left out, its parent would go on naming the 3.01.00
 * class and the new team would never be reached. Branches off this path keep their 3.01.00
 * classes.
 */
#include "tiss/bindings/v3_v4/TissV3_02_00.h"

#include "tiss/bindings/common/DeclarationPatches.h"
#include "tiss/bindings/common/DeclarationTerms.h"
#include "tiss/bindings/common/GuiaPartBindings.h"
#include "tiss/bindings/v3_v4/Monitoramento3x.h"

namespace vexa::tiss::binding::v3_02_00 {
namespace {

using namespace declaration_terms;

}  // namespace

const TArquivoTissClass& TArquivoTissV3_02_00() {
  // Quality monitoring does not exist in this version.
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_02_00",
      "3.02.00",
      "ans",
      {v3_02_00::TMensagemTiss, v3_02_00::TMonitoramento, nullptr}};
  return versionClass;
}

const TXmlBindingDeclaration& TMensagemTiss() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_01_00::TMensagemTiss(), {{"ans:prestadorParaOperadora", TPrestadorParaOperadora}});
  return declaration;
}

const TXmlBindingDeclaration& TPrestadorParaOperadora() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_01_00::TPrestadorParaOperadora(), {{"ans:loteGuias", TLoteGuias}});
  return declaration;
}

const TXmlBindingDeclaration& TLoteGuias() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_01_00::TLoteGuias(), {{"ans:guiasTISS", TGuiasTiss}});
  return declaration;
}

// Only the fees guide is rebound. The tag is already guiaHonorarios in the 3.01.00 source, so no
// replacement is needed.
const TXmlBindingDeclaration& TGuiasTiss() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_01_00::TGuiasTiss(), {{"ans:guiaHonorarios", TGuiaHonorarios}});
  return declaration;
}

const TXmlBindingDeclaration& TGuiaHonorarios() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_01_00::TGuiaHonorarios(),
              {{"ans:procedimentosRealizados", TProcedimentosRealizadosHonorarios}});
  return declaration;
}

const TXmlBindingDeclaration& TProcedimentosRealizadosHonorarios() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_01_00::TProcedimentosRealizadosHonorarios(),
              {{"ans:procedimentoRealizado", TProcedimentoHonorarios}});
  return declaration;
}

// The list entry and its Equipe getter come with the copy; only the class bound to profissionais
// is new.
const TXmlBindingDeclaration& TProcedimentoHonorarios() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_01_00::TProcedimentoHonorarios(), {{"ans:profissionais", TEquipeHonorarios}});
  return declaration;
}

// The professional's code is the group codProfissional, as in the SP/SADT team.
const TXmlBindingDeclaration& TEquipeHonorarios() {
  // Spelt out whole, so nothing is inherited from the 3.01.00 team and a later change there does
  // not reach this one. CodigoProfissional is now a real group with a class of its own, which
  // replaces the dotted getter. Tags and getters can differ: CBO is still served by CBOS.
  static const TXmlBindingDeclaration declaration(
      "TEquipeHonorarios", BindingFactory<TEquipeBinding>,
      Sequence({SimpleElement("ans:grauParticipacao").Getter("GrauParticipacao"),
                ComplexElement("ans:codProfissional", v3_01_00::TEquipeProfissionalCodigo)
                    .Getter("CodigoProfissional"),
                SimpleElement("ans:nomeProfissional").Getter("NomeProfissional"),
                SimpleElement("ans:conselhoProfissional").Getter("Conselho"),
                SimpleElement("ans:numeroConselhoProfissional").Getter("NumeroConselho"),
                SimpleElement("ans:UF").Getter("UF"), SimpleElement("ans:CBO").Getter("CBOS")}));
  return declaration;
}

}  // namespace vexa::tiss::binding::v3_02_00

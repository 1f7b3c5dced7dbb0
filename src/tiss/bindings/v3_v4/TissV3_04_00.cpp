/*
 * Derives the bindings of 3.04.00 from those of 3.03.03: the item declarations are patched, and
 * each declaration above them, up to TMensagemTiss, is rebuilt to lead to the patched ones. An
 * item change takes effect only through that whole path; TProcedimento, for example, is reached
 * through TPrestadorParaOperadora, TLoteGuias, TGuiasTiss, TGuiaSpSadt and
 * TProcedimentosExecutados. Each function builds its declaration on the first call and keeps it in
 * a local static, so later calls return the same object.
 */
#include "tiss/bindings/v3_v4/TissV3_04_00.h"

#include "tiss/bindings/common/DeclarationPatches.h"

namespace vexa::tiss::binding::v3_04_00 {
namespace {

using xml::SimpleElement;
using xml::TBindingContent;

// One spelling of the element and its getter for the four procedure kinds and the expense.
TBindingContent SequencialItem() {
  return SimpleElement("ans:sequencialItem").Getter("SequencialItem");
}

}  // namespace

const TArquivoTissClass& TArquivoTissV3_04_00() {
  // The two null pointers stand where 3.03.03 names its monitoring roots, so this version has a
  // message root only.
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_04_00", "3.04.00", "ans", {v3_04_00::TMensagemTiss, nullptr, nullptr}};
  return versionClass;
}

// ---- message, batch and guides ----

const TXmlBindingDeclaration& TMensagemTiss() {
  // The v3_03_03:: on the base is essential: the bare name would mean this very function, entered
  // again while its own static is being initialised, which is undefined behaviour in C++. The same
  // holds for the other functions here that build on their namesake.
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_03::TMensagemTiss(), {{"ans:prestadorParaOperadora", TPrestadorParaOperadora}});
  return declaration;
}

const TXmlBindingDeclaration& TPrestadorParaOperadora() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_03::TPrestadorParaOperadora(), {{"ans:loteGuias", TLoteGuias}});
  return declaration;
}

const TXmlBindingDeclaration& TLoteGuias() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_03::TLoteGuias(), {{"ans:guiasTISS", TGuiasTiss}});
  return declaration;
}

// The consultation guide has no items: it stays the guide of 3.03.03.
const TXmlBindingDeclaration& TGuiasTiss() {
  // A guide kind missing from this list would keep its old items, even with a new declaration of
  // its own further down.
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_03::TGuiasTiss(), {{"ans:guiaSP-SADT", TGuiaSpSadt},
                                       {"ans:guiaResumoInternacao", TGuiaResumoInternacao},
                                       {"ans:guiaHonorarios", TGuiaHonorarios},
                                       {"ans:guiaOdonto", TGuiaOdonto}});
  return declaration;
}

const TXmlBindingDeclaration& TGuiaSpSadt() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_03::TGuiaSpSadt(), {{"ans:procedimentosExecutados", TProcedimentosExecutados},
                                        {"ans:outrasDespesas", TOutrasDespesas}});
  return declaration;
}

const TXmlBindingDeclaration& TGuiaResumoInternacao() {
  // The procedures have a list declaration of their own, but TOutrasDespesas also serves the
  // SP/SADT guide, so a change to TDespesa reaches both guides.
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_03::TGuiaResumoInternacao(),
              {{"ans:procedimentosExecutados", TProcedimentosExecutadosInternacao},
               {"ans:outrasDespesas", TOutrasDespesas}});
  return declaration;
}

const TXmlBindingDeclaration& TGuiaHonorarios() {
  // This guide names its list procedimentosRealizados and the items procedimentoRealizado, unlike
  // the others, and the keys given to Rebound follow those names.
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_03::TGuiaHonorarios(),
              {{"ans:procedimentosRealizados", TProcedimentosRealizadosHonorarios}});
  return declaration;
}

// The dental guide repeats its procedures directly, with no list element of their own.
const TXmlBindingDeclaration& TGuiaOdonto() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_03::TGuiaOdonto(), {{"ans:procedimentosExecutados", TProcedimentoOdonto}});
  return declaration;
}

// ---- item lists ----

const TXmlBindingDeclaration& TProcedimentosExecutados() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_03::TProcedimentosExecutados(), {{"ans:procedimentoExecutado", TProcedimento}});
  return declaration;
}

const TXmlBindingDeclaration& TProcedimentosExecutadosInternacao() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_03::TProcedimentosExecutadosInternacao(),
              {{"ans:procedimentoExecutado", TProcedimentoInternacao}});
  return declaration;
}

const TXmlBindingDeclaration& TProcedimentosRealizadosHonorarios() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_03::TProcedimentosRealizadosHonorarios(),
              {{"ans:procedimentoRealizado", TProcedimentoHonorarios}});
  return declaration;
}

const TXmlBindingDeclaration& TOutrasDespesas() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_03::TOutrasDespesas(), {{"ans:despesa", TDespesa}});
  return declaration;
}

// ---- numbered items ----

const TXmlBindingDeclaration& TProcedimento() {
  // Patched changes the element's own content, where Rebound only leads an existing child to
  // another declaration; the procedure's other elements are taken over from 3.03.03.
  static const TXmlBindingDeclaration declaration =
      Patched(v3_03_03::TProcedimento(), {Prepend({SequencialItem()})});
  return declaration;
}

const TXmlBindingDeclaration& TProcedimentoInternacao() {
  static const TXmlBindingDeclaration declaration =
      Patched(v3_03_03::TProcedimentoInternacao(), {Prepend({SequencialItem()})});
  return declaration;
}

const TXmlBindingDeclaration& TProcedimentoHonorarios() {
  static const TXmlBindingDeclaration declaration =
      Patched(v3_03_03::TProcedimentoHonorarios(), {Prepend({SequencialItem()})});
  return declaration;
}

const TXmlBindingDeclaration& TProcedimentoOdonto() {
  static const TXmlBindingDeclaration declaration =
      Patched(v3_03_03::TProcedimentoOdonto(), {Prepend({SequencialItem()})});
  return declaration;
}

// The linked item names the procedure that the expense belongs to.
const TXmlBindingDeclaration& TDespesa() {
  // The expense then reads sequencialItem, the elements of 3.03.03, itemVinculado.
  static const TXmlBindingDeclaration declaration = Patched(
      v3_03_03::TDespesa(), {Prepend({SequencialItem()}),
                             Append({SimpleElement("ans:itemVinculado").Getter("ItemVinculado")})});
  return declaration;
}

}  // namespace vexa::tiss::binding::v3_04_00

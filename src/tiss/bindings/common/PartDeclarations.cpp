/*
 * Builds the declarations of two small parts under the ans prefix. Each one is a function-local
 * static, constructed once at the first call, so the reference handed out refers to the same
 * object at every call and stays valid afterwards.
 */
#include "tiss/bindings/common/PartDeclarations.h"

#include "tiss/bindings/common/DeclarationTerms.h"
#include "tiss/bindings/common/GuiaPartBindings.h"
#include "tiss/bindings/common/MensagemBindings.h"

namespace vexa::tiss::binding {
namespace {

using namespace declaration_terms;

}  // namespace

const TXmlBindingDeclaration& TEpilogo() {
  static const TXmlBindingDeclaration declaration(
      "TEpilogo", BindingFactory<TEpilogoBinding>,
      Sequence({SimpleElement("ans:hash").Getter("Hash")}));
  return declaration;
}

const TXmlBindingDeclaration& TDenteRegiao() {
  static const TXmlBindingDeclaration declaration(
      "TDenteRegiao", BindingFactory<TDenteRegiaoBinding>,
      Choice({SimpleElement("ans:codDente").Getter("CodigoDente"),
              SimpleElement("ans:codRegiao").Getter("CodigoRegiao")}));
  return declaration;
}

}  // namespace vexa::tiss::binding

/*
 * Builds the 3.02.02 bindings, which differ from 3.02.01 on the message side only in the header.
 * The header is a direct child of the root, so these two declarations are enough, and the provider
 * and operator branches stay as they were.
 */
#include "tiss/bindings/v3_v4/TissV3_02_02.h"

#include "tiss/bindings/common/DeclarationPatches.h"
#include "tiss/bindings/common/DeclarationTerms.h"
#include "tiss/bindings/v3_v4/Monitoramento3x.h"

namespace vexa::tiss::binding::v3_02_02 {
namespace {

using namespace declaration_terms;

}  // namespace

const TArquivoTissClass& TArquivoTissV3_02_02() {
  // Quality monitoring does not exist in this version.
  static const TArquivoTissClass versionClass{
      "TArquivoTissV3_02_02",
      "3.02.02",
      "ans",
      {v3_02_02::TMensagemTiss, v3_02_02::TMonitoramento, nullptr}};
  return versionClass;
}

const TXmlBindingDeclaration& TMensagemTiss() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_02_01::TMensagemTiss(), {{"ans:cabecalho", TCabecalhoMensagemTiss}});
  return declaration;
}

// The header of 3.01.00 with Padrao in the place of versaoPadrao.
const TXmlBindingDeclaration& TCabecalhoMensagemTiss() {
  // WithContent is given the full sequence, so unchanged elements must be listed too, in schema
  // order. The Versao getter now serves Padrao, while falhaNegocio and loginSenhaPrestador hold
  // their places without a getter.
  static const TXmlBindingDeclaration declaration = WithContent(
      v3_02_01::TCabecalhoMensagemTiss(),
      Sequence({ComplexElement("ans:identificacaoTransacao", v3_02_01::TIdentificacaoTransacao)
                    .Getter("IdentificacaoTransacao"),
                SimpleElement("ans:falhaNegocio"),
                ComplexElement("ans:origem", v3_02_01::TIdentificacaoPrestadorOuOperadora)
                    .Getter("Origem"),
                ComplexElement("ans:destino", v3_02_01::TIdentificacaoPrestadorOuOperadora)
                    .Getter("Destino"),
                SimpleElement("ans:Padrao").Getter("Versao"),
                SimpleElement("ans:loginSenhaPrestador")}));
  return declaration;
}

}  // namespace vexa::tiss::binding::v3_02_02

/*
 * Builds the monitoring declarations of 3.01.00 to 3.03.03 as a chain in which each version starts
 * from the one before it and states only its differences. Rebound swaps the class that binds a
 * child, and Patched also adds, moves or removes elements. A file is read from TMonitoramento down
 * through the message, the operator and the guide to the guide's parts. Each declaration is a
 * function-local static, built on first use after the earlier version it is based on. That base
 * must come from an earlier version, since a function that calls itself while its static is being
 * initialised has undefined behaviour.
 */
#include "tiss/bindings/v3_v4/Monitoramento3x.h"

#include <string>
#include <utility>
#include <vector>

#include "tiss/bindings/common/DeclarationPatches.h"
#include "tiss/bindings/common/DeclarationTerms.h"
#include "tiss/bindings/common/GuiaPartBindings.h"
#include "tiss/bindings/common/ModelGetters.h"
#include "tiss/bindings/common/MonitoramentoBindings.h"
#include "tiss/bindings/v3_v4/Monitoramento3xBindings.h"

namespace vexa::tiss::binding {
namespace {

using namespace declaration_terms;

}  // namespace

// ---- 3.01.00 ----

namespace v3_01_00 {

// The child is passed as a function and not called here. The unqualified name resolves to the
// function in this namespace, which is what ties the root to this version's classes.
const TXmlBindingDeclaration& TMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      monitoramento::Monitoramento(TMensagemMonitoramento);
  return declaration;
}

const TXmlBindingDeclaration& TMensagemMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      monitoramento::MensagemMonitoramento(TOperadoraParaAns);
  return declaration;
}

const TXmlBindingDeclaration& TOperadoraParaAns() {
  static const TXmlBindingDeclaration declaration =
      monitoramento::OperadoraParaAns(TGuiaMonitoramento);
  return declaration;
}

// Only the beneficiary class is passed in. The guide's other parts come from the shared
// declaration, so an edit there also affects the 1.xx versions that build on it.
const TXmlBindingDeclaration& TGuiaMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      monitoramento::GuiaMonitoramento(TDadosBeneficiarioMonitoramento);
  return declaration;
}

const TXmlBindingDeclaration& TDadosBeneficiarioMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      monitoramento::DadosBeneficiarioMonitoramento(TIdentificacaoBeneficiarioMonitoramento);
  return declaration;
}

const TXmlBindingDeclaration& TIdentificacaoBeneficiarioMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TIdentificacaoBeneficiarioMonitoramento",
      BindingFactory<TIdentificacaoBeneficiarioMonitoramentoBinding>,
      Choice({SimpleElement("ans:numeroCartaoNacionalSaude").Getter("NumeroCartaoNacionalSaude"),
              ComplexElement("ans:dadosSemCartao", TDadosSemCartaoMonitoramento)
                  .Getter("DadosSemCartao")}));
  return declaration;
}

const TXmlBindingDeclaration& TDadosSemCartaoMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TDadosSemCartaoMonitoramento", BindingFactory<TDadosSemCartaoMonitoramentoBinding<>>,
      Sequence({SimpleElement("ans:sexo").Getter("Sexo"),
                SimpleElement("ans:dataNascimento").Getter("DataNascimento"),
                SimpleElement("ans:municipioResidencia").Getter("MunicipioResidencia")}));
  return declaration;
}

}  // namespace v3_01_00

// ---- 3.02.00 ----

namespace v3_02_00 {

// Nothing changes at this level, but a declaration keeps the classes of its children. The new
// procedure class is therefore reached only if the guide, the operator, the message and the root
// are each rebound in turn. Leaving out one link would send reading back to the 3.01.00 classes
// from that point down.
const TXmlBindingDeclaration& TMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_01_00::TMonitoramento(), {{"ans:Mensagem", TMensagemMonitoramento}});
  return declaration;
}

const TXmlBindingDeclaration& TMensagemMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_01_00::TMensagemMonitoramento(), {{"ans:operadoraParaANS", TOperadoraParaAns}});
  return declaration;
}

const TXmlBindingDeclaration& TOperadoraParaAns() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_01_00::TOperadoraParaAns(), {{"ans:guiaMonitoramento", TGuiaMonitoramento}});
  return declaration;
}

// Only the procedures are rebound; the beneficiary and the other parts stay those of 3.01.00.
const TXmlBindingDeclaration& TGuiaMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_01_00::TGuiaMonitoramento(), {{"ans:procedimentos", TProcedimentoMonitoramento}});
  return declaration;
}

// The base is the declaration shared with 1.xx. Patching gives this version a declaration of its
// own and leaves the shared one as it was.
const TXmlBindingDeclaration& TProcedimentoMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Patched(v3_01_00::TProcedimentoMonitoramento(),
              {monitoramento::ValorInformadoAposQuantidade(), monitoramento::DetalhePacote()});
  return declaration;
}

}  // namespace v3_02_00

// ---- 3.03.00 ----

namespace v3_03_00 {

// Starts from 3.02.02, whose monitoring classes are those of 3.02.00, and again rebinds each level
// because the guide below changes.
const TXmlBindingDeclaration& TMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_02_02::TMonitoramento(), {{"ans:Mensagem", TMensagemMonitoramento}});
  return declaration;
}

// The header and the message part (records sent by ANS to the operator) stay unbound.
const TXmlBindingDeclaration& TMonitoramentoQualidade() {
  // A second root, for another kind of file: it is not reached from TMonitoramento, and its
  // epilogue is its only declared child.
  static const TXmlBindingDeclaration declaration(
      "TMonitoramentoQualidade", BindingFactory<TMonitoramentoQualidadeBinding>,
      Sequence({ComplexElement("ans:epilogo", v3_03_00::TEpilogo).Getter("Epilogo")}));
  return declaration;
}

const TXmlBindingDeclaration& TMensagemMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_02_02::TMensagemMonitoramento(), {{"ans:operadoraParaANS", TOperadoraParaAns}});
  return declaration;
}

// The records of direct supply, other remuneration and pre-established value that join the
// guides here are not bound.
const TXmlBindingDeclaration& TOperadoraParaAns() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_02_02::TOperadoraParaAns(), {{"ans:guiaMonitoramento", TGuiaMonitoramento}});
  return declaration;
}

// The first four patches change the guide's own elements. The three Rebind entries are needed as
// well, because the classes defined below for diagnoses, values and procedures would otherwise
// never be reached from this guide.
const TXmlBindingDeclaration& TGuiaMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Patched(v3_02_02::TGuiaMonitoramento(),
              {monitoramento::FormaEnvio(), monitoramento::OperadoraIntermediaria(),
               monitoramento::ValorPreestabelecido(),
               monitoramento::GuiaSpSadtPrincipalApos("ans:guiaSolicitacaoInternacao"),
               Rebind("ans:diagnosticosCID10", TDiagnosticosCID10),
               Rebind("ans:valoresGuia", TValoresGuiaMonitoramento),
               Rebind("ans:procedimentos", TProcedimentoMonitoramento)});
  return declaration;
}

// The code element is spelt diagnosticoCID from this version on.
const TXmlBindingDeclaration& TDiagnosticosCID10() {
  static const TXmlBindingDeclaration declaration =
      Patched(v3_02_02::TDiagnosticosCID10(), {monitoramento::DiagnosticoCidSoletrado()});
  return declaration;
}

const TXmlBindingDeclaration& TValoresGuiaMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Patched(v3_02_02::TValoresGuiaMonitoramento(), {monitoramento::ValorTotalCoParticipacao()});
  return declaration;
}

// The quantity order and the package detail are already in the 3.02.02 base, so only the
// co-payment is added. The 1.00.00 declaration starts from the shared procedure and has to list
// all three.
const TXmlBindingDeclaration& TProcedimentoMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Patched(v3_02_02::TProcedimentoMonitoramento(), {monitoramento::ValorCoParticipacao()});
  return declaration;
}

}  // namespace v3_03_00

// ---- 3.03.01 ----

namespace v3_03_01 {

const TXmlBindingDeclaration& TMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_00::TMonitoramento(), {{"ans:Mensagem", TMensagemMonitoramento}});
  return declaration;
}

const TXmlBindingDeclaration& TMensagemMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_00::TMensagemMonitoramento(), {{"ans:operadoraParaANS", TOperadoraParaAns}});
  return declaration;
}

const TXmlBindingDeclaration& TOperadoraParaAns() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_00::TOperadoraParaAns(), {{"ans:guiaMonitoramento", TGuiaMonitoramento}});
  return declaration;
}

// Elements are declared in schema order, so moving one takes a removal and a new insertion. The
// main guide number came after guiaSolicitacaoInternacao in 3.03.00 and comes after
// dataSolicitacao here. Without the removal the old position would stay declared too.
const TXmlBindingDeclaration& TGuiaMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Patched(v3_03_00::TGuiaMonitoramento(),
              {Remove("ans:numeroGuiaSPSADTPrincipal"),
               monitoramento::GuiaSpSadtPrincipalApos("ans:dataSolicitacao")});
  return declaration;
}

}  // namespace v3_03_01

// ---- 3.03.03 ----

namespace v3_03_03 {

const TXmlBindingDeclaration& TMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_02::TMonitoramento(), {{"ans:Mensagem", TMensagemMonitoramento}});
  return declaration;
}

const TXmlBindingDeclaration& TMensagemMonitoramento() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_02::TMensagemMonitoramento(), {{"ans:operadoraParaANS", TOperadoraParaAns}});
  return declaration;
}

const TXmlBindingDeclaration& TOperadoraParaAns() {
  static const TXmlBindingDeclaration declaration =
      Rebound(v3_03_02::TOperadoraParaAns(), {{"ans:guiaMonitoramento", TGuiaMonitoramento}});
  return declaration;
}

// Builds on the guide of 3.03.02, so the moved main guide number and the 3.03.00 classes for
// diagnoses, values and procedures carry over without being named again.
const TXmlBindingDeclaration& TGuiaMonitoramento() {
  static const TXmlBindingDeclaration declaration = Patched(
      v3_03_02::TGuiaMonitoramento(), {monitoramento::TipoAtendimentoOperadoraIntermediaria()});
  return declaration;
}

}  // namespace v3_03_03
}  // namespace vexa::tiss::binding

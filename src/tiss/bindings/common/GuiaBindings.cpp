/*
 * Works out the number and total of the five guide types from their own getters. The number takes
 * the same path in all of them, through the header, while the place of the total differs by guide.
 * The getters used on the way are dereferenced directly, so they must not return null.
 */
#include "tiss/bindings/common/GuiaBindings.h"

namespace vexa::tiss::binding {
namespace {

// The provider's number of the header's guide, read only when its element is there.
std::string NumeroGuiaPrestador(IGuiaCabecalho& cabecalho) {
  // Value is asked for only after HasNode, and a missing element gives an empty string.
  const xml::Node<std::string> numero = cabecalho.NumeroGuiaPrestador();
  return numero.HasNode() ? numero.Value() : std::string();
}

}  // namespace

std::string TGuiaConsultaBinding::NumeroGuia() {
  return NumeroGuiaPrestador(*Cabecalho());
}
double TGuiaConsultaBinding::ValorTotalGuia() {
  return DadosAtendimento()->Procedimento()->ValorProcedimento().ValueOrDefault();
}

std::string TGuiaSpSadtBinding::NumeroGuia() {
  return NumeroGuiaPrestador(*Cabecalho());
}
double TGuiaSpSadtBinding::ValorTotalGuia() {
  return ValorTotal()->ValorTotalGeral().ValueOrDefault();
}

std::string TGuiaResumoInternacaoBinding::NumeroGuia() {
  return NumeroGuiaPrestador(*Cabecalho());
}
double TGuiaResumoInternacaoBinding::ValorTotalGuia() {
  return ValorTotal()->ValorTotalGeral().ValueOrDefault();
}

std::string TGuiaHonorariosBinding::NumeroGuia() {
  return NumeroGuiaPrestador(*Cabecalho());
}
// This total sits on the guide itself, with no ValorTotal part in between.
double TGuiaHonorariosBinding::ValorTotalGuia() {
  return ValorTotalHonorarios().ValueOrDefault();
}

std::string TGuiaOdontoBinding::NumeroGuia() {
  return NumeroGuiaPrestador(*Cabecalho());
}
double TGuiaOdontoBinding::ValorTotalGuia() {
  return ValorTotalProc().ValueOrDefault();
}

}  // namespace vexa::tiss::binding

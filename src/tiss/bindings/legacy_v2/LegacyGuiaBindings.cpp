/*
 * Redirects a few getters of the guides to the binding or element that really holds the value.
 * Most of them find the guide's header through Header and read it under a getter name that the
 * header's declaration must spell alike. The adapters for grouped data are placeholders over the
 * header, the guide or the executant, so they have no element of their own.
 */
#include "tiss/bindings/legacy_v2/LegacyGuiaBindings.h"

#include "tiss/bindings/common/ModelGetters.h"

namespace vexa::tiss::binding::legacy_v2 {
namespace {

// A cast to a reference throws std::bad_cast on a foreign implementation, so callers need no null
// test.
xml::TXmlBinding& BindingOf(xml::IXmlBinding& binding) {
  return dynamic_cast<xml::TXmlBinding&>(binding);
}

// The guide's header, as the binding it is.
xml::TXmlBindingPtr Header(xml::TXmlBinding& guide) {
  return Child<xml::TXmlBinding>(guide, "Cabecalho");
}

// The authorisation adapter of a guide that keeps the authorisation in its header: a
// placeholder over the header, whose declaration names the values "DadosAutorizacao.<getter>".
IDadosAutorizacaoPtr AutorizacaoOverHeader(xml::TXmlBinding& guide, IDadosAutorizacaoPtr& slot) {
  // Made at the first call and kept in the guide's slot, so later calls return the same adapter.
  if (!slot)
    slot = std::make_shared<TDadosAutorizacaoPlaceholder>("DadosAutorizacao", Header(guide));
  return slot;
}

}  // namespace

xml::Node<std::string> TGuiaConsultaV2Binding::NumeroGuiaOperadora() {
  return Value<std::string>(*Header(*this), kNumeroGuiaOperadora);
}

IDadosInternacaoPtr TGuiaResumoInternacaoV2Binding::DadosInternacao() {
  return ChildOrPlaceholder<IDadosInternacao, TDadosInternacaoV2>(*this, "DadosInternacao",
                                                                  FDadosInternacao);
}

xml::Node<xml::TDate> TGuiaHonorariosV2Binding::DataEmissaoGuia() {
  return Value<xml::TDate>(*Header(*this), "DataEmissaoGuia");
}

// shared_from_this needs a guide that a shared_ptr already owns.
IDadosInternacaoHonorariosPtr TGuiaHonorariosV2Binding::DadosInternacao() {
  return std::make_shared<TDadosInternacaoHonorariosPlaceholder>("DadosInternacao",
                                                                 shared_from_this());
}

IDadosAutorizacaoPtr TGuiaHonorariosV2Binding::DadosAutorizacao() {
  return AutorizacaoOverHeader(*this, FDadosAutorizacao);
}

xml::Node<double> TGuiaHonorariosV2Binding::ValorTotalHonorarios() {
  // The total is declared inside the procedure group, so it is read from that group's binding and
  // not from the guide.
  return Value<double>(BindingOf(*ProcedimentosRealizados()), "TotalGeralHonorario");
}

xml::Node<std::string> TGuiaOdontoV2Binding::NumeroGuiaPrincipal() {
  return Value<std::string>(*Header(*this), "NumeroGuiaPrincipal");
}

IDadosAutorizacaoPtr TGuiaOdontoV2Binding::DadosAutorizacao() {
  return AutorizacaoOverHeader(*this, FDadosAutorizacao);
}

xml::Node<std::string> TDadosAutorizacaoV2Binding::NumeroGuiaOperadora() {
  const xml::TXmlBindingPtr guide = ParentBinding();
  // Without a parent there is no header to ask, so the caller gets a value node that does not
  // exist.
  if (!guide) return InexistentValueNode<std::string>("NumeroGuiaOperadora");
  return Value<std::string>(*Header(*guide), kNumeroGuiaOperadora);
}

xml::IXmlNodePtr TDadosExecutanteContratadoExecutante::Node() {
  const xml::TXmlBindingPtr executante = ParentBinding();
  return executante ? executante->Node() : nullptr;
}

// Creating the node creates the executant's own element; without a parent the result is null.
xml::IXmlNodePtr TDadosExecutanteContratadoExecutante::EnsureNode() {
  const xml::TXmlBindingPtr executante = ParentBinding();
  return executante ? executante->EnsureNode() : nullptr;
}

xml::Node<xml::TTime> TDadosInternacaoV2::HoraInicioFaturamento() {
  // The getter named for the date is asked for a TTime, which picks the time part of the same
  // element.
  return Value<xml::TTime>(*this, "DataInicioFaturamento");
}

xml::Node<xml::TTime> TDadosInternacaoV2::HoraFinalFaturamento() {
  return Value<xml::TTime>(*this, "DataFinalFaturamento");
}

}  // namespace vexa::tiss::binding::legacy_v2

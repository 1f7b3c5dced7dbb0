#pragma once

#include <string>
#include <string_view>

#include "tiss/bindings/common/GuiaBindings.h"
#include "tiss/bindings/common/GuiaPartBindings.h"

// The few getters of the TISS 2.x guides that no declaration can serve: values that a 2.x guide
// keeps in its header, the authorisation adapters over that header, the fees total of the
// procedure group and the date and time that a hospitalisation summary writes as one dateTime.
// Everything else the shared implementations read from the 2.x declarations.
namespace vexa::tiss::binding::legacy_v2 {

// The getter under which a 2.x guide header declares the operator's guide number: the number
// that the guide's authorisation reads.
inline constexpr std::string_view kNumeroGuiaOperadora = "DadosAutorizacao.NumeroGuiaOperadora";

class TGuiaConsultaV2Binding : public TGuiaConsultaBinding {
 public:
  // The header's.
  xml::Node<std::string> NumeroGuiaOperadora() override;
};

class TGuiaResumoInternacaoV2Binding : public TGuiaResumoInternacaoBinding {
 public:
  // Over the guide, which holds the hospitalisation data (TDadosInternacao).
  IDadosInternacaoPtr DadosInternacao() override;

 private:
  IDadosInternacaoPtr FDadosInternacao;
};

class TGuiaHonorariosV2Binding : public TGuiaHonorariosBinding {
 public:
  // The header's.
  xml::Node<xml::TDate> DataEmissaoGuia() override;
  // The version has no hospitalisation data in the fees guide: a new null object at each call.
  IDadosInternacaoHonorariosPtr DadosInternacao() override;
  // Over the header, which holds the operator's guide number (TDadosAutorizacaoHonorarios);
  // the version has no date or password of the authorisation.
  IDadosAutorizacaoPtr DadosAutorizacao() override;
  // The procedure group's total of the fees.
  xml::Node<double> ValorTotalHonorarios() override;

 private:
  IDadosAutorizacaoPtr FDadosAutorizacao;
};

class TGuiaOdontoV2Binding : public TGuiaOdontoBinding {
 public:
  // The header's.
  xml::Node<std::string> NumeroGuiaPrincipal() override;
  // Over the header, which holds the whole authorisation (TDadosAutorizacaoOdonto).
  IDadosAutorizacaoPtr DadosAutorizacao() override;

 private:
  IDadosAutorizacaoPtr FDadosAutorizacao;
};

// The authorisation group of the SP/SADT guide and of the summary: the operator's guide number
// is the guide header's.
class TDadosAutorizacaoV2Binding : public TDadosAutorizacaoBinding<> {
 public:
  xml::Node<std::string> NumeroGuiaOperadora() override;
};

// The executant's party: a second binding of the executant's own element, whose declaration
// names the party's values "ContratadoExecutante.<getter>". It has, and a write creates, that
// element.
class TDadosExecutanteContratadoExecutante : public TContratadoDadosPlaceholder {
 public:
  using TContratadoDadosPlaceholder::TContratadoDadosPlaceholder;
  xml::IXmlNodePtr Node() override;
  bool HasNode() override { return Node() != nullptr; }
  xml::IXmlNodePtr EnsureNode() override;
};

// The summary's hospitalisation data over the guide: the start and the end of the billing are
// each one dateTime element, read for the date and for the time.
class TDadosInternacaoV2 : public TDadosInternacaoPlaceholder {
 public:
  using TDadosInternacaoPlaceholder::TDadosInternacaoPlaceholder;
  xml::Node<xml::TTime> HoraInicioFaturamento() override;
  xml::Node<xml::TTime> HoraFinalFaturamento() override;
};

}  // namespace vexa::tiss::binding::legacy_v2

/*
 * Flattens the guides of a batch into rows of one shape, whatever their kind. Beneficiary and
 * authorisation are reached through the interface of the specific kind, so DadosBeneficiarioDe and
 * DadosAutorizacaoDe switch on TipoGuia() and cast, and GuiasTissRows then reads the results the
 * same way for all kinds. The version text decides whether the beneficiary's name is read or
 * replaced by a notice.
 */
#include "reports/rows/GuiaTissRows.h"

#include <fmt/format.h>

#include "reports/rows/RowValues.h"

namespace vexa::reports::rows {
namespace {

using namespace tiss::binding;

// Compared as text, character by character: "3.05.00" sorts before it and keeps the name,
// "4.00.00" itself does not. The order holds for version texts of this same shape.
constexpr const char* kVersaoSemNomeBeneficiario = "4.00.00";

// A consultation guide has a total only when its procedure's value is written.
std::optional<double> ValorTotalDe(const IGuiaTissPtr& guia) {
  if (guia->TipoGuia() == tiss::tgConsulta) {
    const auto consulta = std::dynamic_pointer_cast<IGuiaConsulta>(guia);
    // Asks whether the element exists, not what it holds, so a written value of 0 still gives a
    // total.
    if (!consulta->DadosAtendimento()->Procedimento()->ValorProcedimento().HasNode()) {
      return std::nullopt;
    }
  }
  return guia->ValorTotalGuia();
}

}  // namespace

// The switch has no default label, which lets a compiler warn when a kind is added to the enum and
// not handled here.
std::string TipoGuiaRowText(tiss::TEnumTipoGuia tipo) {
  switch (tipo) {
    case tiss::tgConsulta:
      return "CONSULTA";
    case tiss::tgSPSADT:
      return "SP/SADT";
    case tiss::tgResumoInternacao:
      return "INTERNAÇÃO";
    case tiss::tgHonorarios:
      return "HONORÁRIOS";
    case tiss::tgOdonto:
      return "ODONTOLOGIA";
  }
  return {};
}

// The kind picks the cast and the result is used at once, so TipoGuia() must agree with the
// interface the guide really implements.
IDadosBeneficiarioPtr DadosBeneficiarioDe(const IGuiaTissPtr& guia) {
  switch (guia->TipoGuia()) {
    case tiss::tgConsulta:
      return std::dynamic_pointer_cast<IGuiaConsulta>(guia)->DadosBeneficiario();
    case tiss::tgSPSADT:
      return std::dynamic_pointer_cast<IGuiaSpSadt>(guia)->DadosBeneficiario();
    case tiss::tgResumoInternacao:
      return std::dynamic_pointer_cast<IGuiaResumoInternacao>(guia)->DadosBeneficiario();
    case tiss::tgHonorarios:
      return std::dynamic_pointer_cast<IGuiaHonorarios>(guia)->DadosBeneficiario();
    case tiss::tgOdonto:
      return std::dynamic_pointer_cast<IGuiaOdonto>(guia)->DadosBeneficiario();
  }
  return nullptr;
}

IDadosAutorizacaoPtr DadosAutorizacaoDe(const IGuiaTissPtr& guia) {
  switch (guia->TipoGuia()) {
    case tiss::tgConsulta:
      return nullptr;
    case tiss::tgSPSADT:
      return std::dynamic_pointer_cast<IGuiaSpSadt>(guia)->DadosAutorizacao();
    case tiss::tgResumoInternacao:
      return std::dynamic_pointer_cast<IGuiaResumoInternacao>(guia)->DadosAutorizacao();
    case tiss::tgHonorarios:
      return std::dynamic_pointer_cast<IGuiaHonorarios>(guia)->DadosAutorizacao();
    case tiss::tgOdonto:
      return std::dynamic_pointer_cast<IGuiaOdonto>(guia)->DadosAutorizacao();
  }
  return nullptr;
}

std::vector<TGuiaTissRow> GuiasTissRows(const std::string& versao, const TGuiaTissList& guias) {
  std::vector<TGuiaTissRow> result;
  result.reserve(guias.size());
  for (const IGuiaTissPtr& guia : guias) {
    TGuiaTissRow row;
    row.NodeId = NodeIdOf(*guia);
    // The size before the push, plus one: positions run 1, 2, 3 in the order of the list.
    row.Ordem = static_cast<int>(result.size()) + 1;
    row.TipoGuia = TipoGuiaRowText(guia->TipoGuia());
    row.NumeroGuiaPrestador = guia->NumeroGuia();
    row.ValorTotal = ValorTotalDe(guia);
    const IDadosBeneficiarioPtr beneficiario = DadosBeneficiarioDe(guia);
    row.BeneficiarioNumeroCarteira = beneficiario->NumeroCarteira();
    row.BeneficiarioNome =
        versao < kVersaoSemNomeBeneficiario
            ? std::string(beneficiario->NomeBeneficiario())
            : fmt::format("(indisponível a partir do TISS {})", kVersaoSemNomeBeneficiario);
    // Each value whose element exists: where a version keeps them in the guide's own element
    // the authorisation has no element of its own.
    if (const IDadosAutorizacaoPtr autorizacao = DadosAutorizacaoDe(guia)) {
      row.AutorizacaoNumeroGuiaOperadora = autorizacao->NumeroGuiaOperadora();
      row.AutorizacaoData = ValueIfPresent(autorizacao->DataAutorizacao());
      row.AutorizacaoSenha = autorizacao->Senha();
      row.AutorizacaoDataValidade = ValueIfPresent(autorizacao->DataValidadeSenha());
    }
    result.push_back(std::move(row));
  }
  return result;
}

}  // namespace vexa::reports::rows

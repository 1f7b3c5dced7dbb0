#pragma once

#include <array>
#include <optional>
#include <string>

#include "tiss/model/BindingInterfaces.h"

// What the guide edit dialog reads from a guide and writes back into it, without widgets.
// Nothing is written until every field has passed its check, so a refused value never leaves a
// half-edited guide; a field whose element the file's version lacks is not editable.
namespace zelvano::guide {

enum class TCampoGuia {
  NumeroGuiaPrestador,
  BeneficiarioCarteira,
  BeneficiarioNome,
  AutorizacaoNumeroGuiaOperadora,
  AutorizacaoData,
  AutorizacaoSenha,
  AutorizacaoValidadeSenha,
  RegimeAtendimento,
};
inline constexpr int kCamposGuia = 8;

// The items of the regime list, in order: position n is the code "0n".
const std::array<const char*, 5>& ItensRegimeAtendimento();

// The contents of the dialog's boxes. Dates are texts "dd/mm/yyyy" (empty: no date); the
// regime is the list position from 1, 0 for no choice.
struct TValoresGuia {
  std::string NumeroGuiaPrestador;
  std::string BeneficiarioCarteira;
  std::string BeneficiarioNome;
  std::string AutorizacaoNumeroGuiaOperadora;
  std::string AutorizacaoData;
  std::string AutorizacaoSenha;
  std::string AutorizacaoValidadeSenha;
  int RegimeAtendimento = 0;
};

class TEdicaoGuiaTiss {
 public:
  TEdicaoGuiaTiss(std::string versaoTiss, vexa::tiss::binding::IGuiaTissPtr guia);

  const std::string& VersaoTiss() const { return FVersaoTiss; }
  const vexa::tiss::binding::IGuiaTissPtr& Guia() const { return FGuia; }

  // The group "Dados da Autorização": the guide has an authorisation part.
  bool AutorizacaoVisivel() const { return FDadosAutorizacao != nullptr; }
  // The group "Dados do Atendimento": from 4.00.00 on, for consultation and SP/SADT guides.
  bool AtendimentoVisivel() const;
  // The item "Nome:": before 4.00.00.
  bool NomeVisivel() const;
  // False for a field whose element the file's version does not have.
  bool Editavel(TCampoGuia campo) const;

  // What the boxes show at first; reading creates no element.
  TValoresGuia Valores() const;
  // The first field that its check refuses, with the reason; nothing when all pass.
  std::optional<std::string> Verificar(const TValoresGuia& valores) const;
  // Checks every field, then writes: the number and the card always, the name when its item is
  // shown, each authorisation value only when its box is not empty, the regime when one is
  // chosen. On a refusal it writes nothing and returns the reason.
  std::optional<std::string> Gravar(const TValoresGuia& valores);

 private:
  std::string FVersaoTiss;
  vexa::tiss::binding::IGuiaTissPtr FGuia;
  vexa::tiss::binding::IGuiaCabecalhoPtr FCabecalho;
  vexa::tiss::binding::IDadosBeneficiarioPtr FDadosBeneficiario;
  vexa::tiss::binding::IDadosAutorizacaoPtr FDadosAutorizacao;
  vexa::tiss::binding::IDadosAtendimentoConsultaPtr FDadosAtendimentoConsulta;
  vexa::tiss::binding::IDadosAtendimentoPtr FDadosAtendimento;
};

// "dd/mm/yyyy" of a real calendar day; nothing for any other text.
std::optional<vexa::xml::TDate> LerData(const std::string& texto);

}  // namespace zelvano::guide

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tiss/model/BindingInterfaces.h"
#include "xml/XmlValueTypes.h"

// One row per guide of a guide batch, as the guides grid shows it and the guide listing prints
// it. Absent values are empty (nullopt), never a made-up zero or date.
namespace vexa::reports::rows {

struct TGuiaTissRow {
  // Id of the guide's element in the document tree: links the row back to its guide.
  int64_t NodeId = 0;
  // Position of the guide in the batch, from 1.
  int Ordem = 0;
  std::string TipoGuia;
  std::string NumeroGuiaPrestador;
  std::optional<double> ValorTotal;
  std::string BeneficiarioNumeroCarteira;
  std::string BeneficiarioNome;
  std::string AutorizacaoNumeroGuiaOperadora;
  std::optional<xml::TDate> AutorizacaoData;
  std::string AutorizacaoSenha;
  std::optional<xml::TDate> AutorizacaoDataValidade;
};

// The rows of the guides, in the order given; versao is the file's version text (the names of
// the beneficiaries left the standard in 4.00.00).
std::vector<TGuiaTissRow> GuiasTissRows(const std::string& versao,
                                        const tiss::binding::TGuiaTissList& guias);

// "CONSULTA", "SP/SADT", "INTERNAÇÃO", "HONORÁRIOS" or "ODONTOLOGIA".
std::string TipoGuiaRowText(tiss::TEnumTipoGuia tipo);

// The beneficiary of a guide of any kind.
tiss::binding::IDadosBeneficiarioPtr DadosBeneficiarioDe(const tiss::binding::IGuiaTissPtr& guia);
// The authorisation of a guide; nothing for a consultation guide, which carries none.
tiss::binding::IDadosAutorizacaoPtr DadosAutorizacaoDe(const tiss::binding::IGuiaTissPtr& guia);

}  // namespace vexa::reports::rows

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/util/ProgramVersion.h"

// The data objects that the usage log sends to the maker's service.
namespace zelvano {

inline constexpr const char* kSistema = "ZELVANO-TISS";

// One usage event.
struct TLogGeralDTO {
  std::string Id;
  std::string SolicitacaoId;
  std::string RegistroId;
  std::string DataHora = "1899-12-30T00:00:00";  // never set: the zero date-time
  std::string Usuario;
  std::string Tipo;
  std::string Subtipo;
  std::string Historico;
  std::string Sistema = kSistema;
  std::string VersaoSistema = kVersaoSistema;
  std::string MachineGuid;
  std::string EstacaoSerialHd;
  std::string EstacaoSistemaOperacional;
  std::string EstacaoIp;
  std::string EstacaoHostname;
  std::string EstacaoUsername;
};

// One validation summary.
struct TValidacaoInfoDTO {
  std::string Arquivo;
  std::string TamanhoArquivo;
  std::int64_t ElapsedTime = 0;
  std::string VersaoTISS;
  std::string TipoTransacao;
  std::string SequencialTransacao;
  std::string DataRegistroTransacao;
  std::string HoraRegistroTransacao;
  std::string TipoIdentificacaoPrestador;
  std::string IdentificaoPrestador;
  std::string NomePrestador;
  std::string CnesPrestador;
  std::string Operadora;
  std::optional<std::string> VersaoSistema = kVersaoSistema;
};

}  // namespace zelvano

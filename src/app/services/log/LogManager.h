#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/services/log/LogDto.h"
#include "tiss/model/TissEnums.h"
#include "xml/XmlMessage.h"

namespace zelvano {

// The usage log: every usage event of the program, the summary of every validation that
// recognised a TISS file and the crash reports go through it to the maker's service. Every call
// returns at once: the station's values are read on a worker of the network client's executor,
// the send goes through the network client, and the events still in flight at exit are dropped.
// Without a service address nothing is sent and the station is not asked for its data.
class TLogManager {
 public:
  TLogManager() = delete;

  // The station's part of an event (MachineGuid and the Estacao fields): the station's own
  // data unless a test sets another source.
  using TEstacaoSource = std::function<TLogGeralDTO()>;
  static void SetEstacaoSource(TEstacaoSource source);

  // Queues one usage event. Never blocks, never raises.
  static void Log(const std::string& tipo, const std::string& subTipo,
                  const std::string& historico) noexcept;
  // The failure of a send, empty once the service took it.
  using TEnviado = std::function<void(const std::string& failure)>;
  // Sends one usage event and tells done, on the application's thread, how it went: every
  // failure (the station's values included) reaches it.
  static void Enviar(const std::string& tipo, const std::string& subTipo,
                     const std::string& historico, TEnviado done);
  // Queues one validation summary. Never blocks, never raises.
  static void LogValidacaoInfo(const std::string& arquivo, std::int64_t elapsedTime,
                               const std::string& versaoTiss, const std::string& tipoTransacao,
                               const std::string& sequencialTransacao,
                               const std::string& dataRegistroTransacao,
                               const std::string& horaRegistroTransacao,
                               const std::string& tipoIdentificacaoPrestador,
                               const std::string& identificaoPrestador,
                               const std::string& nomePrestador, const std::string& cnesPrestador,
                               const std::string& operadora) noexcept;

  // The events of the program, each one Log call.
  static void Login();
  static void Validacao(bool ativada, const std::string& name);
  static void ArquivoTissCarregado(const std::string& versao, const std::string& arquivo,
                                   const std::string& tipoMensagem);
  static void ConverterVersao(vexa::tiss::TEnumTipoTransacaoTiss tipoTransacao,
                              const std::string& fromVersion, const std::string& toVersion);
  static void ConversaoNaoSuportada(vexa::tiss::TEnumTipoTransacaoTiss tipoTransacao,
                                    const std::string& fromVersion);
  static void EditarGuiaTiss(vexa::tiss::TEnumTipoGuia tipoGuia, const std::string& numeroGuia,
                             const std::string& versaoTiss);
  static void ExcluirGuiaTiss(vexa::tiss::TEnumTipoGuia tipoGuia, const std::string& numeroGuia,
                              const std::string& versaoTiss);
  static void ExcluirGuiasTiss(int qtdGuias, const std::string& versaoTiss);
  static void FormatarXML(bool onFileOpen);
  static void SolverAction(const vexa::xml::ISolver& solver);
  // reportName: the report's Name.
  static void ReportVisualizar(const std::string& reportName);
  static void ReportImprimir(const std::string& reportName);
  static void ReportExportarParaPDF(const std::string& reportName);
  static void ReportExportarParaExcel(const std::string& reportName);
  static void CorrigirHash(const std::string& encoding);
  static void SanitizarXML();
  static void ErroValidacao(const std::string& versao, const std::string& arquivo,
                            const std::string& tipoMensagem, int qtdErros,
                            const std::vector<std::string>& erros);

  // The size of a file as the summary sends it: "0 KB" when nothing is there; else "#0.00 MB"
  // from 1,048,576 bytes, "#0.00 KB" from 1024, "#0.00 B" below, with the decimal comma.
  static std::string DescricaoTamanhoArquivo(const std::filesystem::path& path);

  // The events and summaries called for and not yet sent or given up.
  static int EmCurso();
};

}  // namespace zelvano

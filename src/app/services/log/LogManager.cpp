/*
 * Turns program events and validation summaries into entries for the usage log service and sends
 * them without making the caller wait for the result. The event methods compose texts and go
 * through Log, which shares SendLog with Enviar; SendLog and LogValidacaoInfo both end in
 * SendEntry. There a worker fills the entry, station values included, and a second step then sends
 * it or reports why it could not be built. Shared pointers carry the data from one stage to the
 * next. A mutex guards the station source, and the in-flight counter is atomic.
 */
#include "app/services/log/LogManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <system_error>

#include "app/services/log/LogDto.h"
#include "app/services/web/NetworkClient.h"
#include "app/services/web/WebServices.h"
#include "platform/StationInfo.h"
#include "tiss/model/PtBrFormat.h"

namespace zelvano {

using vexa::platform::TFuncoesEstacao;

namespace {

// The events and summaries between their call and their send's end.
std::atomic<int>& InFlight() {
  // Atomic because entries do not all start on one thread: TInbox, for one, logs from inside a
  // worker.
  static std::atomic<int> count = 0;
  return count;
}

// The usage log belongs to the program: its answers are taken until the client shuts down.
const TNetworkContext& UsageLogContext() {
  static const TNetworkContext context;
  return context;
}

// Leaves out a final line break, so ErroValidacao adds its own before the list of errors. The
// file's size is read here, while the caller composes the text, and not on the worker as in
// LogValidacaoInfo.
std::string VersaoArquivoTamanho(const std::string& versao, const std::string& arquivo) {
  return fmt::format("Versão: {}\r\nArquivo: {}\r\nTamanho: {}", versao, arquivo,
                     TLogManager::DescricaoTamanhoArquivo(arquivo));
}

// "EDITAR GUIA: tgSPSADT" with "Versão Tiss: 4.01.00  Número Guia: 12".
void LogGuia(std::string_view acao, vexa::tiss::TEnumTipoGuia tipoGuia,
             const std::string& numeroGuia, const std::string& versaoTiss) {
  TLogManager::Log("ARQUIVO TISS",
                   fmt::format("{}: {}", acao, vexa::tiss::TipoGuiaIdentifier(tipoGuia)),
                   fmt::format("Versão Tiss: {}  Número Guia: {}", versaoTiss, numeroGuia));
}

// Fills only the station's fields. Sistema, VersaoSistema and DataHora keep the defaults of
// TLogGeralDTO, and SendLog sets the type, subtype and history afterwards.
TLogGeralDTO StationData() {
  TLogGeralDTO log;
  log.MachineGuid = TFuncoesEstacao::MachineGuid();
  log.EstacaoSerialHd = TFuncoesEstacao::SerialHD();
  log.EstacaoSistemaOperacional = TFuncoesEstacao::SO();
  log.EstacaoIp = TFuncoesEstacao::IP();
  log.EstacaoHostname = TFuncoesEstacao::Hostname();
  log.EstacaoUsername = TFuncoesEstacao::SOUsername();
  return log;
}

std::mutex& EstacaoSourceMutex() {
  static std::mutex mutex;
  return mutex;
}

TLogManager::TEstacaoSource& EstacaoSource() {
  static TLogManager::TEstacaoSource source = StationData;
  return source;
}

// The station's part of an event that client sends. Without a service address the send fails
// before reaching the network: the station is not asked then.
TLogGeralDTO Estacao(const TApiClient& client) {
  if (client.Uri().empty()) return {};
  // The lock stays held while the source runs, so calls to it come one at a time and it cannot be
  // replaced in the middle of one. A source must not call SetEstacaoSource itself, since
  // std::mutex is not recursive.
  const std::lock_guard lock(EstacaoSourceMutex());
  return EstacaoSource()();
}

// Builds an entry on a worker (the station's values take a moment to read), then sends it with
// client; done gets the failure, empty once sent.
template <class TBuild, class TSend>
void SendEntry(TBuild build, TSend send, std::function<void(const std::string&)> done) {
  // Counted before the work is queued, so that EmCurso includes the entry from the start; the
  // matching decrement is in end below.
  ++InFlight();
  // Made here with its address already set, then shared by both stages: Estacao looks at the Uri
  // to decide whether to read the station, and send uses the same client.
  auto client = std::make_shared<TApiClient>("", false);
  client->SetUri(client->ServiceAddress(kLogServicePath));
  auto failure = std::make_shared<std::string>();
  Network().Executor()->Run(
      [client, failure, build = std::move(build)]() mutable {
        try {
          build(*client);
        } catch (const std::exception& error) {
          *failure = error.what();
        }
      },
      [client, failure, send = std::move(send), done = std::move(done)]() mutable {
        // The way out for both a failed build and an answered send. The counter goes down before
        // done runs, so a callback that reads EmCurso no longer finds its own entry there.
        const auto end = [done = std::move(done)](const std::string& text) {
          --InFlight();
          if (done) done(text);
        };
        if (!failure->empty()) return end(*failure);
        send(*client, [end](const TNetworkResult& result) { end(result.Error); });
      });
}

void SendLog(const std::string& tipo, const std::string& subTipo, const std::string& historico,
             std::function<void(const std::string&)> done) {
  // Filled on the worker and read when sending; the two steps run one after the other, so the
  // object needs no lock.
  auto log = std::make_shared<TLogGeralDTO>();
  SendEntry(
      [log, tipo, subTipo, historico](const TApiClient& client) {
        *log = Estacao(client);
        // These three must follow the assignment above, which replaces the whole object with what
        // the source returned and would wipe them.
        log->Tipo = tipo;
        log->Subtipo = subTipo;
        log->Historico = historico;
      },
      [log](const TApiClient& client, TNetworkClient::TDone sent) {
        TLogGeralService(client, UsageLogContext()).Log(*log, std::move(sent));
      },
      std::move(done));
}

}  // namespace

// An empty source restores StationData, so Estacao never calls an empty function.
void TLogManager::SetEstacaoSource(TEstacaoSource source) {
  const std::lock_guard lock(EstacaoSourceMutex());
  EstacaoSource() = source ? std::move(source) : StationData;
}

void TLogManager::Log(const std::string& tipo, const std::string& subTipo,
                      const std::string& historico) noexcept {
  try {
    SendLog(tipo, subTipo, historico, {});
  } catch (...) {
    // A usage event that cannot even be started is not worth troubling the user.
  }
}

void TLogManager::Enviar(const std::string& tipo, const std::string& subTipo,
                         const std::string& historico, TEnviado done) {
  SendLog(tipo, subTipo, historico, std::move(done));
}

void TLogManager::LogValidacaoInfo(
    const std::string& arquivo, std::int64_t elapsedTime, const std::string& versaoTiss,
    const std::string& tipoTransacao, const std::string& sequencialTransacao,
    const std::string& dataRegistroTransacao, const std::string& horaRegistroTransacao,
    const std::string& tipoIdentificacaoPrestador, const std::string& identificaoPrestador,
    const std::string& nomePrestador, const std::string& cnesPrestador,
    const std::string& operadora) noexcept {
  try {
    // The parameters are references that may be gone when the worker runs, so their values are
    // copied now. TamanhoArquivo waits for the worker.
    auto info = std::make_shared<TValidacaoInfoDTO>();
    info->Arquivo = arquivo;
    info->ElapsedTime = elapsedTime;
    info->VersaoTISS = versaoTiss;
    info->TipoTransacao = tipoTransacao;
    info->SequencialTransacao = sequencialTransacao;
    info->DataRegistroTransacao = dataRegistroTransacao;
    info->HoraRegistroTransacao = horaRegistroTransacao;
    info->TipoIdentificacaoPrestador = tipoIdentificacaoPrestador;
    info->IdentificaoPrestador = identificaoPrestador;
    info->NomePrestador = nomePrestador;
    info->CnesPrestador = cnesPrestador;
    info->Operadora = operadora;
    // TValidacaoInfoDTO has no field for this value, so it travels beside the summary and is
    // passed as a separate argument.
    auto machineGuid = std::make_shared<std::string>();
    SendEntry(
        [info, machineGuid](const TApiClient& client) {
          // Looks at the disk on the worker, so the size is that of the file at this moment; a
          // file deleted since the call gives "0 KB".
          info->TamanhoArquivo = DescricaoTamanhoArquivo(info->Arquivo);
          *machineGuid = Estacao(client).MachineGuid;
        },
        [info, machineGuid](const TApiClient& client, TNetworkClient::TDone sent) {
          TLogGeralService(client, UsageLogContext())
              .ValidacaoInfo(*machineGuid, *info, std::move(sent));
        },
        {});
  } catch (...) {
    // As Log: the summary is not worth troubling the user.
  }
}

void TLogManager::Login() {
  Log("LOGIN", "OK", "");
}

void TLogManager::Validacao(bool ativada, const std::string& name) {
  Log("VALIDACAO", ativada ? "ATIVADA" : "DESATIVADA", "Name: " + name);
}

// The version is part of the type: "4.01.00" gives "TISS 4.01.00", the same type under which
// ErroValidacao files its reports.
void TLogManager::ArquivoTissCarregado(const std::string& versao, const std::string& arquivo,
                                       const std::string& tipoMensagem) {
  Log("TISS " + versao, tipoMensagem, VersaoArquivoTamanho(versao, arquivo));
}

void TLogManager::ConverterVersao(vexa::tiss::TEnumTipoTransacaoTiss tipoTransacao,
                                  const std::string& fromVersion, const std::string& toVersion) {
  Log("CONVERTER VERSAO", "SUCESSO",
      fmt::format("{} -> {} ({})", fromVersion, toVersion,
                  vexa::tiss::TipoTransacaoIdentifier(tipoTransacao)));
}

void TLogManager::ConversaoNaoSuportada(vexa::tiss::TEnumTipoTransacaoTiss tipoTransacao,
                                        const std::string& fromVersion) {
  Log("CONVERTER VERSAO", "NAO SUPORTADO",
      fmt::format("{} ({})", fromVersion, vexa::tiss::TipoTransacaoIdentifier(tipoTransacao)));
}

void TLogManager::EditarGuiaTiss(vexa::tiss::TEnumTipoGuia tipoGuia, const std::string& numeroGuia,
                                 const std::string& versaoTiss) {
  LogGuia("EDITAR GUIA", tipoGuia, numeroGuia, versaoTiss);
}

void TLogManager::ExcluirGuiaTiss(vexa::tiss::TEnumTipoGuia tipoGuia, const std::string& numeroGuia,
                                  const std::string& versaoTiss) {
  LogGuia("EXCLUIR GUIA", tipoGuia, numeroGuia, versaoTiss);
}

void TLogManager::ExcluirGuiasTiss(int qtdGuias, const std::string& versaoTiss) {
  Log("ARQUIVO TISS", fmt::format("EXCLUIR GUIAS: {}", qtdGuias),
      fmt::format("Versão Tiss: {}  Qtd Guias: {}", versaoTiss, qtdGuias));
}

void TLogManager::FormatarXML(bool onFileOpen) {
  Log("ARQUIVO TISS", onFileOpen ? "FORMATAR XML (OnFileOpen)" : "FORMATAR XML", "");
}

// The texts are taken from solver during the call, so it need not outlive it.
void TLogManager::SolverAction(const vexa::xml::ISolver& solver) {
  Log("SOLVER", solver.Name(), solver.Description());
}

// The four report events share the type and the history text and differ only in the subtype.
void TLogManager::ReportVisualizar(const std::string& reportName) {
  Log("REPORT", "VISUALIZAR", "ReportName: " + reportName);
}

void TLogManager::ReportImprimir(const std::string& reportName) {
  Log("REPORT", "IMPRIMIR", "ReportName: " + reportName);
}

void TLogManager::ReportExportarParaPDF(const std::string& reportName) {
  Log("REPORT", "EXPORTAR PARA PDF", "ReportName: " + reportName);
}

void TLogManager::ReportExportarParaExcel(const std::string& reportName) {
  Log("REPORT", "EXPORTAR PARA EXCEL", "ReportName: " + reportName);
}

void TLogManager::CorrigirHash(const std::string& encoding) {
  Log("ARQUIVO TISS", "CORRIGIR HASH (" + encoding + ")", "");
}

void TLogManager::SanitizarXML() {
  Log("ARQUIVO TISS", "SANITIZAR XML", "");
}

// qtdErros is printed as given and is not compared with erros: 250 with a list of 100 gives a
// heading of 250 above 100 entries.
void TLogManager::ErroValidacao(const std::string& versao, const std::string& arquivo,
                                const std::string& tipoMensagem, int qtdErros,
                                const std::vector<std::string>& erros) {
  std::string report =
      "===========================================================\r\n"
      "RELATÓRIO DE ERROS DE VALIDAÇÃO DE ARQUIVO XML TISS\r\n"
      "===========================================================\r\n"
      "\r\n";
  report += fmt::format("Qtde de erros: {}\r\n", qtdErros);
  report += "Tipo Mensagem: " + tipoMensagem + "\r\n";
  report += VersaoArquivoTamanho(versao, arquivo);
  report += "\r\n";
  for (const std::string& erro : erros) report += erro + "\r\n";
  Log("TISS " + versao, "ERRO VALIDACAO", report);
}

// An existing empty file gives "0,00 B" while a missing one gives "0 KB", so the two can be told
// apart.
std::string TLogManager::DescricaoTamanhoArquivo(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return "0 KB";
  const std::uintmax_t size =
      std::filesystem::is_regular_file(status) ? std::filesystem::file_size(path, error) : 0;
  struct TUnit {
    std::uintmax_t From;
    const char* Name;
  };
  // Ordered from the largest threshold down: the first row not above size wins, and the row at 0
  // matches every size, so the loop always returns. 1536 bytes skip MB, then 1536 / 1024 = 1.5
  // gives "1,50 KB".
  static constexpr TUnit kUnits[] = {{1048576, "MB"}, {1024, "KB"}, {0, "B"}};
  for (const TUnit& unit : kUnits) {
    if (size < unit.From) continue;
    // The bytes row has a threshold of 0, which must not become a divisor.
    const double value =
        unit.From == 0 ? static_cast<double>(size) : static_cast<double>(size) / unit.From;
    std::string number = vexa::tiss::TPtBrFormat::Amount(value);
    std::replace(number.begin(), number.end(), '.', ',');
    return number + " " + unit.Name;
  }
  return "0 KB";
}

int TLogManager::EmCurso() {
  return InFlight();
}

}  // namespace zelvano

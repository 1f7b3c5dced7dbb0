/*
 * Writes validation rows and inbox notices to the database and counts the unread notices. A
 * validation is summarised on the calling thread; the queue behind Gravacoes then writes its row
 * and sends the summary to the log. Notices are synchronised on the caller's thread instead: the
 * stored identifiers are read first, and only notices with other identifiers are inserted.
 * AguardarGravacoes and Encerrar act on that same queue, so they concern validations alone. The
 * tables must already exist, which TDatabase::Update sees to.
 */
#include "app/services/database/DataService.h"

#include <SQLiteCpp/Statement.h>

#include <set>

#include "app/services/database/Database.h"
#include "app/services/log/LogManager.h"
#include "platform/SequentialGuid.h"
#include "platform/WorkQueue.h"

namespace zelvano {

namespace {

// Built on the first call, which the language makes thread-safe for a local static; later calls
// get the same queue.
vexa::platform::TWorkQueue& Gravacoes() {
  static vexa::platform::TWorkQueue queue(1024);
  return queue;
}

void EnviarResumo(const TValidacaoInfo& info) {
  TLogManager::LogValidacaoInfo(
      info.FArquivo, info.FElapsedTime, info.FVersaoTISS, info.FTipoTransacao,
      info.FSequencialTransacao, info.FDataRegistroTransacao, info.FHoraRegistroTransacao,
      std::string(StoredText(info.FTipoIdentificacaoPrestador)), info.FIdentificaoPrestador,
      info.FNomePrestador, info.FCnesPrestador, info.FOperadora);
}

// Calls the callback with the count reached when the synchronisation ends, however it ends.
class TCountReport {
 public:
  explicit TCountReport(const std::function<void(int)>& callback) : FCallback(callback) {}
  ~TCountReport() {
    try {
      if (FCallback) FCallback(Count);
    } catch (...) {
      // The count is a report; its failure must not hide the synchronisation's own error.
    }
  }
  TCountReport(const TCountReport&) = delete;
  TCountReport& operator=(const TCountReport&) = delete;

  int Count = 0;

 private:
  // Only a reference: the callback must outlive the report, as the parameter of
  // SincronizarMensagens does.
  const std::function<void(int)>& FCallback;
};

}  // namespace

void TDataService::SalvarValidacaoInfo(const vexa::tiss::binding::IArquivoTissPtr& arquivoTiss,
                                       const std::string& filename,
                                       std::int64_t elapsedTime) noexcept {
  if (!arquivoTiss) return;
  try {
    TValidacaoInfo info;
    info.InitValues(arquivoTiss, filename, elapsedTime);
    // The row goes first: when writing it raises, the summary is not sent. The lambda is mutable
    // because GravarValidacaoInfo puts the new key into its copy.
    Gravacoes().Post([info = std::move(info)](std::stop_token) mutable {
      GravarValidacaoInfo(info);
      EnviarResumo(info);
    });
  } catch (...) {
    // The history is a side road: a file the summary cannot read is not recorded.
  }
}

void TDataService::GravarValidacaoInfo(TValidacaoInfo& validacaoInfo) {
  validacaoInfo.FId = vexa::platform::NewSequentialGuid();
  const auto connection = TDatabase::CreateConnection();
  InsertEntity(*connection, TValidacaoInfo::Table(), TValidacaoInfo::Fields(), validacaoInfo);
}

void TDataService::SincronizarMensagens(const std::vector<TMensagemDTO>& mensagens,
                                        const std::function<void(int)>& onNewMessages) {
  const auto connection = TDatabase::CreateConnection();
  TCountReport report(onNewMessages);
  std::set<std::string> stored;
  SQLite::Statement query(*connection, "SELECT ID FROM " + TMensagem::Table().Name);
  while (query.executeStep()) stored.insert(query.getColumn(0).getString());

  for (const TMensagemDTO& dto : mensagens) {
    if (stored.contains(dto.Id)) continue;
    try {
      TMensagem mensagem;
      mensagem.InitValues(dto);
      InsertEntity(*connection, TMensagem::Table(), TMensagem::Fields(), mensagem);
    } catch (const std::exception&) {
      continue;  // a notice that cannot be kept is skipped, and not counted as new
    }
    // Added only after a successful insert, so a repeated identifier is stored once, while one
    // that failed gets another try if it comes again. With B already stored, the list A, B, A adds
    // one row and counts 1.
    stored.insert(dto.Id);
    ++report.Count;
  }
}

int TDataService::QtdMensagensNaoLidas() {
  const auto connection = TDatabase::CreateConnection();
  SQLite::Statement query(*connection,
                          "SELECT COUNT(ID) FROM " + TMensagem::Table().Name + " WHERE LIDA = 0");
  // COUNT gives exactly one row even for an empty table, so the step's result needs no check.
  query.executeStep();
  return query.getColumn(0).getInt();
}

bool TDataService::AguardarGravacoes(std::chrono::milliseconds timeout) {
  return Gravacoes().WaitIdle(timeout);
}

void TDataService::Encerrar(std::chrono::milliseconds timeout) noexcept {
  Gravacoes().Shutdown(timeout);
}

}  // namespace zelvano

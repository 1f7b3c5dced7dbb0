#pragma once

#include <stop_token>
#include <string>
#include <vector>

#include "app/services/database/Entities.h"
#include "app/services/log/LogDto.h"
#include "app/services/web/ApiClient.h"

// The two service contracts of the maker's API, bound to a client that outlives them. The
// routes are the contract's name without its "I", a "/" and the operation; the bodies are JSON
// objects with the members in the contract's order.
namespace zelvano {

// The usage log's base path on the API endpoint.
inline constexpr const char* kLogServicePath = "/tiss/log";
// The inbox's base path on the API endpoint.
inline constexpr const char* kUtilServicePath = "/tiss/util";

class TLogGeralService {
 public:
  explicit TLogGeralService(TApiClient& client) : FClient(client) {}

  // POST LogGeralService/Log, {"ALog": {...}}.
  void Log(const TLogGeralDTO& log, std::stop_token stopToken = {});
  // POST LogGeralService/ValidacaoInfo, {"MachineGuid": "...", "AValidacaoInfo": {...}}.
  void ValidacaoInfo(const std::string& machineGuid, const TValidacaoInfoDTO& validacaoInfo,
                     std::stop_token stopToken = {});

  static std::string LogBody(const TLogGeralDTO& log);
  static std::string ValidacaoInfoBody(const std::string& machineGuid,
                                       const TValidacaoInfoDTO& validacaoInfo);

 private:
  TApiClient& FClient;
};

class TMensagemService {
 public:
  explicit TMensagemService(TApiClient& client) : FClient(client) {}

  // GET MensagemService/Mensagem; the answer's member "value" holds the notices. Members the
  // client does not know are ignored or refused as the client says; "Publicada" is known and
  // not used; a notice that is not one (a member that is not a text, say) is left out alone.
  // EApiClientError for an answer of another form.
  std::vector<TMensagemDTO> ListMensagens(std::stop_token stopToken = {});

  static std::vector<TMensagemDTO> ParseMensagens(const std::string& answer,
                                                  bool ignoreUnknownProperties);

 private:
  TApiClient& FClient;
};

}  // namespace zelvano

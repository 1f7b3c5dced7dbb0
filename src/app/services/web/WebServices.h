#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/services/database/Entities.h"
#include "app/services/log/LogDto.h"
#include "app/services/web/ApiClient.h"

// The two service contracts of the maker's API, bound to a client that may go once a call has
// started. The routes are the contract's name without its "I", a "/" and the operation; the bodies
// are JSON objects with the members in the contract's order.
namespace zelvano {

// The usage log's base path on the API endpoint.
inline constexpr const char* kLogServicePath = "/tiss/log";
// The inbox's base path on the API endpoint.
inline constexpr const char* kUtilServicePath = "/tiss/util";

// The requests of each service go through client, in context.
class TLogGeralService {
 public:
  TLogGeralService(const TApiClient& client, const TNetworkContext& context)
      : FClient(client), FContext(context) {}

  // POST LogGeralService/Log, {"ALog": {...}}.
  TNetworkTransferPtr Log(const TLogGeralDTO& log, TNetworkClient::TDone done);
  // POST LogGeralService/ValidacaoInfo, {"MachineGuid": "...", "AValidacaoInfo": {...}}.
  TNetworkTransferPtr ValidacaoInfo(const std::string& machineGuid,
                                    const TValidacaoInfoDTO& validacaoInfo,
                                    TNetworkClient::TDone done);

  static std::string LogBody(const TLogGeralDTO& log);
  static std::string ValidacaoInfoBody(const std::string& machineGuid,
                                       const TValidacaoInfoDTO& validacaoInfo);

 private:
  const TApiClient& FClient;
  const TNetworkContext& FContext;
};

class TMensagemService {
 public:
  // The notices, or the failure (the network, the service, an answer of another form) with none.
  using TDone =
      std::function<void(const std::string& failure, std::vector<TMensagemDTO> mensagens)>;

  TMensagemService(const TApiClient& client, const TNetworkContext& context)
      : FClient(client), FContext(context) {}

  // GET MensagemService/Mensagem; the answer's member "value" holds the notices. Members the
  // client does not know are ignored or refused as the client says; "Publicada" is known and
  // not used; a notice that is not one (a member that is not a text, say) is left out alone.
  TNetworkTransferPtr ListMensagens(TDone done);

  // EApiClientError for an answer of another form.
  static std::vector<TMensagemDTO> ParseMensagens(const std::string& answer,
                                                  bool ignoreUnknownProperties);

 private:
  const TApiClient& FClient;
  const TNetworkContext& FContext;
};

}  // namespace zelvano

#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/services/web/NetworkClient.h"
#include "app/services/web/WebSettings.h"

namespace zelvano {

// An answer of the maker's services that is not of the expected form.
class EApiClientError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The requests to the maker's web services. It takes the settings at its creation (the proxy of
// the ini is read anew for every client) and sends through the program's network client; it may
// go as soon as a request has started. A request ends at the settings' time-out, answered or
// not; an answer larger than MaxAnswerBytes is refused; redirects are not followed.
class TApiClient {
 public:
  static constexpr std::size_t MaxAnswerBytes = 4 * 1024 * 1024;

  // model: "Util" for the inbox, empty for the usage log's default model.
  // ignoreUnknownProperties: whether members of an answer that the client does not know are
  // ignored (true for the inbox) or refused.
  TApiClient(std::string model, bool ignoreUnknownProperties);
  TApiClient(std::string model, bool ignoreUnknownProperties, TWebSettings settings);

  const std::string& Model() const { return FModel; }
  bool IgnoreUnknownProperties() const { return FIgnoreUnknownProperties; }
  const TWebSettings& Settings() const { return FSettings; }

  // The base address of the service: the endpoint followed by a fixed path ("/tiss/log").
  // Empty while the endpoint is not set.
  const std::string& Uri() const { return FUri; }
  void SetUri(std::string uri) { FUri = std::move(uri); }
  // Settings().ApiEndpoint followed by path, or empty when no endpoint is set.
  std::string ServiceAddress(std::string_view path) const;

  // The request of route (appended to Uri with a "/"; no address while Uri is empty): a POST of
  // jsonBody when given, a GET otherwise.
  TNetworkRequest Request(std::string_view route, std::optional<std::string> jsonBody) const;

  // done gets the answer's body in the result, or its failure, while context lives.
  TNetworkTransferPtr Post(const TNetworkContext& context, std::string_view route,
                           std::string jsonBody, TNetworkClient::TDone done) const;
  TNetworkTransferPtr Get(const TNetworkContext& context, std::string_view route,
                          TNetworkClient::TDone done) const;

 private:
  std::string FModel;
  bool FIgnoreUnknownProperties;
  TWebSettings FSettings;
  std::string FUri;
};

}  // namespace zelvano

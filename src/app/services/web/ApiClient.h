#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>

#include "app/services/web/WebSettings.h"

class QNetworkAccessManager;
class QNetworkRequest;

namespace zelvano {

// Any failure of a call to the maker's services: no address set, an address refused, the
// proxy setting refused, the network, the time-out, an HTTP status other than 2xx, an answer
// too large or not of the expected form.
class EApiClientError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The client through which every call to the maker's web services goes. It takes the settings
// at its creation (the proxy of the ini is read anew for every client) and sends each request
// on the calling thread, waiting for the answer in a local event loop; callers are the
// usage-log worker and the inbox job, never the window. Requests go over TLS 1.2 or later with
// the peer's certificate checked; plain http is accepted only for the loopback host (the
// tests' local server). A request ends at the settings' time-out and an answer larger than
// MaxAnswerBytes is refused. Redirects are not followed.
class TApiClient {
 public:
  static constexpr std::size_t MaxAnswerBytes = 4 * 1024 * 1024;

  // model: "Util" for the inbox, empty for the usage log's default model.
  // ignoreUnknownProperties: whether members of an answer that the client does not know are
  // ignored (true for the inbox) or refused.
  TApiClient(std::string model, bool ignoreUnknownProperties);
  TApiClient(std::string model, bool ignoreUnknownProperties, TWebSettings settings);
  ~TApiClient();
  TApiClient(const TApiClient&) = delete;
  TApiClient& operator=(const TApiClient&) = delete;

  const std::string& Model() const { return FModel; }
  bool IgnoreUnknownProperties() const { return FIgnoreUnknownProperties; }
  const TWebSettings& Settings() const { return FSettings; }

  // The base address of the service: the endpoint followed by a fixed path ("/tiss/log").
  // Empty while the endpoint is not set.
  const std::string& Uri() const { return FUri; }
  void SetUri(std::string uri) { FUri = std::move(uri); }
  // Settings().ApiEndpoint followed by path, or empty when no endpoint is set.
  std::string ServiceAddress(std::string_view path) const;

  // The answer's body. route is appended to Uri with a "/". EApiClientError on failure;
  // stopToken ends a request in progress (at program exit).
  std::string Post(std::string_view route, const std::string& jsonBody,
                   std::stop_token stopToken = {});
  std::string Get(std::string_view route, std::stop_token stopToken = {});

  // The request of a route with the TLS options and the time-out set; EApiClientError for an
  // address that is missing or refused.
  QNetworkRequest Request(std::string_view route) const;

  // How a manager reaches the network for the given proxy values; EApiClientError for a manual
  // proxy without server or with a port outside 1 to 65535.
  static void ApplyProxySettings(QNetworkAccessManager& manager, const TProxyValues& proxy);

 private:
  // A POST of body, or a GET when body is null.
  std::string Send(std::string_view route, const std::string* body, std::stop_token stopToken);

  std::string FModel;
  bool FIgnoreUnknownProperties;
  TWebSettings FSettings;
  std::string FUri;
};

}  // namespace zelvano

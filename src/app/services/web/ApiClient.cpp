/*
 * Builds requests from the stored settings and hands them to the shared network client. Post and
 * Get differ only in whether Request receives a JSON body, and both return the transfer so that
 * the caller can cancel it. The base address starts empty and has to be set with SetUri before a
 * request can go out.
 */
#include "app/services/web/ApiClient.h"

namespace zelvano {

TApiClient::TApiClient(std::string model, bool ignoreUnknownProperties)
    : TApiClient(std::move(model), ignoreUnknownProperties, CurrentWebSettings()) {}

TApiClient::TApiClient(std::string model, bool ignoreUnknownProperties, TWebSettings settings)
    : FModel(std::move(model)),
      FIgnoreUnknownProperties(ignoreUnknownProperties),
      FSettings(std::move(settings)) {}

std::string TApiClient::ServiceAddress(std::string_view path) const {
  // Trailing slashes are removed because path brings its own; an endpoint of slashes alone counts
  // as not set.
  std::string endpoint = FSettings.ApiEndpoint;
  while (!endpoint.empty() && endpoint.back() == '/') endpoint.pop_back();
  return endpoint.empty() ? std::string() : endpoint + std::string(path);
}

TNetworkRequest TApiClient::Request(std::string_view route,
                                    std::optional<std::string> jsonBody) const {
  TNetworkRequest request;
  // Without a base address the request stays without one, and Send reports that as a failure
  // through done.
  if (!FUri.empty()) request.Address = FUri + "/" + std::string(route);
  request.JsonBody = std::move(jsonBody);
  request.Proxy = FSettings.Proxy;
  request.Timeout = FSettings.Timeout;
  // Timeout limits a pause in the transfer, while Deadline limits its whole duration.
  request.Deadline = FSettings.Timeout;
  request.MaxBytes = MaxAnswerBytes;
  return request;
}

TNetworkTransferPtr TApiClient::Post(const TNetworkContext& context, std::string_view route,
                                     std::string jsonBody, TNetworkClient::TDone done) const {
  return Network().Send(context, Request(route, std::move(jsonBody)), std::move(done));
}

TNetworkTransferPtr TApiClient::Get(const TNetworkContext& context, std::string_view route,
                                    TNetworkClient::TDone done) const {
  return Network().Send(context, Request(route, std::nullopt), std::move(done));
}

}  // namespace zelvano

#pragma once

#include <chrono>
#include <functional>
#include <string>

// What a web client takes from the settings. The addresses of the maker's services have no
// built-in value: with no API endpoint set, no request is made at all, and with no web site
// set, no update check.
namespace zelvano {

// The "Proxy" section of the ini: 0 direct connection, 1 the system's proxy configuration,
// 2 the proxy Server:Port; any other mode leaves the network library's default.
struct TProxyValues {
  int Mode = 0;
  std::string Server;
  int Port = 0;
};

struct TWebSettings {
  // Scheme and host of the maker's API, as "https://api.example.com"; empty: no service.
  std::string ApiEndpoint;
  TProxyValues Proxy;
  // Every request ends by this time, answered or not.
  std::chrono::milliseconds Timeout{30000};
  // Scheme and host of the maker's web site, as "https://www.example.com"; empty: no update
  // check.
  std::string WebSite{};
};

using TWebSettingsSource = std::function<TWebSettings()>;

// The source is asked anew for every client, so a proxy changed in the dialog holds for the
// next request. Until one is set every client has the defaults (no endpoint). Thread-safe.
void SetWebSettingsSource(TWebSettingsSource source);
TWebSettings CurrentWebSettings();

}  // namespace zelvano

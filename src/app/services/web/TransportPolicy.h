#pragma once

#include <chrono>

class QNetworkRequest;
class QUrl;

// The rules that every request to the maker's services and site follows.
namespace zelvano {

// https to any host; plain http only to the loopback host (the tests' local server).
bool IsPermittedAddress(const QUrl& url);

// TLS 1.2 or later with the peer's certificate checked (for https), and the request ends when
// nothing arrives for timeout.
void ApplyTransportPolicy(QNetworkRequest& request, std::chrono::milliseconds timeout);

}  // namespace zelvano

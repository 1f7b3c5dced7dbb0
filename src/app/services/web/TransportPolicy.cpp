/*
 * Checks addresses and sets a request's idle limit and TLS rules; the scheme is read from the URL
 * already in the request, so that must be set first.
 */
#include "app/services/web/TransportPolicy.h"

#include <QHostAddress>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

namespace zelvano {

namespace {

bool IsLoopbackHost(const QString& host) {
  if (host.compare("localhost", Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

}  // namespace

bool IsPermittedAddress(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  return url.scheme() == "https" || (url.scheme() == "http" && IsLoopbackHost(url.host()));
}

void ApplyTransportPolicy(QNetworkRequest& request, std::chrono::milliseconds timeout) {
  request.setTransferTimeout(static_cast<int>(timeout.count()));
  if (request.url().scheme() == "https") {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
  }
}

}  // namespace zelvano

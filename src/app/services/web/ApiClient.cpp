#include "app/services/web/ApiClient.h"

#include <fmt/format.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "app/services/web/TransportPolicy.h"

namespace zelvano {

namespace {

// Mode 1: whatever the system's proxy configuration gives for each request.
class TSystemProxyFactory : public QNetworkProxyFactory {
 public:
  QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
    return systemProxyForQuery(query);
  }
};

constexpr std::chrono::milliseconds kPollInterval{50};

}  // namespace

TApiClient::TApiClient(std::string model, bool ignoreUnknownProperties)
    : TApiClient(std::move(model), ignoreUnknownProperties, CurrentWebSettings()) {}

TApiClient::TApiClient(std::string model, bool ignoreUnknownProperties, TWebSettings settings)
    : FModel(std::move(model)),
      FIgnoreUnknownProperties(ignoreUnknownProperties),
      FSettings(std::move(settings)) {}

TApiClient::~TApiClient() = default;

std::string TApiClient::ServiceAddress(std::string_view path) const {
  std::string endpoint = FSettings.ApiEndpoint;
  while (!endpoint.empty() && endpoint.back() == '/') endpoint.pop_back();
  return endpoint.empty() ? std::string() : endpoint + std::string(path);
}

void TApiClient::ApplyProxySettings(QNetworkAccessManager& manager, const TProxyValues& proxy) {
  switch (proxy.Mode) {
    case 0:
      manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
      break;
    case 1:
      manager.setProxyFactory(new TSystemProxyFactory);
      break;
    case 2:
      if (proxy.Server.empty() || proxy.Port < 1 || proxy.Port > 65535) {
        throw EApiClientError(
            fmt::format("Proxy manual inválido: \"{}\", porta {}.", proxy.Server, proxy.Port));
      }
      manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QString::fromStdString(proxy.Server),
                                     static_cast<quint16>(proxy.Port)));
      break;
    default:
      break;
  }
}

QNetworkRequest TApiClient::Request(std::string_view route) const {
  if (FUri.empty()) throw EApiClientError("O endereço do serviço não está configurado.");
  const QUrl url(QString::fromStdString(FUri + "/" + std::string(route)), QUrl::StrictMode);
  if (!IsPermittedAddress(url)) {
    throw EApiClientError(fmt::format("Endereço de serviço recusado: {}", FUri));
  }
  QNetworkRequest request(url);
  ApplyTransportPolicy(request, FSettings.Timeout);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
  return request;
}

std::string TApiClient::Post(std::string_view route, const std::string& jsonBody,
                             std::stop_token stopToken) {
  return Send(route, &jsonBody, stopToken);
}

std::string TApiClient::Get(std::string_view route, std::stop_token stopToken) {
  return Send(route, nullptr, stopToken);
}

std::string TApiClient::Send(std::string_view route, const std::string* body,
                             std::stop_token stopToken) {
  const QNetworkRequest request = Request(route);
  if (QCoreApplication::instance() == nullptr) {
    throw EApiClientError("O cliente web precisa da aplicação Qt.");
  }
  QNetworkAccessManager manager;
  ApplyProxySettings(manager, FSettings.Proxy);

  QNetworkReply* reply = body != nullptr ? manager.post(request, QByteArray::fromStdString(*body))
                                         : manager.get(request);
  QByteArray answer;
  std::string failure;
  const auto fail = [&](std::string text) {
    if (failure.empty()) failure = std::move(text);
    reply->abort();
  };
  QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > static_cast<qint64>(MaxAnswerBytes)) {
      fail("A resposta do serviço é grande demais.");
    }
  });
  QObject::connect(reply, &QNetworkReply::readyRead, [&] {
    answer += reply->readAll();
    if (static_cast<std::size_t>(answer.size()) > MaxAnswerBytes) {
      fail("A resposta do serviço é grande demais.");
    }
  });
  const QDeadlineTimer deadline(FSettings.Timeout);
  QTimer poll;
  poll.setInterval(kPollInterval);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (stopToken.stop_requested()) fail("O envio foi interrompido.");
    if (deadline.hasExpired()) fail("O serviço não respondeu a tempo.");
  });
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  poll.start();
  if (!reply->isFinished()) loop.exec();
  poll.stop();

  if (failure.empty() && reply->isOpen()) {
    answer += reply->readAll();
    if (static_cast<std::size_t>(answer.size()) > MaxAnswerBytes) {
      failure = "A resposta do serviço é grande demais.";
    }
  }
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (failure.empty() && reply->error() == QNetworkReply::OperationCanceledError) {
    failure = "O serviço não respondeu a tempo.";
  } else if (failure.empty() && reply->error() != QNetworkReply::NoError) {
    failure = reply->errorString().toStdString();
  } else if (failure.empty() && (status < 200 || status > 299)) {
    failure = fmt::format("O serviço respondeu com o código HTTP {}.", status);
  }
  if (!failure.empty()) throw EApiClientError(failure);
  return answer.toStdString();
}

}  // namespace zelvano

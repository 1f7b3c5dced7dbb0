#include "app/services/web/NetworkClient.h"

#include <fmt/format.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "app/services/web/TransportPolicy.h"
#include "platform/qt/QtExecutor.h"

namespace zelvano {

namespace {

constexpr int kMaxRedirects = 5;
constexpr const char* kTimedOut = "O servidor não respondeu a tempo.";
constexpr const char* kCancelled = "A transferência foi cancelada.";

// Mode 1: whatever the system's proxy configuration gives for each request.
class TSystemProxyFactory : public QNetworkProxyFactory {
 public:
  QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
    return systemProxyForQuery(query);
  }
};

bool IsSuccess(int status) {
  return status >= 200 && status < 300;
}

bool IsRedirect(int status) {
  return status >= 300 && status < 400;
}

}  // namespace

void TNetworkTransfer::Cancel() {
  FCancelled = true;
  // Queued: a handler of the transfer's own signals may be the one cancelling.
  if (FReply) QMetaObject::invokeMethod(FReply, &QNetworkReply::abort, Qt::QueuedConnection);
}

// One transfer, from its start to its result; lives as long as the reply's connections.
class TNetworkClient::TRun {
 public:
  TRun(TNetworkRequest request, TNetworkTransferPtr transfer)
      : FRequest(std::move(request)), FTransfer(std::move(transfer)) {
    FResult.Address = FRequest.Address;
  }

  void Connect(QNetworkReply* reply, const std::shared_ptr<TRun>& self, TDone finish) {
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, self](const QUrl& target) {
      if (IsPermittedAddress(target)) {
        emit reply->redirectAllowed();
      } else {
        self->Stop(reply,
                   fmt::format("Redirecionamento recusado: {}", target.toString().toStdString()));
      }
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                     [reply, self] { self->TakeHead(reply); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, self] { self->TakeBody(reply); });
    if (FRequest.Deadline.count() > 0) {
      QTimer::singleShot(FRequest.Deadline, reply, [reply, self] {
        self->FResult.TimedOut = true;
        self->Stop(reply, kTimedOut);
      });
    }
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, self, finish = std::move(finish)] {
                       self->FTransfer->FReply = nullptr;
                       reply->deleteLater();
                       finish(self->End(reply));
                     });
  }

 private:
  bool Stopped() const { return !FResult.Error.empty() || FTransfer->FCancelled; }

  // The transfer ends with the first failure; the abort is queued, never inside a signal.
  void Stop(QNetworkReply* reply, std::string text) {
    if (Stopped()) return;
    FResult.Error = std::move(text);
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
  }

  // The head of the final answer, once: a redirect's head is not the answer's.
  bool TakeHead(QNetworkReply* reply) {
    if (FHeadSeen) return !Stopped();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0 || (FRequest.FollowRedirects && IsRedirect(status) && !reply->isFinished())) {
      return false;
    }
    FHeadSeen = true;
    THttpHead& head = FResult.Head;
    head.Status = status;
    head.Reason =
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    head.ContentLength = length.isValid() ? length.toLongLong() : -1;
    if (!FRequest.OnData && head.ContentLength > static_cast<std::int64_t>(FRequest.MaxBytes)) {
      Stop(reply, "A resposta do servidor é grande demais.");
    } else if (FRequest.OnHead) {
      if (std::string failure = FRequest.OnHead(head); !failure.empty()) Stop(reply, failure);
    }
    return !Stopped();
  }

  void TakeBody(QNetworkReply* reply) {
    if (!TakeHead(reply)) return;
    while (!Stopped() && reply->bytesAvailable() > 0) {
      const QByteArray piece = reply->read(kPieceBytes);
      if (piece.isEmpty()) break;
      FReceived += piece.size();
      if (FRequest.OnData) {
        std::string failure = FRequest.OnData(std::string_view(piece.constData(), piece.size()));
        if (!failure.empty()) Stop(reply, std::move(failure));
      } else if (FResult.Body.append(piece.constData(), piece.size()).size() > FRequest.MaxBytes) {
        Stop(reply, "A resposta do servidor é grande demais.");
      }
    }
  }

  TNetworkResult End(QNetworkReply* reply) {
    const QNetworkReply::NetworkError error = reply->error();
    if (!Stopped() && error == QNetworkReply::NoError) TakeBody(reply);
    if (FTransfer->FCancelled && FResult.Error.empty()) {
      FResult.Cancelled = true;
      FResult.Error = kCancelled;
    }
    if (!FResult.Error.empty()) return std::move(FResult);
    const int status = FResult.Head.Status;
    if (error == QNetworkReply::OperationCanceledError) {
      // Nothing of ours aborted it: the transfer's time-out did.
      FResult.TimedOut = true;
      FResult.Error = kTimedOut;
    } else if (error != QNetworkReply::NoError && !FHeadSeen) {
      FResult.Error = reply->errorString().toStdString();
    } else if (!IsSuccess(status)) {
      FResult.Error = fmt::format("O servidor respondeu com o código HTTP {}.", status);
    } else if (error != QNetworkReply::NoError) {
      FResult.Error =
          fmt::format("A transferência foi interrompida: {}", reply->errorString().toStdString());
    } else if (FResult.Head.ContentLength >= 0 && FReceived != FResult.Head.ContentLength) {
      FResult.Error =
          fmt::format("A transferência terminou antes do fim: {} de {} bytes recebidos.", FReceived,
                      FResult.Head.ContentLength);
    }
    return std::move(FResult);
  }

  static constexpr qint64 kPieceBytes = 8192;

  TNetworkRequest FRequest;
  TNetworkTransferPtr FTransfer;
  TNetworkResult FResult;
  bool FHeadSeen = false;
  std::int64_t FReceived = 0;
};

TNetworkClient::TNetworkClient(vexa::platform::IExecutorPtr executor)
    : FExecutor(std::move(executor)), FManager(std::make_unique<QNetworkAccessManager>()) {
  // Served by the application's event loop, whichever thread made the client.
  if (QCoreApplication::instance() != nullptr) {
    FManager->moveToThread(QCoreApplication::instance()->thread());
  }
}

TNetworkClient::~TNetworkClient() {
  Shutdown();
}

void TNetworkClient::Shutdown() {
  if (!FManager) return;
  // A reply deleted says nothing more: its transfer ends without its continuation.
  for (QNetworkReply* reply : FManager->findChildren<QNetworkReply*>()) delete reply;
  FManager.reset();
}

std::string TNetworkClient::ApplyProxy(QNetworkAccessManager& manager, const TProxyValues& proxy) {
  switch (proxy.Mode) {
    case 0:
      manager.setProxyFactory(nullptr);
      manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
      break;
    case 1:
      manager.setProxyFactory(new TSystemProxyFactory);
      break;
    case 2:
      if (proxy.Server.empty() || proxy.Port < 1 || proxy.Port > 65535) {
        return fmt::format("Proxy manual inválido: \"{}\", porta {}.", proxy.Server, proxy.Port);
      }
      manager.setProxyFactory(nullptr);
      manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QString::fromStdString(proxy.Server),
                                     static_cast<quint16>(proxy.Port)));
      break;
    default:
      break;
  }
  return {};
}

TNetworkTransferPtr TNetworkClient::Send(TNetworkRequest request, TDone done) {
  auto transfer = std::make_shared<TNetworkTransfer>();
  TDone finish = [executor = FExecutor, done = std::move(done)](TNetworkResult result) {
    executor->Post([done, result = std::move(result)]() mutable { done(std::move(result)); });
  };
  const auto refuse = [&](std::string text) {
    TNetworkResult result;
    result.Address = request.Address;
    result.Error = std::move(text);
    finish(std::move(result));
    return transfer;
  };
  if (!FManager) return refuse("O programa está sendo encerrado.");
  if (request.Address.empty()) return refuse("O endereço do servidor não está configurado.");
  const QUrl url(QString::fromStdString(request.Address), QUrl::StrictMode);
  if (!IsPermittedAddress(url))
    return refuse(fmt::format("Endereço recusado: {}", request.Address));
  if (std::string failure = ApplyProxy(*FManager, request.Proxy); !failure.empty()) {
    return refuse(std::move(failure));
  }

  QNetworkRequest network(url);
  ApplyTransportPolicy(network, request.Timeout);
  network.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       request.FollowRedirects ? QNetworkRequest::UserVerifiedRedirectPolicy
                                               : QNetworkRequest::ManualRedirectPolicy);
  network.setMaximumRedirectsAllowed(kMaxRedirects);
  // The announced length must be the length of what is received.
  network.setRawHeader("Accept-Encoding", "identity");
  QNetworkReply* reply = nullptr;
  if (request.JsonBody) {
    network.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    reply = FManager->post(network, QByteArray::fromStdString(*request.JsonBody));
  } else {
    reply = FManager->get(network);
  }
  transfer->FReply = reply;
  auto run = std::make_shared<TRun>(std::move(request), transfer);
  run->Connect(reply, run, std::move(finish));
  return transfer;
}

TNetworkClient& Network() {
  static TNetworkClient client(std::make_shared<vexa::platform::qt::TQtExecutor>());
  // The transfers end while the application's event machinery is still there.
  static const bool shutdownAtExit = [] {
    if (QCoreApplication::instance() != nullptr) qAddPostRoutine([] { client.Shutdown(); });
    return true;
  }();
  (void)shutdownAtExit;
  return client;
}

}  // namespace zelvano

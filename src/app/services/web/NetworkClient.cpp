/*
 * Runs HTTP transfers asynchronously on one shared QNetworkAccessManager and hands each result
 * over through an executor. Send checks the request, lists the transfer in its context and starts
 * the reply; a TRun, kept alive by the reply's connections, then gathers the head, the body and
 * the first failure until the finished signal turns them into a TNetworkResult. Contexts are
 * watched through weak references, so done is not run for one that has gone. Refused requests take
 * the same path as finished ones, so callers learn of a failure in one place. Shutdown ends the
 * running transfers without a result and makes later sends fail.
 */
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
constexpr const char* kTooLarge = "A resposta do servidor é grande demais.";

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

// Puts a fresh state in place first and then cancels the transfers listed in the old one. Those
// transfers watch the old state, so even a result already posted is dropped once that state is
// gone, while the context can be used for new requests.
void TNetworkContext::Reset() {
  const std::shared_ptr<TState> ended = std::exchange(FState, std::make_shared<TState>());
  for (const auto& transfer : ended->Transfers) {
    if (const TNetworkTransferPtr running = transfer.lock()) running->Cancel();
  }
}

// Only marks the transfer and asks for the abort; the Cancelled result follows when the reply
// finishes. For a refused or finished transfer there is no reply and just the flag is set.
void TNetworkTransfer::Cancel() {
  FCancelled = true;
  // Queued: a handler of the transfer's own signals may be the one cancelling.
  if (FReply) QMetaObject::invokeMethod(FReply, &QNetworkReply::abort, Qt::QueuedConnection);
}

// One transfer, from its start to its result; lives as long as the reply's connections.
class TNetworkClient::TRun {
 public:
  TRun(TNetworkRequest request, TNetworkTransferPtr transfer,
       std::weak_ptr<TNetworkContext::TState> context)
      : FRequest(std::move(request)), FTransfer(std::move(transfer)), FContext(std::move(context)) {
    // The address as requested; redirects do not change it.
    FResult.Address = FRequest.Address;
  }

  // Each connection holds self, and so the run lives until the reply is deleted. The reply is also
  // the context object of the connections, which therefore end with it.
  void Connect(QNetworkReply* reply, const std::shared_ptr<TRun>& self, TDone finish) {
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, self](const QUrl& target) {
      if (IsPermittedAddress(target)) {
        emit reply->redirectAllowed();
      } else {
        self->Stop(reply, TNetworkOutcome::NetworkError,
                   fmt::format("Redirecionamento recusado: {}", target.toString().toStdString()));
      }
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                     [reply, self] { self->TakeHead(reply); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, self] { self->TakeBody(reply); });
    // Counts from the start of the request whether or not data arrives, unlike the request's
    // Timeout, which is for pauses. Zero means no limit. The timer is bound to the reply and does
    // not fire after its deletion.
    if (FRequest.Deadline.count() > 0) {
      QTimer::singleShot(FRequest.Deadline, reply, [reply, self] {
        self->Stop(reply, TNetworkOutcome::TimedOut, kTimedOut);
      });
    }
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, self, finish = std::move(finish)] {
                       // Cleared before the result goes out, so that a late Cancel does not reach
                       // a reply about to be deleted. The deletion is deferred because this code
                       // runs inside the reply's own signal.
                       self->FTransfer->FReply = nullptr;
                       reply->deleteLater();
                       finish(self->End(reply));
                     });
  }

 private:
  // A context that has ended hears nothing more of its transfer, not even from its handlers.
  bool Stopped() const {
    // A non-empty error text is the mark of a failure, so each failure has to carry one.
    return !FResult.Error.empty() || FTransfer->FCancelled || FContext.expired();
  }

  // The transfer ends with the first failure; the abort is queued, never inside a signal.
  void Stop(QNetworkReply* reply, TNetworkOutcome kind, std::string text) {
    // Keeps the first cause: the abort requested below ends the reply with an error of its own,
    // which must not replace it.
    if (Stopped()) return;
    FResult.Kind = kind;
    FResult.Error = std::move(text);
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
  }

  // A handler's failure: an answer of an error status refused is that status's failure.
  void Refuse(QNetworkReply* reply, std::string text) {
    // For example, a handler that refuses a 404 gives HttpError with the handler's text, while a
    // failed write during a 200 answer gives NetworkError.
    Stop(
        reply,
        IsSuccess(FResult.Head.Status) ? TNetworkOutcome::NetworkError : TNetworkOutcome::HttpError,
        std::move(text));
  }

  // The head of the final answer, once: a redirect's head is not the answer's.
  bool TakeHead(QNetworkReply* reply) {
    if (FHeadSeen) return !Stopped();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // When redirects are not followed, a 302 is itself the final answer and later ends as an
    // HttpError, since it is not a 2xx status.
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
    // The size limit applies only when the body is gathered in memory; with OnData the pieces go
    // to the handler. An answer announced as too large is stopped before its body is read.
    if (!FRequest.OnData && head.ContentLength > static_cast<std::int64_t>(FRequest.MaxBytes)) {
      Stop(reply, TNetworkOutcome::NetworkError, kTooLarge);
    } else if (FRequest.OnHead) {
      if (std::string failure = FRequest.OnHead(head); !failure.empty()) Refuse(reply, failure);
    }
    // Evaluated anew, because the head handler may have refused the answer or cancelled the
    // transfer.
    return !Stopped();
  }

  void TakeBody(QNetworkReply* reply) {
    if (!TakeHead(reply)) return;
    // Checked before each piece, since handling the previous one may have failed, cancelled the
    // transfer or ended the context.
    while (!Stopped() && reply->bytesAvailable() > 0) {
      const QByteArray piece = reply->read(kPieceBytes);
      if (piece.isEmpty()) break;
      // Counted separately from Body, which stays empty when OnData takes the pieces; End compares
      // this count with the announced length.
      FReceived += piece.size();
      if (FRequest.OnData) {
        std::string failure = FRequest.OnData(std::string_view(piece.constData(), piece.size()));
        if (!failure.empty()) Refuse(reply, std::move(failure));
      } else if (FResult.Body.append(piece.constData(), piece.size()).size() > FRequest.MaxBytes) {
        // Covers answers whose length was not announced. A body of exactly MaxBytes is accepted
        // and one byte more is refused.
        Stop(reply, TNetworkOutcome::NetworkError, kTooLarge);
      }
    }
  }

  // Judges the finished reply. The order of the tests matters: a cancellation or a stored failure
  // comes before the reply's own error, because our abort causes such an error too, and the status
  // comes before a broken transfer, because Qt also reports error statuses as reply errors.
  TNetworkResult End(QNetworkReply* reply) {
    const QNetworkReply::NetworkError error = reply->error();
    // Reads what is still buffered, and takes the head if no earlier signal did. Without this the
    // last bytes could be missing from the length test below.
    if (!Stopped() && error == QNetworkReply::NoError) TakeBody(reply);
    const auto end = [this](TNetworkOutcome kind, std::string text) {
      FResult.Kind = kind;
      FResult.Error = std::move(text);
      return std::move(FResult);
    };
    // A cancellation made after a failure was stored does not hide that failure.
    if (FTransfer->FCancelled && FResult.Error.empty()) {
      return end(TNetworkOutcome::Cancelled, kCancelled);
    }
    if (!FResult.Error.empty()) return std::move(FResult);
    const int status = FResult.Head.Status;
    if (error == QNetworkReply::OperationCanceledError) {
      // Nothing of ours aborted it: the transfer's time-out did.
      return end(TNetworkOutcome::TimedOut, kTimedOut);
    }
    // No status was ever received, so Qt's text is the only description of the problem.
    if (error != QNetworkReply::NoError && !FHeadSeen) {
      return end(TNetworkOutcome::NetworkError, reply->errorString().toStdString());
    }
    if (!IsSuccess(status)) {
      return end(TNetworkOutcome::HttpError,
                 fmt::format("O servidor respondeu com o código HTTP {}.", status));
    }
    // The status was a success at this point, so the error came while the body was on its way.
    if (error != QNetworkReply::NoError) {
      return end(TNetworkOutcome::NetworkError, fmt::format("A transferência foi interrompida: {}",
                                                            reply->errorString().toStdString()));
    }
    // With 10000 bytes announced and 8192 received the answer is refused, even though the reply
    // ended without an error. A length of -1 skips the test.
    if (FResult.Head.ContentLength >= 0 && FReceived != FResult.Head.ContentLength) {
      return end(TNetworkOutcome::NetworkError,
                 fmt::format("A transferência terminou antes do fim: {} de {} bytes recebidos.",
                             FReceived, FResult.Head.ContentLength));
    }
    return end(TNetworkOutcome::Success, {});
  }

  static constexpr qint64 kPieceBytes = 8192;

  TNetworkRequest FRequest;
  TNetworkTransferPtr FTransfer;
  // Weak, so that a running transfer does not keep its context's state alive.
  std::weak_ptr<TNetworkContext::TState> FContext;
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

// Can be called again: the destructor does so after the exit routine has run, and then finds no
// manager.
void TNetworkClient::Shutdown() {
  if (!FManager) return;
  // A reply deleted says nothing more: its transfer ends without its continuation.
  for (QNetworkReply* reply : FManager->findChildren<QNetworkReply*>()) delete reply;
  FManager.reset();
}

// Sets the proxy on the manager itself, so it has to run before each request is started. Returns a
// failure text, or an empty one when the settings could be applied.
std::string TNetworkClient::ApplyProxy(QNetworkAccessManager& manager, const TProxyValues& proxy) {
  switch (proxy.Mode) {
    case 0:
      manager.setProxyFactory(nullptr);
      manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
      break;
    case 1:
      // The manager takes ownership of the factory and deletes the one it had before.
      manager.setProxyFactory(new TSystemProxyFactory);
      break;
    case 2:
      // The range test also protects the cast to 16 bits below, where a port of 65616 would
      // silently become 80.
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

// Returns a transfer even for a refused request; the reason then arrives through done like any
// other result.
TNetworkTransferPtr TNetworkClient::Send(const TNetworkContext& context, TNetworkRequest request,
                                         TDone done) {
  auto transfer = std::make_shared<TNetworkTransfer>();
  std::vector<std::weak_ptr<TNetworkTransfer>>& transfers = context.FState->Transfers;
  // Removes entries whose transfers are gone, so the list of a long-lived context does not grow
  // with each request.
  std::erase_if(transfers, [](const auto& sent) { return sent.expired(); });
  transfers.push_back(transfer);
  const std::weak_ptr<TNetworkContext::TState> alive = context.FState;
  // The context is looked at when the result is handed over, which may be long after the end.
  TDone finish = [executor = FExecutor, alive, done = std::move(done)](TNetworkResult result) {
    executor->Post([alive, done, result = std::move(result)]() mutable {
      if (alive.lock()) done(std::move(result));
    });
  };
  // Reads request.Address, so it may be used only before request is moved into the run.
  const auto refuse = [&](std::string text) {
    TNetworkResult result;
    result.Address = request.Address;
    result.Kind = TNetworkOutcome::NetworkError;
    result.Error = std::move(text);
    finish(std::move(result));
    return transfer;
  };
  if (!FManager) return refuse("O programa está sendo encerrado.");
  if (request.Address.empty()) return refuse("O endereço do servidor não está configurado.");
  const QUrl url(QString::fromStdString(request.Address), QUrl::StrictMode);
  if (!IsPermittedAddress(url))
    return refuse(fmt::format("Endereço recusado: {}", request.Address));
  // The manager is shared by all requests, so the proxy of this one is set just before it starts.
  if (std::string failure = ApplyProxy(*FManager, request.Proxy); !failure.empty()) {
    return refuse(std::move(failure));
  }

  QNetworkRequest network(url);
  ApplyTransportPolicy(network, request.Timeout);
  // The manual policy returns a 3xx answer as it is; the other one waits for the check made in
  // Connect.
  network.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       request.FollowRedirects ? QNetworkRequest::UserVerifiedRedirectPolicy
                                               : QNetworkRequest::ManualRedirectPolicy);
  network.setMaximumRedirectsAllowed(kMaxRedirects);
  // The announced length must be the length of what is received.
  network.setRawHeader("Accept-Encoding", "identity");
  QNetworkReply* reply = nullptr;
  // The presence of a body decides, not its content: an empty string is still sent as a POST.
  if (request.JsonBody) {
    network.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    reply = FManager->post(network, QByteArray::fromStdString(*request.JsonBody));
  } else {
    reply = FManager->get(network);
  }
  // From here on Cancel can abort the reply.
  transfer->FReply = reply;
  auto run = std::make_shared<TRun>(std::move(request), transfer, alive);
  run->Connect(reply, run, std::move(finish));
  return transfer;
}

// The client is created at the first call and shared by the whole program.
TNetworkClient& Network() {
  static TNetworkClient client(std::make_shared<vexa::platform::qt::TQtExecutor>());
  // The transfers end while the application's event machinery is still there.
  static const bool shutdownAtExit = [] {
    // Post routines run while the application object is being destroyed, which is earlier than the
    // destruction of this static client. The routine is registered only if an application exists
    // at the first call.
    if (QCoreApplication::instance() != nullptr) qAddPostRoutine([] { client.Shutdown(); });
    return true;
  }();
  (void)shutdownAtExit;
  return client;
}

}  // namespace zelvano

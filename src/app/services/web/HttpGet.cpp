/*
 * Performs a GET that blocks its caller: it starts a Qt request, runs a local event loop until the
 * reply finishes, fails or is cancelled, and then judges the outcome. The signals and the final
 * read share takeHead and takeBody, so the head handler runs before the data handler. The first
 * problem, whether a text or a handler's exception, is stored and ends the loop; it is thrown only
 * after the loop has returned.
 */
#include "app/services/web/HttpGet.h"

#include <fmt/format.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <exception>

#include "app/services/web/ApiClient.h"
#include "app/services/web/TransportPolicy.h"

namespace zelvano {

namespace {

constexpr int kMaxRedirects = 5;
// Neither the cancel flag nor the stop token wakes the event loop, so this interval is roughly the
// longest delay before a cancellation is noticed.
constexpr std::chrono::milliseconds kPollInterval{50};

bool IsRedirect(int status) {
  return status >= 300 && status < 400;
}

}  // namespace

THttpGet::THttpGet(TWebSettings settings) : FSettings(std::move(settings)) {}

THttpHead THttpGet::Get(const std::string& address, const THeadHandler& onHead,
                        const TDataHandler& onData, std::stop_token stopToken) {
  // Lets the object be used again, but also forgets a Cancel made before this call. A stop token
  // already requested still counts, at the first poll.
  FCancelled = false;
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  if (!IsPermittedAddress(url)) throw EHttpError(fmt::format("Endereço recusado: {}", address));
  if (QCoreApplication::instance() == nullptr) {
    throw EHttpError("O cliente web precisa da aplicação Qt.");
  }
  QNetworkRequest request(url);
  ApplyTransportPolicy(request, FSettings.Timeout);
  // With this policy Qt waits at each redirect for redirectAllowed, which the redirected handler
  // emits only after checking the target.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(kMaxRedirects);
  // The announced length must be the length of what is written.
  request.setRawHeader("Accept-Encoding", "identity");

  QNetworkAccessManager manager;
  try {
    TApiClient::ApplyProxySettings(manager, FSettings.Proxy);
  } catch (const EApiClientError& error) {
    throw EHttpError(error.what());
  }
  // The reply is a child of manager and is deleted with it when this method ends.
  QNetworkReply* reply = manager.get(request);

  THttpHead head;
  bool headSeen = false;
  std::int64_t received = 0;
  std::string failure;
  std::exception_ptr handlerError;
  QEventLoop loop;
  // The transfer is aborted once the loop has returned, never inside one of its signals.
  const auto fail = [&](std::string text) {
    if (failure.empty() && !handlerError) failure = std::move(text);
    loop.quit();
  };
  // Runs a caller's handler and stores what it throws, since an exception must not travel through
  // Qt's signal delivery.
  const auto guarded = [&](const auto& action) {
    try {
      action();
    } catch (...) {
      if (!handlerError && failure.empty()) handlerError = std::current_exception();
      loop.quit();
    }
  };
  // The head of the final answer, once: a redirect's head is not the answer's.
  const auto takeHead = [&] {
    if (headSeen) return true;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means that no head has arrived yet. A redirect status counts as the final answer
    // only when the reply has finished with it, for instance when it was not followed.
    if (status == 0 || (IsRedirect(status) && !reply->isFinished())) return false;
    headSeen = true;
    head.Status = status;
    head.Reason =
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    head.ContentLength = length.isValid() ? length.toLongLong() : -1;
    guarded([&] { onHead(head); });
    return failure.empty() && !handlerError;
  };
  const auto takeBody = [&] {
    if (!takeHead()) return;
    char buffer[ChunkSize];
    // Tested again before each piece, so that nothing more is delivered after a handler has
    // thrown.
    while (failure.empty() && !handlerError && reply->bytesAvailable() > 0) {
      const qint64 count = reply->read(buffer, sizeof buffer);
      if (count <= 0) break;
      received += count;
      guarded([&] { onData(std::string_view(buffer, static_cast<std::size_t>(count))); });
    }
  };
  QObject::connect(reply, &QNetworkReply::redirected, [&](const QUrl& target) {
    if (IsPermittedAddress(target)) {
      emit reply->redirectAllowed();
    } else {
      fail(fmt::format("Redirecionamento recusado: {}", target.toString().toStdString()));
    }
  });
  QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] { takeHead(); });
  QObject::connect(reply, &QNetworkReply::readyRead, takeBody);
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer poll;
  poll.setInterval(kPollInterval);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (FCancelled || stopToken.stop_requested()) fail("O download foi cancelado.");
  });
  poll.start();
  // A reply that has already finished does not emit finished again, and the loop would then wait
  // without end.
  if (!reply->isFinished()) loop.exec();
  poll.stop();
  const bool stopped = !failure.empty() || handlerError;
  if (stopped && !reply->isFinished()) reply->abort();
  // Takes what was still buffered when the reply finished. An answer without a body may have its
  // head reported here.
  if (!stopped && reply->error() == QNetworkReply::NoError) takeBody();

  if (handlerError) std::rethrow_exception(handlerError);
  // An abort of our own happens only with a failure or handler error stored, so a cancelled reply
  // without either one means Qt's transfer time-out.
  if (failure.empty() && reply->error() == QNetworkReply::OperationCanceledError) {
    failure = "O servidor não respondeu a tempo.";
  } else if (failure.empty() && reply->error() != QNetworkReply::NoError && !headSeen) {
    // Qt also reports statuses such as 404 as reply errors. Once their head has been seen they
    // match no branch here, and the head is returned for the caller to judge its status.
    failure = reply->errorString().toStdString();
  } else if (failure.empty() && reply->error() != QNetworkReply::NoError && head.Status >= 200 &&
             head.Status < 300) {
    failure =
        fmt::format("A transferência foi interrompida: {}", reply->errorString().toStdString());
  }
  // Catches a body that ends early without a reply error: 8192 bytes received of 10000 announced
  // is a failure. An unknown length (-1) is not compared.
  if (failure.empty() && head.Status >= 200 && head.Status < 300 && head.ContentLength >= 0 &&
      received != head.ContentLength) {
    failure = fmt::format("A transferência terminou antes do fim: {} de {} bytes recebidos.",
                          received, head.ContentLength);
  }
  if (!failure.empty()) throw EHttpError(failure);
  return head;
}

}  // namespace zelvano

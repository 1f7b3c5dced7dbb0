#pragma once

#include <QNetworkReply>
#include <QPointer>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/web/WebSettings.h"
#include "platform/Executor.h"

class QNetworkAccessManager;

// The one road of the program to the network: the web services, the usage log, the inbox, the
// update check and its download. Every request is asynchronous and ends in a result value handed
// to a continuation on the executor; nothing waits and nothing pumps events.
namespace zelvano {

// The status line and the length of the final answer (after the redirects followed).
struct THttpHead {
  int Status = 0;
  std::string Reason;
  std::int64_t ContentLength = -1;  // -1: the server did not tell
};

// How a request ended, for the caller to branch on.
enum class TNetworkOutcome {
  // A 2xx answer received whole.
  Success,
  // The server answered with another status (or a handler refused the answer's status).
  HttpError,
  // No answer to take: the address or the proxy refused, the system's network error, an answer
  // too large or cut short, or a failure that a handler returned.
  NetworkError,
  TimedOut,
  Cancelled,
};

// How a request ended: its kind, and for any but Success the reason in the user's words.
struct TNetworkResult {
  std::string Address;
  THttpHead Head;
  TNetworkOutcome Kind = TNetworkOutcome::NetworkError;
  std::string Error;
  // The answer's body, also that of an error status; empty when it went to OnData.
  std::string Body;

  bool Ok() const { return Kind == TNetworkOutcome::Success; }
};

struct TNetworkRequest {
  std::string Address;
  // A POST of this JSON text when set, a GET otherwise.
  std::optional<std::string> JsonBody;
  // Up to five redirects, each only to a permitted address; otherwise a redirect is the answer.
  bool FollowRedirects = false;
  TProxyValues Proxy;
  // The request ends when nothing arrives for this long.
  std::chrono::milliseconds Timeout{30000};
  // When not zero, the request ends by this time, answered or not.
  std::chrono::milliseconds Deadline{0};
  // A body longer than this (announced or received) ends the request; not for OnData.
  std::size_t MaxBytes = 4 * 1024 * 1024;
  // The final answer's head, once, before any of its body; and the body piece by piece, in
  // order. A handler ends the transfer by returning a failure text (empty: go on).
  std::function<std::string(const THttpHead&)> OnHead;
  std::function<std::string(std::string_view piece)> OnData;
};

// A request in progress. Cancel ends it; its continuation still runs, as Cancelled.
class TNetworkTransfer {
 public:
  void Cancel();
  bool Cancelled() const { return FCancelled; }

 private:
  friend class TNetworkClient;
  bool FCancelled = false;
  QPointer<QNetworkReply> FReply;  // while the transfer runs
};
using TNetworkTransferPtr = std::shared_ptr<TNetworkTransfer>;

// What the requests sent in it belong to, kept by their owner as a member. While it lives, a
// request's handlers and continuation run; at its end, or at Reset, the transfers sent in it
// end and nothing of theirs runs any more, so that they may use their owner freely. For the
// application's thread only.
class TNetworkContext {
 public:
  TNetworkContext() = default;
  ~TNetworkContext() { Reset(); }
  TNetworkContext(const TNetworkContext&) = delete;
  TNetworkContext& operator=(const TNetworkContext&) = delete;

  // Ends the transfers sent so far without their continuations; later requests run as usual.
  void Reset();
  // A step that follows an answer (the end of a worker that stores it): call runs only while
  // the context lives.
  template <class... TArgs>
  std::function<void(TArgs...)> Guarded(std::function<void(TArgs...)> call) const {
    return [alive = std::weak_ptr<TState>(FState), call = std::move(call)](TArgs... args) {
      if (alive.lock()) call(args...);
    };
  }

 private:
  friend class TNetworkClient;
  struct TState {
    std::vector<std::weak_ptr<TNetworkTransfer>> Transfers;
  };
  std::shared_ptr<TState> FState = std::make_shared<TState>();
};
// Owns one QNetworkAccessManager, which the application's event loop serves; Send, Cancel and
// Shutdown are for the application's thread only (Executor for any). Requests go over TLS 1.2 or
// later with the peer's certificate checked; plain http only to the loopback host.
class TNetworkClient {
 public:
  using TDone = std::function<void(TNetworkResult)>;

  explicit TNetworkClient(vexa::platform::IExecutorPtr executor);
  // Ends the transfers in progress; their continuations do not run.
  ~TNetworkClient();
  TNetworkClient(const TNetworkClient&) = delete;
  TNetworkClient& operator=(const TNetworkClient&) = delete;

  // Where the continuations run, and the work of the requests' callers (reading the station,
  // writing the database) with them.
  const vexa::platform::IExecutorPtr& Executor() const { return FExecutor; }

  // Starts the request in context; done gets its result on the executor, once, unless the
  // context has ended by then.
  TNetworkTransferPtr Send(const TNetworkContext& context, TNetworkRequest request, TDone done);

  // At the program's end: every transfer ends without its continuation, and later requests
  // fail at once.
  void Shutdown();

  // How the manager reaches the network for the ini's proxy values; the failure for a manual
  // proxy without server or with a port outside 1 to 65535 (nothing is changed then).
  static std::string ApplyProxy(QNetworkAccessManager& manager, const TProxyValues& proxy);

 private:
  class TRun;

  vexa::platform::IExecutorPtr FExecutor;
  std::unique_ptr<QNetworkAccessManager> FManager;
};

// The program's client, made on first use (from any thread), continuations on the application's
// event loop; its transfers end with the application.
TNetworkClient& Network();

}  // namespace zelvano

#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vexa::test {

// One request as the server read it.
struct TRecordedRequest {
  std::string Method;
  std::string Target;                          // as sent: a path, or a full address via a proxy
  std::map<std::string, std::string> Headers;  // names in lower case
  std::string Body;
};

// A small HTTP/1.1 server on 127.0.0.1 (never any other address) on a port of the system's
// choosing, running on its own thread, for the tests of the web client: it records every
// request and answers each with the status and body set, or never answers at all.
class TLocalHttpServer {
 public:
  TLocalHttpServer();
  ~TLocalHttpServer();
  TLocalHttpServer(const TLocalHttpServer&) = delete;
  TLocalHttpServer& operator=(const TLocalHttpServer&) = delete;

  int Port() const { return FPort; }
  // "http://127.0.0.1:<port>"
  std::string Address() const;

  void SetAnswer(int status, std::string body);
  // The answer exactly as given (status line, headers and body), written in pieces with a pause
  // between them, then the connection is closed.
  void SetRawAnswer(std::vector<std::string> pieces,
                    std::chrono::milliseconds pause = std::chrono::milliseconds(0));
  // Requests are read and recorded, and the connection is left open without an answer.
  void SetNeverAnswer();

  std::vector<TRecordedRequest> Requests() const;
  // The number of connections accepted so far.
  int Connections() const;
  // True once count requests were recorded, false when timeout came first.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  class TThread;
  friend class TThread;

  struct TAnswer {
    bool Never = false;
    int Status = 200;
    std::string Body;
    std::vector<std::string> RawPieces{};  // when not empty, written instead of Status and Body
    std::chrono::milliseconds Pause{0};
  };

  TAnswer Answer() const;
  void Record(TRecordedRequest request);
  void Accepted();

  mutable std::mutex FMutex;
  mutable std::condition_variable FChanged;
  std::vector<TRecordedRequest> FRequests;
  int FConnections = 0;
  TAnswer FAnswer;
  int FPort = 0;
  std::unique_ptr<TThread> FThread;
};

}  // namespace vexa::test

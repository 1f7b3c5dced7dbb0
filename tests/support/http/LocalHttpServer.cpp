/*
 * Runs a QTcpServer on a thread of its own and answers whatever arrives with the answer last set.
 * The constructor waits until that thread reports its port; from then on the thread's event loop
 * gathers bytes for each socket, parses them, records the request and writes the answer. The
 * calling thread and the server thread share the requests, the connection count and the answer,
 * which are touched only under FMutex. The destructor ends the event loop and joins the thread.
 */
#include "support/http/LocalHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <future>
#include <stdexcept>

namespace vexa::test {

namespace {

// The request in buffer once its head and its Content-Length bytes of body are in.
bool ParseRequest(const QByteArray& buffer, TRecordedRequest& request) {
  const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
  if (headEnd < 0) return false;
  // Splitting at LF leaves a CR at the end of each line; the trimming below drops it.
  const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
  const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
  if (requestLine.size() < 2) return false;
  request = {};
  request.Method = requestLine[0].toStdString();
  request.Target = requestLine[1].toStdString();
  qsizetype length = 0;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines[i].indexOf(':');
    if (colon < 0) continue;
    const QByteArray name = lines[i].left(colon).trimmed().toLower();
    const QByteArray value = lines[i].mid(colon + 1).trimmed();
    request.Headers[name.toStdString()] = value.toStdString();
    if (name == "content-length") length = value.toLongLong();
  }
  // The 4 is the blank line's CR LF CR LF: with headEnd 40 and a Content-Length of 5, 49 bytes
  // must be in. Without that header, length stays 0 and the head alone completes the request.
  if (buffer.size() < headEnd + 4 + length) return false;
  request.Body = buffer.mid(headEnd + 4, length).toStdString();
  return true;
}

}  // namespace

class TLocalHttpServer::TThread : public QThread {
 public:
  explicit TThread(TLocalHttpServer& owner) : FOwner(owner) {}

  std::promise<int> Listening;

 protected:
  void run() override {
    // Made inside run, so the server and its sockets belong to this thread and their signals are
    // handled by the exec below.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
      // The constructor blocks on this promise, so the failing path must set it too; 0 stands for
      // no port.
      Listening.set_value(0);
      return;
    }
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
      while (QTcpSocket* socket = server.nextPendingConnection()) Serve(socket);
    });
    Listening.set_value(server.serverPort());
    exec();
  }

 private:
  void Serve(QTcpSocket* socket) {
    FOwner.Accepted();
    // Shared with the readyRead handler, because a request may come in several reads and Serve
    // returns before the first.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
      *buffer += socket->readAll();
      TRecordedRequest request;
      if (!ParseRequest(*buffer, request)) return;
      buffer->clear();
      // Recorded before anything is written, so a client that has its answer finds its request in
      // Requests().
      FOwner.Record(request);
      const TAnswer answer = FOwner.Answer();
      if (answer.Never) return;
      if (!answer.RawPieces.empty()) {
        WritePieces(socket, std::make_shared<std::vector<std::string>>(answer.RawPieces), 0,
                    answer.Pause);
        return;
      }
      const QByteArray body = QByteArray::fromStdString(answer.Body);
      socket->write("HTTP/1.1 " + QByteArray::number(answer.Status) +
                    " Answer\r\nContent-Type: application/json\r\nConnection: close\r\n"
                    "Content-Length: " +
                    QByteArray::number(body.size()) + "\r\n\r\n" + body);
      socket->disconnectFromHost();
    });
  }

  // Writes piece index, then the next one after the pause, then closes.
  static void WritePieces(QTcpSocket* socket, std::shared_ptr<std::vector<std::string>> pieces,
                          std::size_t index, std::chrono::milliseconds pause) {
    // Two pieces with a pause of 10 ms: the first at once, the second after 10 ms, the close after
    // 10 more.
    if (index == pieces->size()) {
      socket->disconnectFromHost();
      return;
    }
    socket->write(QByteArray::fromStdString((*pieces)[index]));
    socket->flush();
    // With the socket as context, the timer's call is dropped once the socket is deleted.
    QTimer::singleShot(pause, socket, [socket, pieces, index, pause] {
      WritePieces(socket, pieces, index + 1, pause);
    });
  }

  TLocalHttpServer& FOwner;
};

TLocalHttpServer::TLocalHttpServer() : FThread(std::make_unique<TThread>(*this)) {
  std::future<int> port = FThread->Listening.get_future();
  FThread->start();
  FPort = port.get();
  if (FPort == 0) throw std::runtime_error("The local test server could not listen.");
}

TLocalHttpServer::~TLocalHttpServer() {
  FThread->quit();
  FThread->wait();
}

std::string TLocalHttpServer::Address() const {
  return "http://127.0.0.1:" + std::to_string(FPort);
}

void TLocalHttpServer::SetAnswer(int status, std::string body) {
  std::lock_guard lock(FMutex);
  // Replaces the whole answer, so earlier raw pieces or a Never do not linger.
  FAnswer = {false, status, std::move(body)};
}

void TLocalHttpServer::SetRawAnswer(std::vector<std::string> pieces,
                                    std::chrono::milliseconds pause) {
  std::lock_guard lock(FMutex);
  FAnswer = {};
  FAnswer.RawPieces = std::move(pieces);
  FAnswer.Pause = pause;
}

void TLocalHttpServer::SetNeverAnswer() {
  std::lock_guard lock(FMutex);
  FAnswer.Never = true;
}

std::vector<TRecordedRequest> TLocalHttpServer::Requests() const {
  std::lock_guard lock(FMutex);
  return FRequests;
}

int TLocalHttpServer::Connections() const {
  std::lock_guard lock(FMutex);
  return FConnections;
}

bool TLocalHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(FMutex);
  // Returns at once when count is already reached; otherwise Record wakes it.
  return FChanged.wait_for(lock, timeout, [&] { return FRequests.size() >= count; });
}

TLocalHttpServer::TAnswer TLocalHttpServer::Answer() const {
  std::lock_guard lock(FMutex);
  return FAnswer;
}

void TLocalHttpServer::Record(TRecordedRequest request) {
  {
    std::lock_guard lock(FMutex);
    FRequests.push_back(std::move(request));
  }
  FChanged.notify_all();
}

void TLocalHttpServer::Accepted() {
  std::lock_guard lock(FMutex);
  ++FConnections;
}

}  // namespace vexa::test

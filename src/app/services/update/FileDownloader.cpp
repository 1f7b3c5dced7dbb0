/*
 * Streams one HTTP download into a caller's QIODevice and turns its progress into observer calls.
 * Get builds a request whose head handler accepts the answer and announces its length, whose data
 * handler writes each piece before reporting the running total, and whose completion reports
 * either a failure or the end. The three observers turn the same counts into a percentage, a size
 * text and a speed text; the size and speed observers share the formatting of TBytesMultipleUtils.
 * An observer keeps the length it got in OnWorkBegin, so that call has to come before the others.
 */
#include "app/services/update/FileDownloader.h"

#include <fmt/format.h>

#include <QIODevice>
#include <array>

#include "tiss/model/PtBrFormat.h"

namespace zelvano {

namespace {

// Indexed by the result of Exponent, so the table's length and the limit of 4 there must change
// together.
constexpr std::array<const char*, 5> kUnits{"B", "KB", "MB", "GB", "TB"};

// Counts the powers of 1024 that fit into bytes. For 1572864, 1024 and 1048576 fit and 1073741824
// does not, so the result is 2 (MB). Zero and negative values give 0 and stay in bytes.
int Exponent(std::int64_t bytes) {
  int exponent = 0;
  std::int64_t power = 1024;
  while (exponent < 4 && bytes >= power) {
    ++exponent;
    if (power > INT64_MAX / 1024) break;
    power *= 1024;
  }
  return exponent;
}

std::string SizeText(std::int64_t bytes) {
  return TBytesMultipleUtils::GetSizeDescription(bytes);
}

}  // namespace

double TBytesMultipleUtils::GetSize(std::int64_t ABytes) {
  double size = static_cast<double>(ABytes);
  for (int i = Exponent(ABytes); i > 0; --i) size /= 1024;
  return size;
}

std::string TBytesMultipleUtils::GetUnit(std::int64_t ABytes) {
  return kUnits[static_cast<std::size_t>(Exponent(ABytes))];
}

std::string TBytesMultipleUtils::GetSizeDescription(std::int64_t ABytes) {
  return vexa::tiss::TPtBrFormat::Number(GetSize(ABytes), 2) + " " + GetUnit(ABytes);
}

TFileDownloader::TFileDownloader(QIODevice& AStream, TWebSettings settings)
    : FStream(AStream), FSettings(std::move(settings)) {}

void TFileDownloader::AddObserver(IDownloadObserverPtr observer) {
  // Null observers are dropped here, so the loops that notify them need no check.
  if (observer) FObservers.push_back(std::move(observer));
}

void TFileDownloader::Get(const std::string& AUri, TDone done) {
  // Shared with the data handler, which runs after Get has returned. Each Get makes its own
  // counter, so a second download starts again at zero.
  auto total = std::make_shared<std::int64_t>(0);
  TNetworkRequest request;
  request.Address = AUri;
  request.FollowRedirects = true;
  request.Proxy = FSettings.Proxy;
  request.Timeout = FSettings.Timeout;
  request.OnHead = [this](const THttpHead& head) -> std::string {
    // A returned text makes the client stop the transfer with that failure. The test comes before
    // any observer is told and before any byte is written, so the page of a 404 does not end up in
    // the stream.
    if (head.Status != 200) {
      return fmt::format("O servidor respondeu com o código {} ({}).", head.Status, head.Reason);
    }
    for (const auto& observer : FObservers) observer->OnWorkBegin(head.ContentLength);
    return {};
  };
  request.OnData = [this, total](std::string_view piece) -> std::string {
    // A partial write counts as a failure too. The total grows only after a full write, so the
    // observers hear of bytes that the stream has taken.
    if (FStream.write(piece.data(), static_cast<qint64>(piece.size())) !=
        static_cast<qint64>(piece.size())) {
      return fmt::format("Erro ao gravar o arquivo: {}", FStream.errorString().toStdString());
    }
    *total += static_cast<std::int64_t>(piece.size());
    for (const auto& observer : FObservers) observer->OnWork(*total);
    return {};
  };
  // The handlers and the end use this downloader: its context ends with it.
  FTransfer = Network().Send(FContext, std::move(request),
                             [this, done = std::move(done)](const TNetworkResult& result) {
                               // Cleared before done runs, so that a new Get started from done
                               // keeps its own transfer.
                               FTransfer.reset();
                               // Tested apart from the other failures to give this class's text
                               // instead of the client's.
                               if (result.Kind == TNetworkOutcome::Cancelled) {
                                 return done("O download foi cancelado.");
                               }
                               if (!result.Ok()) return done(result.Error);
                               for (const auto& observer : FObservers) observer->OnWorkEnd();
                               done({});
                             });
}

// Does nothing before the first Get or once the result has been handled. Otherwise done is not
// called from here but later, with the transfer's result.
void TFileDownloader::Cancel() {
  if (FTransfer) FTransfer->Cancel();
}

TDownloadProgressObserver::TDownloadProgressObserver(std::function<void(int)> ProgressPercentProc)
    : FProgressPercentProc(std::move(ProgressPercentProc)) {}

void TDownloadProgressObserver::OnWorkBegin(std::int64_t AWorkCountMax) {
  FContentLength = AWorkCountMax;
  FProgressPercentProc(0);
}

void TDownloadProgressObserver::OnWorkEnd() {
  FProgressPercentProc(100);
}

void TDownloadProgressObserver::OnWork(std::int64_t AWorkCount) {
  // A length of 0 is treated like an unknown one, which also avoids a division by zero.
  if (FContentLength <= 0) {
    FProgressPercentProc(-1);
    return;
  }
  // The cast cuts the fraction off: 524288 of 1572864 bytes is 33.3 and is reported as 33.
  FProgressPercentProc(static_cast<int>(static_cast<double>(AWorkCount) /
                                        static_cast<double>(FContentLength) * 100));
}

TBytesDownloadedObserver::TBytesDownloadedObserver(
    std::function<void(const std::string&)> MessageProc)
    : FMessageProc(std::move(MessageProc)) {}

void TBytesDownloadedObserver::OnWorkBegin(std::int64_t AWorkCountMax) {
  FContentLength = AWorkCountMax;
  FTotalBytesRead = 0;
  // Only a negative length is unknown here; a length of 0 is shown as a size.
  FMessageProc(FContentLength < 0 ? std::string("0 / ?") : "0 / " + SizeText(FContentLength));
}

void TBytesDownloadedObserver::OnWorkEnd() {
  FMessageProc(FContentLength < 0
                   ? SizeText(FTotalBytesRead)
                   : fmt::format("{} / {}", SizeText(FTotalBytesRead), SizeText(FContentLength)));
}

void TBytesDownloadedObserver::OnWork(std::int64_t AWorkCount) {
  // Kept because OnWorkEnd receives no count and has to show the last one.
  FTotalBytesRead = AWorkCount;
  FMessageProc(FContentLength < 0
                   ? fmt::format("{} / ?", SizeText(AWorkCount))
                   : fmt::format("{} / {}", SizeText(AWorkCount), SizeText(FContentLength)));
}

TDownloadSpeedObserver::TDownloadSpeedObserver(std::function<void(const std::string&)> MessageProc,
                                               TClock clock)
    : FMessageProc(std::move(MessageProc)), FClock(std::move(clock)) {
  if (!FClock) {
    FClock = [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now().time_since_epoch())
          .count();
    };
  }
  FLastTickCount = FClock();
}

void TDownloadSpeedObserver::OnWorkBegin(std::int64_t AWorkCountMax) {
  FContentLength = AWorkCountMax;
  // Restarts the measurement, so the time between creating the observer and the server's answer
  // does not lower the first speed.
  FLastTickCount = FClock();
  FLastWorkCount = 0;
  FMessageProc("0 B/s");
}

void TDownloadSpeedObserver::OnWorkEnd() {
  FMessageProc("Download Completed!");
}

void TDownloadSpeedObserver::OnWork(std::int64_t AWorkCount) {
  const std::int64_t now = FClock();
  const std::int64_t elapsed = now - FLastTickCount;
  // A piece that comes too early leaves the last count and time alone, so its bytes enter the next
  // report. For example, 3145728 bytes over 2000 ms give 1572864 per second, "1,50 MB/s".
  if (elapsed < 1000) return;
  const auto perSecond = static_cast<std::int64_t>(
      static_cast<double>(AWorkCount - FLastWorkCount) / (static_cast<double>(elapsed) / 1000));
  FMessageProc(SizeText(perSecond) + "/s");
  FLastWorkCount = AWorkCount;
  FLastTickCount = now;
}

}  // namespace zelvano

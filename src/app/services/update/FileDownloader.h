#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/web/NetworkClient.h"

class QIODevice;

// Downloading a file in pieces, with observers that describe the progress.
namespace zelvano {

// Sizes in binary multiples: 1023 -> "1.023,00 B", 1024 -> "1,00 KB", 1572864 -> "1,50 MB".
class TBytesMultipleUtils {
 public:
  TBytesMultipleUtils() = delete;

  // ABytes / 1024^e, e the number of powers 1024^k (k from 1) not above ABytes, at most 4.
  static double GetSize(std::int64_t ABytes);
  // "B", "KB", "MB", "GB" or "TB" for e = 0 to 4.
  static std::string GetUnit(std::int64_t ABytes);
  // GetSize as "#,0.00" with the Brazilian separators, a blank and GetUnit.
  static std::string GetSizeDescription(std::int64_t ABytes);
};

// Told of a download's progress, in this order: once OnWorkBegin with the length (-1 when the
// server does not tell it), OnWork with the bytes received so far after each piece, once
// OnWorkEnd when the whole file is in.
class IDownloadObserver {
 public:
  virtual ~IDownloadObserver() = default;
  virtual void OnWorkBegin(std::int64_t AWorkCountMax) = 0;
  virtual void OnWorkEnd() = 0;
  virtual void OnWork(std::int64_t AWorkCount) = 0;
};
using IDownloadObserverPtr = std::shared_ptr<IDownloadObserver>;

class TFileDownloader {
 public:
  // The bytes go to stream, which the caller owns and keeps open.
  explicit TFileDownloader(QIODevice& AStream, TWebSettings settings = CurrentWebSettings());

  void AddObserver(IDownloadObserverPtr observer);
  // The failure of a download, empty when the whole file is in the stream.
  using TDone = std::function<void(const std::string& failure)>;

  // Starts downloading AUri into the stream through the program's network client (redirects
  // followed), telling the observers in the order of addition as the pieces arrive, and done at
  // the end; both on the application's thread. Only a 200 answer is taken, and only whole: a
  // failure when the status is another, when the body ends before its announced length, when
  // the stream refuses a write, or when the transfer fails. OnWorkEnd is told only of a complete
  // download. The stream must stay while the downloader does; a downloader that goes ends its
  // download, and neither the observers nor done hear of it any more.
  void Get(const std::string& AUri, TDone done);
  // Ends a download in progress (from an observer or a UI event); done then gets the failure
  // "O download foi cancelado.".
  void Cancel();

 private:
  QIODevice& FStream;
  TWebSettings FSettings;
  std::vector<IDownloadObserverPtr> FObservers;
  TNetworkTransferPtr FTransfer;
  // Last: it ends the download before the members that its handlers use go.
  TNetworkContext FContext;
};

// Calls ProgressPercentProc with 0 at the start, the whole percentage while the length is known
// (-1 while it is not), and 100 at the end.
class TDownloadProgressObserver : public IDownloadObserver {
 public:
  explicit TDownloadProgressObserver(std::function<void(int)> ProgressPercentProc);
  void OnWorkBegin(std::int64_t AWorkCountMax) override;
  void OnWorkEnd() override;
  void OnWork(std::int64_t AWorkCount) override;

 private:
  std::function<void(int)> FProgressPercentProc;
  std::int64_t FContentLength = -1;
};

// "0 / 1,50 MB", then "512,00 KB / 1,50 MB" ... ("/ ?" while the length is unknown); at the end
// the last count and the length, or the last count alone.
class TBytesDownloadedObserver : public IDownloadObserver {
 public:
  explicit TBytesDownloadedObserver(std::function<void(const std::string&)> MessageProc);
  void OnWorkBegin(std::int64_t AWorkCountMax) override;
  void OnWorkEnd() override;
  void OnWork(std::int64_t AWorkCount) override;

 private:
  std::function<void(const std::string&)> FMessageProc;
  std::int64_t FContentLength = -1;
  std::int64_t FTotalBytesRead = 0;
};

// "0 B/s" at the start, then at most once a second the bytes per second since the last report
// ("1,20 MB/s"), and "Download Completed!" at the end.
class TDownloadSpeedObserver : public IDownloadObserver {
 public:
  using TClock = std::function<std::int64_t()>;  // milliseconds

  // The clock defaults to the system's steady clock.
  explicit TDownloadSpeedObserver(std::function<void(const std::string&)> MessageProc,
                                  TClock clock = {});
  void OnWorkBegin(std::int64_t AWorkCountMax) override;
  void OnWorkEnd() override;
  void OnWork(std::int64_t AWorkCount) override;

 private:
  std::function<void(const std::string&)> FMessageProc;
  TClock FClock;
  std::int64_t FContentLength = -1;
  std::int64_t FLastTickCount = 0;
  std::int64_t FLastWorkCount = 0;
};

}  // namespace zelvano

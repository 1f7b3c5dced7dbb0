#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/services/log/LogManager.h"

// Crash reports: what went wrong and where. The exception guard of the event loop makes one at
// once; std::terminate and the fatal signals leave one in a file, written with async-signal-safe
// calls only, which the next start offers to send.
namespace zelvano {

struct TCrashReport {
  std::string Message;
  std::vector<std::string> Frames;  // innermost first, without absolute addresses

  // CRC-32 of the frame texts, one line each: the same crash in another run gives the same value.
  std::uint32_t CallstackCrc() const;
  // The report as sent: header fields "name : value" (with "callstack crc"), then the frames.
  std::string Text() const;
};

class TCrashReporter {
 public:
  TCrashReporter() = delete;

  // Hooks std::set_terminate and the fatal signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT);
  // their reports go to pendingReportFile, or the next of its names that is free, else to
  // standard error with the reason. Call once, early, on the main thread.
  static void Install(const std::filesystem::path& pendingReportFile);
  // The report of message with the stack of the calling thread.
  static TCrashReport Capture(const std::string& message);
  // The report that an earlier run left at file, or at the next of its names when something of
  // the user's (a folder, a link) stood there (see platform::OwnFileNames); nothing when there
  // is none, nor when it is larger than some hundreds of KB (a link is not followed, a FIFO not
  // waited on). The file stays until the report is sent or the user dismisses it
  // (DismissPendingReport), which removes it alone.
  static std::optional<TCrashReport> PendingReport(const std::filesystem::path& file);
  static void DismissPendingReport(const std::filesystem::path& file);

  // The "callstack crc" field of a report text; empty when it has none.
  static std::string CallstackCrcOf(const std::string& reportText);
  // Sends the report to the maker through the usage log: "MADEXCEPT", the callstack crc (the
  // message when it is empty) and the report text; done gets the send's failure, or nothing.
  static void Enviar(const TCrashReport& report, TLogManager::TEnviado done);

  // Where the program keeps the report of a crash for the next start.
  static std::filesystem::path DefaultPendingReportFile();
};

}  // namespace zelvano

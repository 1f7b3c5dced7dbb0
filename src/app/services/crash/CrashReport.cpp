#include "app/services/crash/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <regex>
#include <sstream>

#include "app/services/log/LogDto.h"
#include "app/services/log/LogManager.h"
#include "platform/DataFolders.h"
#include "platform/Files.h"

namespace zelvano {

namespace {

constexpr int kMaxFrames = 64;
constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr const char* kMessageField = "exception message : ";
// A report is a line and some tens of frames; what is larger is no report of the program's.
constexpr std::uintmax_t kMaxPendingReportSize = 256 * 1024;

// The file of a report from a signal, as bytes ready for open(): nothing may be allocated there.
std::array<char, 4096> gPendingFile{};

// The module and the offset of a frame, without its absolute address, which changes with every
// run: glibc writes "module(function+0x1f)[0x55d0c3a1b2c3]" (backtrace_symbols_fd, the report
// file's form) or the same with a blank before the "[" (backtrace_symbols). A frame of nothing
// but an address is unknown.
std::string StableFrame(std::string frame) {
  const auto bracket = frame.rfind('[');
  if (bracket != std::string::npos && frame.ends_with(']')) {
    frame.resize(bracket);
    while (!frame.empty() && frame.back() == ' ') frame.pop_back();
  }
  return frame.empty() ? std::string("?") : frame;
}

void WriteAll(int fd, const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

void WriteText(int fd, const char* text) {
  WriteAll(fd, text, std::strlen(text));
}

// The raw report: the message line, then one frame a line. Async-signal-safe. The report is a
// file of the program's own: whatever stands at its name (a link, a FIFO) goes, and the report
// is made anew, never written through what another put there.
void WritePendingReport(const char* message, const char* detail) {
  unlink(gPendingFile.data());
  const int fd =
      open(gPendingFile.data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  WriteText(fd, kMessageField);
  WriteText(fd, message);
  WriteText(fd, detail);
  WriteText(fd, "\n");
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  backtrace_symbols_fd(frames, count, fd);
  close(fd);
}

void OnFatalSignal(int signal) {
  char number[16];
  int length = 0;
  for (int value = signal; value > 0 && length < 15; value /= 10) {
    number[length++] = static_cast<char>('0' + value % 10);
  }
  char text[16];
  for (int i = 0; i < length; ++i) text[i] = number[length - 1 - i];
  text[length] = '\0';
  WritePendingReport("Sinal ", text);
  std::signal(signal, SIG_DFL);
  raise(signal);
}

void OnTerminate() {
  std::string message = "std::terminate";
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      message = error.what();
    } catch (...) {
      message = "Erro desconhecido.";
    }
  }
  // The report is written here; abort must not overwrite it from the SIGABRT handler.
  std::signal(SIGABRT, SIG_DFL);
  WritePendingReport(message.c_str(), "");
  std::abort();
}

}  // namespace

std::uint32_t TCrashReport::CallstackCrc() const {
  uLong crc = crc32(0L, Z_NULL, 0);
  for (const std::string& frame : Frames) {
    const std::string line = frame + "\n";
    crc = crc32(crc, reinterpret_cast<const Bytef*>(line.data()), static_cast<uInt>(line.size()));
  }
  return static_cast<std::uint32_t>(crc);
}

std::string TCrashReport::Text() const {
  std::string text = fmt::format("application : ZezovedUROZ {}\r\n", kVersaoSistema);
  text += kMessageField + Message + "\r\n";
  text += fmt::format("callstack crc : {:08x}\r\n\r\n", CallstackCrc());
  for (const std::string& frame : Frames) text += frame + "\r\n";
  return text;
}

void TCrashReporter::Install(const std::filesystem::path& pendingReportFile) {
  const std::string file = pendingReportFile.string();
  std::error_code ignored;
  std::filesystem::create_directories(pendingReportFile.parent_path(), ignored);
  std::memset(gPendingFile.data(), 0, gPendingFile.size());
  std::memcpy(gPendingFile.data(), file.data(), std::min(file.size(), gPendingFile.size() - 1));
  // The first backtrace loads its library; done here so that a signal handler never has to.
  void* frames[1];
  backtrace(frames, 1);
  std::set_terminate(&OnTerminate);
  for (const int signal : kFatalSignals) std::signal(signal, &OnFatalSignal);
}

TCrashReport TCrashReporter::Capture(const std::string& message) {
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  TCrashReport report{message, {}};
  if (char** symbols = backtrace_symbols(frames, count)) {
    for (int i = 0; i < count; ++i) report.Frames.push_back(StableFrame(symbols[i]));
    std::free(symbols);
  }
  return report;
}

std::optional<TCrashReport> TCrashReporter::PendingReport(const std::filesystem::path& file) {
  std::istringstream stream;
  try {
    stream.str(vexa::platform::ReadRegularFile(file, kMaxPendingReportSize,
                                               vexa::platform::TLinks::Replace));
  } catch (const vexa::platform::EFileError&) {
    return std::nullopt;
  }
  TCrashReport report;
  std::string line;
  bool first = true;
  while (std::getline(stream, line)) {
    if (first) {
      report.Message =
          line.rfind(kMessageField, 0) == 0 ? line.substr(std::strlen(kMessageField)) : line;
      first = false;
    } else if (!line.empty()) {
      report.Frames.push_back(StableFrame(line));
    }
  }
  if (first) return std::nullopt;
  return report;
}

void TCrashReporter::DismissPendingReport(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

std::string TCrashReporter::CallstackCrcOf(const std::string& reportText) {
  static const std::regex field(R"((?:^|\n)callstack crc : ([^\r\n]*))");
  std::smatch match;
  return std::regex_search(reportText, match, field) ? match[1].str() : std::string();
}

void TCrashReporter::Enviar(const TCrashReport& report, TLogManager::TEnviado done) {
  const std::string text = report.Text();
  const std::string crc = CallstackCrcOf(text);
  TLogManager::Enviar("MADEXCEPT", crc.empty() ? report.Message : crc, text, std::move(done));
}

std::filesystem::path TCrashReporter::DefaultPendingReportFile() {
  return vexa::platform::TConstantes::ZelvanoDirectory() / "crash-report.txt";
}

}  // namespace zelvano

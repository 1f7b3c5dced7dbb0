#include "app/services/crash/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cerrno>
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

// The names the report of a signal may take, as bytes ready for open(): nothing may be
// allocated there.
using TFileName = std::array<char, 4096>;
std::array<TFileName, vexa::platform::kOwnFileNames> gPendingFiles{};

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

int CreateReportFile(const char* name) {
  return open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// A new report file at the first of its names where nothing, or an earlier report (a regular
// file), stands; what else stands at a name (a folder, a link) is the user's and stays. -1 when
// no name takes it, errno saying why. Async-signal-safe.
int OpenPendingReport() {
  int reason = ENOENT;
  for (const TFileName& name : gPendingFiles) {
    if (name[0] == '\0') break;
    int fd = CreateReportFile(name.data());
    struct stat standing {};
    if (fd < 0 && errno == EEXIST && lstat(name.data(), &standing) == 0 &&
        S_ISREG(standing.st_mode) && unlink(name.data()) == 0) {
      fd = CreateReportFile(name.data());
    }
    if (fd >= 0) return fd;
    reason = errno;
  }
  errno = reason;
  return -1;
}

// The raw report: the message line, then one frame a line. Async-signal-safe. The report is
// made anew, never written through what another put at its name. When no name takes it, it goes
// to standard error after the reason.
void WritePendingReport(const char* message, const char* detail) {
  int fd = OpenPendingReport();
  if (fd < 0) {
    const int reason = errno;
    fd = STDERR_FILENO;
    WriteText(fd, "crash report not written to ");
    WriteText(fd, gPendingFiles[0].data());
    WriteText(fd, ": ");
    // A text of the C library's own table, nothing allocated nor translated.
    const char* description = strerrordesc_np(reason);
    WriteText(fd, description != nullptr ? description : "unknown error");
    WriteText(fd, "; the report follows\n");
  }
  WriteText(fd, kMessageField);
  WriteText(fd, message);
  WriteText(fd, detail);
  WriteText(fd, "\n");
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  backtrace_symbols_fd(frames, count, fd);
  if (fd != STDERR_FILENO) close(fd);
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
  std::error_code ignored;
  std::filesystem::create_directories(pendingReportFile.parent_path(), ignored);
  const auto names = vexa::platform::OwnFileNames(pendingReportFile);
  for (std::size_t i = 0; i < gPendingFiles.size(); ++i) {
    TFileName& name = gPendingFiles[i];
    name.fill('\0');
    const std::string text = i < names.size() ? names[i].string() : std::string();
    // A name that does not fit is no name: cut short, it would name another file.
    if (text.size() < name.size()) std::memcpy(name.data(), text.data(), text.size());
  }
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
  const auto found = vexa::platform::FoundOwnFile(file);
  if (!found) return std::nullopt;
  std::istringstream stream;
  try {
    stream.str(vexa::platform::ReadRegularFile(*found, kMaxPendingReportSize,
                                               vexa::platform::TLinks::Keep));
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
  // Only the report's own file: what else stands at its names stays.
  if (const auto found = vexa::platform::FoundOwnFile(file)) ::unlink(found->c_str());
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

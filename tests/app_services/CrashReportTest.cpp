/*
 * Exercises crash reports from their making to their sending. Capture builds a report inside the
 * running process, while Install makes a fatal signal or an unhandled exception write one to a
 * file. Since that ends the process, the crash happens in a forked child and the parent then reads
 * the file with PendingReport and removes it with DismissPendingReport, as the next start would.
 * Further tests cover names already taken, reports that cannot be written and files that must not
 * be read as reports. The last ones send a report through the usage log to a local server.
 */
#include <execinfo.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "app/services/crash/CrashReport.h"
#include "platform/Files.h"
#include "support/Patterns.h"
#include "support/StandingFiles.h"
#include "support/TempFolder.h"
#include "support/http/LocalHttpServer.h"

using namespace zelvano;
using testing::HasSubstr;

namespace {

TEST(CrashReportTest, TheTextCarriesTheMessageTheCrcAndTheFrames) {
  const TCrashReport report = TCrashReporter::Capture("Falha de teste");
  ASSERT_FALSE(report.Frames.empty());
  const std::string text = report.Text();
  EXPECT_THAT(text, HasSubstr("exception message : Falha de teste\r\n"));
  // The text holds the checksum as eight lowercase hex digits padded with zeros, so it can be
  // found again from the text alone; a text without that field gives an empty string.
  EXPECT_EQ(TCrashReporter::CallstackCrcOf(text), fmt::format("{:08x}", report.CallstackCrc()));
  EXPECT_THAT(text, HasSubstr(report.Frames.front()));
  for (const std::string& frame : report.Frames) {
    EXPECT_EQ(frame.find("[0x"), std::string::npos) << "no absolute address: " << frame;
  }
  EXPECT_EQ(TCrashReporter::CallstackCrcOf("no such field"), "");

  // One extra frame must change the checksum, which shows that it depends on the frames and not on
  // the message alone.
  TCrashReport other = report;
  other.Frames.push_back("x");
  EXPECT_NE(other.CallstackCrc(), report.CallstackCrc());
}

// The checksum names each frame by its module and offset, as glibc writes them in both its
// forms: "module(function+0x1f)[0x7f...]" from backtrace_symbols_fd (the signal handler's, in the
// report file) and "module(function+0x1f) [0x7f...]" from backtrace_symbols. The absolute
// address, which moves at every run, never counts.
TEST(CrashReportTest, TheChecksumIsTheSameInEveryRunOfTheSameCrash) {
  // The stack is taken once and written in each form below, so a difference between checksums can
  // only come from the form and not from another call path.
  void* addresses[16];
  const int count = backtrace(addresses, 16);
  ASSERT_GT(count, 1);
  const vexa::test::TempFolder folder;
  const auto file = folder.Path() / "crash-report.txt";
  // Each call truncates the file and starts a new report: the message line first, then one line
  // for each frame. The stream closes on return, so the text is on file before anything else opens
  // it.
  const auto reportFile = [&](const std::vector<std::string>& frames) {
    std::ofstream stream(file, std::ios::binary);
    stream << "exception message : Sinal 11\n";
    for (const std::string& frame : frames) stream << frame << "\n";
  };
  reportFile({});
  {
    // backtrace_symbols_fd writes to a descriptor, not to a stream. O_APPEND puts the frames after
    // the message line; without it they would overwrite that line from the start of the file.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    backtrace_symbols_fd(addresses, count, fd);
    ::close(fd);
  }
  const TCrashReport handlerForm = *TCrashReporter::PendingReport(file);
  std::vector<std::string> lines;
  {
    std::ifstream stream(file);
    std::string line;
    // Drops the message line, so that lines holds frames only and its size can be compared with
    // count.
    std::getline(stream, line);
    while (std::getline(stream, line)) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(count));
  // Makes sure that this form has no space before the bracket. Otherwise the comparison with the
  // other form would prove nothing.
  ASSERT_NE(lines.front().find(")[0x"), std::string::npos) << "glibc's form: " << lines.front();

  char** symbols = backtrace_symbols(addresses, count);
  ASSERT_NE(symbols, nullptr);
  reportFile(std::vector<std::string>(symbols, symbols + count));
  // glibc returns the array and its strings in one block, so a single free releases them all. It
  // must come after reportFile, which has copied the strings by then.
  std::free(symbols);
  const TCrashReport capturedForm = *TCrashReporter::PendingReport(file);
  // The same crash in another run: every module loaded elsewhere.
  const vexa::test::TPattern address(R"(\[0x[0-9a-f]+\])");
  std::vector<std::string> moved;
  for (const std::string& line : lines) {
    moved.push_back(address.ReplacedIn(line, "[0x7f0012345678]"));
  }
  reportFile(moved);
  const TCrashReport movedForm = *TCrashReporter::PendingReport(file);

  EXPECT_EQ(capturedForm.CallstackCrc(), handlerForm.CallstackCrc());
  EXPECT_EQ(movedForm.CallstackCrc(), handlerForm.CallstackCrc());
  // A frame keeps what stands before the last bracket: "mod(f+0x1f)[0x7f00]" becomes
  // "mod(f+0x1f)". Searching from the end leaves brackets earlier in the line alone.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(handlerForm.Frames[i], lines[i].substr(0, lines[i].rfind('[')))
        << "module and offset";
  }
  // With the address cut off, nothing is left of this line; the frame is then "?" instead of an
  // empty string, so it still counts as a frame.
  reportFile({"[0x7f0012345678]"});
  EXPECT_EQ(TCrashReporter::PendingReport(file)->Frames, std::vector<std::string>{"?"});
}

// The crash itself happens in a child process; the parent plays the next start.
void CrashInAChild(const std::filesystem::path& file, const std::function<void()>& crash) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Installed in the child only, so the handlers of the test process itself stay as they were.
    TCrashReporter::Install(file);
    crash();
    // Reached only if crash returns. _exit ends the child at once, without running the rest of the
    // test program a second time, and the parent then sees a normal exit and fails the check on
    // the signal.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the crash still ends the process";
}

TEST(CrashReportTest, AFatalSignalLeavesAReportForTheNextStart) {
  const vexa::test::TempFolder folder;
  const auto file = folder.Path() / "crash-report.txt";
  CrashInAChild(file, [] { raise(SIGSEGV); });
  const auto report = TCrashReporter::PendingReport(file);
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->Message, "Sinal " + std::to_string(SIGSEGV));
  EXPECT_FALSE(report->Frames.empty());
  EXPECT_TRUE(TCrashReporter::PendingReport(file).has_value()) << "kept until dismissed";
  TCrashReporter::DismissPendingReport(file);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(TCrashReporter::PendingReport(file).has_value());
}

TEST(CrashReportTest, AnExceptionThatEndsTheProgramLeavesItsMessage) {
  const vexa::test::TempFolder folder;
  const auto file = folder.Path() / "crash-report.txt";
  CrashInAChild(file, [] {
    try {
      throw std::runtime_error("Falha sem tratamento");
    } catch (...) {
      // Called inside the catch block, where the exception is still the current one and its
      // message can be had. The report must carry that message, not the number of the abort signal
      // that std::terminate leads to.
      std::terminate();
    }
  });
  const auto report = TCrashReporter::PendingReport(file);
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->Message, "Falha sem tratamento");
}

// The report is the program's own file among the user's: what stands at its name (a link to a
// file of the user's, a link to no file, a FIFO, a folder with files) stays as it is, and the
// report goes to the next name, where the next start finds it; dismissed, the report alone
// goes.
TEST(CrashReportTest, WhatStandsAtTheReportsNameStaysAndTheReportTakesTheNext) {
  using vexa::test::TStanding;
  for (const TStanding standing : vexa::test::kEveryStanding) {
    SCOPED_TRACE(vexa::test::NameOf(standing));
    const vexa::test::TempFolder folder;
    const auto file = folder.Path() / "crash-report.txt";
    const auto usersFile = folder.Path() / "do-usuario.txt";
    // For a link to a file the target is the user's file. The other kinds get "nenhum", a name at
    // which nothing is created, so its later absence shows that no report was written through a
    // dangling link.
    const auto linked = standing == TStanding::LinkToFile ? usersFile : folder.Path() / "nenhum";
    std::ofstream(usersFile) << "do usuário\n";
    vexa::test::PutAt(file, standing, linked);
    CrashInAChild(file, [] { raise(SIGSEGV); });
    EXPECT_EQ(vexa::platform::ReadRegularFile(usersFile), "do usuário\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "nenhum"));
    EXPECT_TRUE(vexa::test::StandsAsPut(file, standing, linked));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "crash-report-2.txt"));
    // PendingReport and DismissPendingReport get the first name, as at any start, and must find
    // the report under the "-2" name by themselves.
    const auto report = TCrashReporter::PendingReport(file);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->Message, "Sinal " + std::to_string(SIGSEGV));
    TCrashReporter::DismissPendingReport(file);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "crash-report-2.txt"));
    EXPECT_TRUE(vexa::test::StandsAsPut(file, standing, linked));
    EXPECT_FALSE(TCrashReporter::PendingReport(file).has_value());
  }
}

// A report that no name takes (its folder cannot be made: a file stands in its place) goes to
// standard error, after the reason.
TEST(CrashReportTest, AReportThatNoNameTakesGoesToStandardErrorWithTheReason) {
  const vexa::test::TempFolder folder;
  const auto notAFolder = folder.Path() / "arquivo";
  std::ofstream(notAFolder) << "do usuário\n";
  const auto errors = folder.Path() / "erros.txt";
  const auto file = notAFolder / "crash-report.txt";
  CrashInAChild(file, [&] {
    // The child sends its own standard error to a file before it crashes, so the parent can read
    // what the handler wrote there. The parent's standard error is untouched, since the descriptor
    // is replaced after the fork.
    const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDERR_FILENO);
    raise(SIGSEGV);
  });
  const std::string written = vexa::platform::ReadRegularFile(errors);
  // Only the beginning is compared, because the rest of the report differs with the stack.
  EXPECT_TRUE(written.starts_with("crash report not written to " + file.string() +
                                  ": Not a directory; the report follows\n"
                                  "exception message : Sinal " +
                                  std::to_string(SIGSEGV) + "\n"))
      << written;
  EXPECT_EQ(vexa::platform::ReadRegularFile(notAFolder), "do usuário\n");
}

// What is no regular file of the program's at the report's name is no report: it is neither
// followed nor waited on, nor read whole.
TEST(CrashReportTest, WhatIsNoReportFileOfTheProgramsIsNoPendingReport) {
  const vexa::test::TempFolder folder;
  const auto usersFile = folder.Path() / "do-usuario.txt";
  // Both this file and the large one begin with a proper message line, so they cannot be turned
  // down for their content: only the link or the size can be the reason.
  std::ofstream(usersFile) << "exception message : linha do usuário\nsegredo\n";
  const auto large = folder.Path() / "grande.txt";
  std::ofstream(large) << "exception message : grande\n" << std::string(1 << 20, 'x') << "\n";
  struct TCase {
    const char* Name;
    std::function<void(const std::filesystem::path&)> Make;
  };
  const TCase cases[] = {
      {"a link to a file of the user's",
       [&](const auto& file) {
         vexa::test::PutAt(file, vexa::test::TStanding::LinkToFile, usersFile);
       }},
      {"a link to a device",
       [](const auto& file) {
         // This device never reaches an end, so reading it whole would not finish. The FIFO below
         // is similar: with no writer, a plain open for reading would wait.
         vexa::test::PutAt(file, vexa::test::TStanding::LinkToFile, "/dev/zero");
       }},
      {"a FIFO",
       [](const auto& file) { vexa::test::PutAt(file, vexa::test::TStanding::Fifo, {}); }},
      {"a folder", [](const auto& file) { std::filesystem::create_directory(file); }},
      {"a file of a megabyte", [&](const auto& file) { std::filesystem::copy_file(large, file); }},
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.Name);
    const auto file = folder.Path() / "crash-report.txt";
    // The cases share one name, so what the last one made is cleared first. For a link this
    // removes the link and not its target, which later cases may still need.
    std::filesystem::remove_all(file);
    each.Make(file);
    EXPECT_FALSE(TCrashReporter::PendingReport(file).has_value());
  }
}

class CrashSendTest : public vexa::test::ServicesTest {};

// The failure of a send, waited for.
std::string Enviar(const TCrashReport& report) {
  // Empty until the callback runs. This keeps "no answer yet" apart from a successful send, which
  // reports an empty string.
  std::optional<std::string> failure;
  TCrashReporter::Enviar(report, [&](const std::string& error) { failure = error; });
  EXPECT_TRUE(vexa::test::ServeUntil([&] { return failure.has_value(); }));
  return failure.value_or("no answer");
}

TEST_F(CrashSendTest, SendingGoesThroughTheUsageLog) {
  vexa::test::TLocalHttpServer server;
  SetWebSettingsSource([&] {
    return TWebSettings{server.Address(), {}, std::chrono::seconds(10)};
  });
  const TCrashReport report = TCrashReporter::Capture("Falha");
  EXPECT_EQ(Enviar(report), "");
  ASSERT_EQ(server.Requests().size(), 1u);
  const auto log = nlohmann::json::parse(server.Requests()[0].Body)["ALog"];
  EXPECT_EQ(log["Tipo"], "MADEXCEPT");
  // The checksum goes as the subtype, so reports of the same crash carry the same one whatever
  // their text.
  EXPECT_EQ(log["Subtipo"], fmt::format("{:08x}", report.CallstackCrc()));
  EXPECT_EQ(log["Historico"], report.Text());
}

TEST_F(CrashSendTest, AFailedSendReachesTheCaller) {
  EXPECT_NE(Enviar(TCrashReporter::Capture("Falha")), "");
}

}  // namespace

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "ServicesTestSupport.h"
#include "app/services/crash/CrashReport.h"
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
  EXPECT_EQ(TCrashReporter::CallstackCrcOf(text), fmt::format("{:08x}", report.CallstackCrc()));
  EXPECT_THAT(text, HasSubstr(report.Frames.front()));
  EXPECT_EQ(report.Frames.front().find(" [0x"), std::string::npos) << "no absolute address";
  EXPECT_EQ(TCrashReporter::CallstackCrcOf("no such field"), "");

  TCrashReport other = report;
  other.Frames.push_back("x");
  EXPECT_NE(other.CallstackCrc(), report.CallstackCrc());
}

// The crash itself happens in a child process; the parent plays the next start.
void CrashInAChild(const std::filesystem::path& file, void (*crash)()) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    TCrashReporter::Install(file);
    crash();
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
  const auto report = TCrashReporter::TakePendingReport(file);
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->Message, "Sinal " + std::to_string(SIGSEGV));
  EXPECT_FALSE(report->Frames.empty());
  EXPECT_FALSE(std::filesystem::exists(file)) << "offered once";
  EXPECT_FALSE(TCrashReporter::TakePendingReport(file).has_value());
}

TEST(CrashReportTest, AnExceptionThatEndsTheProgramLeavesItsMessage) {
  const vexa::test::TempFolder folder;
  const auto file = folder.Path() / "crash-report.txt";
  CrashInAChild(file, [] {
    try {
      throw std::runtime_error("Falha sem tratamento");
    } catch (...) {
      std::terminate();
    }
  });
  const auto report = TCrashReporter::TakePendingReport(file);
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->Message, "Falha sem tratamento");
}

class CrashSendTest : public vexa::test::ServicesTest {};

TEST_F(CrashSendTest, SendingGoesThroughTheUsageLogAtOnce) {
  vexa::test::TLocalHttpServer server;
  SetWebSettingsSource([&] {
    return TWebSettings{server.Address(), {}, std::chrono::seconds(10)};
  });
  const TCrashReport report = TCrashReporter::Capture("Falha");
  TCrashReporter::Enviar(report);
  ASSERT_EQ(server.Requests().size(), 1u) << "synchronous";
  const auto log = nlohmann::json::parse(server.Requests()[0].Body)["ALog"];
  EXPECT_EQ(log["Tipo"], "MADEXCEPT");
  EXPECT_EQ(log["Subtipo"], fmt::format("{:08x}", report.CallstackCrc()));
  EXPECT_EQ(log["Historico"], report.Text());
}

TEST_F(CrashSendTest, AFailedSendReachesTheCaller) {
  EXPECT_THROW(TCrashReporter::Enviar(TCrashReporter::Capture("Falha")), std::exception);
}

}  // namespace

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Sanitizers.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

// What every tool does as command-line tools do: --version, "--option=value", "-" for standard
// input, quiet output, the one wording of a file that cannot be read; and the terminology
// database that the validating tools find by themselves.
namespace {

namespace fs = std::filesystem;
using vexa::test::TToolRun;

const fs::path kFixtures(ZEZ_FIXTURES_DIR);
// Valid against the ANS schema and the tests' terminology: success messages only.
const fs::path kSample = kFixtures / "sample" / "lote-odonto-4.01.00.xml";
// A file with an error, a warning, information and successes.
const fs::path kManyKinds = kFixtures / "sample.xml";

constexpr std::string_view kSampleWarning =
    "A base de terminologia TUSS em uso é uma base de exemplo";

class ToolConventionsTest : public testing::Test {
 protected:
  TToolRun Run(const std::string& tool, const std::vector<std::string>& arguments) {
    return vexa::test::RunTool(tool, arguments, {FDataHome.Path(), {}});
  }
  // The tool with standard input read from a file.
  TToolRun RunWithInput(const std::string& tool, const fs::path& input,
                        std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"-c", "exec \"$0\" \"$@\" <\"$ZEZ_INPUT\"", tool});
    return vexa::test::RunTool(
        "env",
        [&] {
          std::vector<std::string> all = {"ZEZ_INPUT=" + input.string(), "sh"};
          all.insert(all.end(), arguments.begin(), arguments.end());
          return all;
        }(),
        {FDataHome.Path(), {}});
  }
  // Where the program looks for tuss.db first.
  fs::path UserDatabase() const {
    return FDataHome.Path() / "MorvessaTISS" / "ZezovedUROZ" / "tuss.db";
  }
  static std::vector<std::string> Lines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
  }
  static std::size_t SampleWarnings(const std::string& output) {
    std::size_t count = 0;
    for (std::size_t at = output.find(kSampleWarning); at != std::string::npos;
         at = output.find(kSampleWarning, at + 1)) {
      ++count;
    }
    return count;
  }

  vexa::test::TempFolder FDataHome;
};

TEST_F(ToolConventionsTest, EveryToolPrintsItsNameAndTheProgramsVersion) {
  for (const auto& [tool, name] :
       {std::pair{ZEZ_TISS_CHECK, "tiss-check"}, std::pair{ZEZ_XML_CHECK, "xml-check"},
        std::pair{ZEZ_TISS_CONVERT, "tiss-convert"}, std::pair{ZEZ_TUSS_BUILD, "tuss-build"}}) {
    SCOPED_TRACE(name);
    const TToolRun run = Run(tool, {"--version"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Output, std::string(name) + " 4.21.0\n");
    EXPECT_EQ(run.Errors, "");
  }
}

// Every tool's help fits in 100 columns, an option's help carried onto lines of its own.
TEST_F(ToolConventionsTest, EveryToolsHelpFitsInAHundredColumns) {
  for (const char* tool : {ZEZ_TISS_CHECK, ZEZ_XML_CHECK, ZEZ_TISS_CONVERT, ZEZ_TUSS_BUILD}) {
    SCOPED_TRACE(tool);
    const TToolRun run = Run(tool, {"--help"});
    ASSERT_EQ(run.Status, 0);
    for (const std::string& line : Lines(run.Output)) {
      const auto columns =
          std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
      EXPECT_LE(columns, 100) << line;
    }
  }
  // The words of a long option's help, at the column of the help.
  const TToolRun convert = Run(ZEZ_TISS_CONVERT, {"--help"});
  EXPECT_NE(convert.Output.find("  --regime CODE  the regime of attendance, a code of table 76 of "
                                "the terminology, of every\n"
                                "                 consultation and SP/SADT guide that has none\n"),
            std::string::npos)
      << convert.Output;
}

// "--format=tsv" is "--format tsv"; a switch takes no value that way either.
TEST_F(ToolConventionsTest, AnOptionsValueMayFollowAnEqualsSign) {
  const TToolRun apart =
      Run(ZEZ_TISS_CHECK, {"--tuss", ZEZ_TUSS_DB, "--format", "tsv", kSample.string()});
  const TToolRun joined =
      Run(ZEZ_TISS_CHECK, {"--tuss=" ZEZ_TUSS_DB, "--format=tsv", kSample.string()});
  EXPECT_EQ(apart.Status, 0) << apart.Errors;
  EXPECT_TRUE(apart.Output.starts_with(kSample.string() + "\tsuccess\t")) << apart.Output;
  EXPECT_EQ(joined.Status, apart.Status);
  EXPECT_EQ(joined.Output, apart.Output);

  const TToolRun refused = Run(ZEZ_TISS_CONVERT, {"--in-place=yes", "a.xml", "4.01.00"});
  EXPECT_EQ(refused.Status, 2);
  EXPECT_TRUE(refused.Errors.starts_with("tiss-convert: option --in-place takes no value\n"))
      << refused.Errors;
}

// -q keeps errors, warnings and fatal messages (and, in text, the summary, which still counts
// every message); the exit status is the same.
TEST_F(ToolConventionsTest, QuietPrintsOnlyTheProblems) {
  for (const char* quiet : {"-q", "--quiet"}) {
    for (const char* format : {"text", "tsv"}) {
      SCOPED_TRACE(std::string(quiet) + " " + format);
      const TToolRun all =
          Run(ZEZ_TISS_CHECK, {"--tuss", ZEZ_TUSS_DB, "--format", format, kManyKinds.string()});
      const TToolRun run = Run(
          ZEZ_TISS_CHECK, {quiet, "--tuss", ZEZ_TUSS_DB, "--format", format, kManyKinds.string()});
      EXPECT_EQ(run.Status, all.Status);
      EXPECT_EQ(run.Status, 1);
      // The type as each format writes it.
      const auto typed = [&](std::string_view type) {
        return std::string(format) == "tsv" ? fmt::format("\t{}\t", type)
                                            : fmt::format(": {}: ", type);
      };
      std::vector<std::string> expected;
      for (const std::string& line : Lines(all.Output)) {
        const auto has = [&](std::string_view type) {
          return line.find(typed(type)) != std::string::npos;
        };
        if (!has("success") && !has("information")) expected.push_back(line);
      }
      EXPECT_EQ(Lines(run.Output), expected);
      EXPECT_LT(expected.size(), Lines(all.Output).size());
      EXPECT_EQ(std::string(format) == "text",
                expected.back().find(": 0 erros fatais,") != std::string::npos)
          << expected.back();
    }
  }
}

// "-" is standard input, named "-" in the output.
TEST_F(ToolConventionsTest, ADashReadsStandardInput) {
  const TToolRun fromFile =
      Run(ZEZ_TISS_CHECK, {"--tuss", ZEZ_TUSS_DB, "--format", "tsv", kSample.string()});
  const TToolRun fromInput =
      RunWithInput(ZEZ_TISS_CHECK, kSample, {"--tuss", ZEZ_TUSS_DB, "--format", "tsv", "-"});
  EXPECT_EQ(fromInput.Status, 0) << fromInput.Errors;
  std::string expected = fromFile.Output;
  for (std::size_t at = expected.find(kSample.string()); at != std::string::npos;
       at = expected.find(kSample.string(), at)) {
    expected.replace(at, kSample.string().size(), "-");
  }
  EXPECT_EQ(fromInput.Output, expected);

  const fs::path broken = FDataHome.Path() / "quebrado.xml";
  std::ofstream(broken) << "<a>\n  <b></a>\n";
  const TToolRun xml = RunWithInput(ZEZ_XML_CHECK, broken, {"-"});
  EXPECT_EQ(xml.Status, 1);
  EXPECT_TRUE(xml.Output.starts_with("-:2:")) << xml.Output;
  const TToolRun ok = RunWithInput(ZEZ_XML_CHECK, kSample, {"-"});
  EXPECT_EQ(ok.Status, 0);
  EXPECT_EQ(ok.Output, "-: ok\n");
}

// A file or folder that cannot be read: "TOOL: cannot read NAME: REASON" and exit 2, in every
// tool.
TEST_F(ToolConventionsTest, WhatCannotBeReadIsSaidAlikeAndExitsWithTwo) {
  const std::string missing = (FDataHome.Path() / "nao-existe").string();
  const std::string reason = "cannot read " + missing + ": No such file or directory\n";
  const struct {
    std::string Tool;
    std::string Name;
    std::vector<std::string> Arguments;
  } cases[] = {
      {ZEZ_TISS_CHECK, "tiss-check", {missing}},
      {ZEZ_TISS_CHECK, "tiss-check", {"--tuss", missing, kSample.string()}},
      {ZEZ_TISS_CHECK, "tiss-check", {"--schemas", missing, kSample.string()}},
      {ZEZ_XML_CHECK, "xml-check", {missing}},
      {ZEZ_XML_CHECK, "xml-check", {"--schema", missing, kSample.string()}},
      {ZEZ_TISS_CONVERT, "tiss-convert", {"-o", "-", missing, "4.01.00"}},
      {ZEZ_TUSS_BUILD, "tuss-build", {missing, (FDataHome.Path() / "tuss.db").string()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name + " " + c.Arguments.front());
    const TToolRun run = Run(c.Tool, c.Arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Errors, c.Name + ": " + reason);
  }
  EXPECT_FALSE(fs::exists(FDataHome.Path() / "tuss.db"));
}

// The sample database beside the tools names itself once per validation, as a warning that
// leaves the exit status alone; a database in the per-user data folder comes first, and a
// complete one there adds nothing.
TEST_F(ToolConventionsTest, TheSampleTerminologyNamesItselfAndTheUsersDatabaseComesFirst) {
  const vexa::test::TempFolder bin;
  const std::string tissCheck =
      vexa::test::CopyWithDatabase(ZEZ_TISS_CHECK, bin.Path(), ZEZ_TUSS_SAMPLE_DB).string();
  TToolRun run = Run(tissCheck, {"--format", "tsv", kSample.string(), kSample.string()});
  EXPECT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(SampleWarnings(run.Output), 2u) << run.Output;
  EXPECT_NE(run.Output.find(kSample.string() + "\twarning\t0\t0\t\t\t\t" +
                            std::string(kSampleWarning) + ", com 12 termos: "),
            std::string::npos)
      << run.Output;
  EXPECT_NE(run.Output.find("Instale a base completa, feita pelo tuss-build com as tabelas TUSS "
                            "da ANS, em " +
                            UserDatabase().string() + "."),
            std::string::npos)
      << run.Output;
  run = Run(tissCheck, {"-q", kSample.string()});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(SampleWarnings(run.Output), 1u) << run.Output;

  const std::string csv = (kFixtures / "tuss").string();
  fs::create_directories(UserDatabase().parent_path());
  ASSERT_EQ(Run(ZEZ_TUSS_BUILD, {csv, UserDatabase().string()}).Status, 0);
  run = Run(tissCheck, {kSample.string()});
  EXPECT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(SampleWarnings(run.Output), 0u) << run.Output;

  ASSERT_EQ(Run(ZEZ_TUSS_BUILD, {"--sample", csv, UserDatabase().string()}).Status, 0);
  run = Run(tissCheck, {kSample.string()});
  EXPECT_EQ(SampleWarnings(run.Output), 1u) << run.Output;
}

// Output that cannot be written (a full disk) is said on standard error and exits with 2, in
// every tool and whatever it was printing: messages, help or version.
TEST_F(ToolConventionsTest, AFailedWriteOfStandardOutputIsSaidAndExitsWithTwo) {
  const struct {
    std::string Tool;
    std::string Name;
    std::vector<std::string> Arguments;
  } cases[] = {
      {ZEZ_TISS_CHECK, "tiss-check", {kSample.string()}},
      {ZEZ_TISS_CHECK, "tiss-check", {"--format", "tsv", kSample.string(), kManyKinds.string()}},
      {ZEZ_TISS_CHECK, "tiss-check", {"--version"}},
      {ZEZ_XML_CHECK, "xml-check", {kSample.string()}},
      {ZEZ_XML_CHECK, "xml-check", {"--help"}},
      {ZEZ_TISS_CONVERT, "tiss-convert", {"-o", "-", kSample.string(), "4.00.00"}},
      {ZEZ_TISS_CONVERT, "tiss-convert", {"--help"}},
      {ZEZ_TUSS_BUILD, "tuss-build", {"--version"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name + " " + c.Arguments.front());
    std::vector<std::string> arguments = {"-c", "exec \"$0\" \"$@\" >/dev/full", c.Tool};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    const TToolRun run = Run("sh", arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Errors, c.Name + ": cannot write standard output: No space left on device\n");
  }
}

// The exit status of tool run with both standard output and standard error on a pipe that nobody
// reads any more, SIGPIPE ignored, as "tool 2>&1 | head" leaves a tool that prints past the
// lines that head took.
int StatusIntoAClosedPipe(const std::string& tool, const std::vector<std::string>& arguments,
                          const fs::path& dataHome) {
  int ends[2];
  if (::pipe(ends) != 0) return -1;
  ::close(ends[0]);
  std::vector<std::string> all = {"env", "XDG_DATA_HOME=" + dataHome.string()};
  all.insert(all.end(), {"sh", "-c", "trap '' PIPE; exec \"$0\" \"$@\"", tool});
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, ends[1]);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "env", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  int status = 0;
  if (spawned != 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// When neither output can be written (both on a full disk, or on a pipe that nobody reads), a
// tool ends with 2 whatever it was printing (messages, help, a usage error, the reason of a file
// that cannot be read, schema errors), never aborting on the report of the first failure.
TEST_F(ToolConventionsTest, ARunWhoseOutputsCannotBeWrittenExitsWithTwo) {
  const std::string missing = (FDataHome.Path() / "nao-existe").string();
  const std::string converted = (FDataHome.Path() / "convertido.xml").string();
  // Converted, it lacks the regime of attendance that the schema of 4.01.00 requires.
  const std::string spsadt = (kFixtures / "tiss" / "3.04.00" / "spsadt.xml").string();
  const struct {
    std::string Tool;
    std::vector<std::string> Arguments;
  } cases[] = {
      {ZEZ_TISS_CHECK, {"--tuss", ZEZ_TUSS_DB, kSample.string()}},
      {ZEZ_TISS_CHECK, {"--tuss", ZEZ_TUSS_DB, kSample.string(), kManyKinds.string()}},
      {ZEZ_TISS_CHECK, {missing}},
      {ZEZ_TISS_CHECK, {"--help"}},
      {ZEZ_TISS_CHECK, {"--format", "xml", kSample.string()}},
      {ZEZ_XML_CHECK, {kSample.string()}},
      {ZEZ_XML_CHECK, {missing}},
      {ZEZ_TISS_CONVERT, {"-o", "-", kSample.string(), "4.00.00"}},
      {ZEZ_TISS_CONVERT, {"-o", converted, spsadt, "4.01.00"}},
      {ZEZ_TISS_CONVERT, {"--version"}},
      {ZEZ_TUSS_BUILD, {missing, (FDataHome.Path() / "tuss.db").string()}},
      {ZEZ_TUSS_BUILD, {"--help"}},
      {ZEZ_TUSS_BUILD, {"--unknown"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fs::path(c.Tool).filename().string() + " " + c.Arguments.back());
    std::vector<std::string> arguments = {"-c", "exec \"$0\" \"$@\" >/dev/full 2>/dev/full",
                                          c.Tool};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    EXPECT_EQ(Run("sh", arguments).Status, 2) << "both on a full disk";
    EXPECT_EQ(StatusIntoAClosedPipe(c.Tool, c.Arguments, FDataHome.Path()), 2)
        << "both on a pipe that nobody reads";
  }
}

// Standard input is read up to the size limit of a file and refused as soon as it passes it,
// never held past it: an endless input stays within an address space of 2.5 GiB, which the
// limit doubled would not.
TEST_F(ToolConventionsTest, StandardInputIsRefusedAsSoonAsItPassesTheLimit) {
  if (ZEZ_ADDRESS_SANITIZER) GTEST_SKIP() << "the sanitizer's shadow memory needs the space";
  const TToolRun run =
      Run("sh", {"-c", "ulimit -v 2621440 && exec \"$0\" \"$@\" </dev/zero", ZEZ_TISS_CHECK, "-"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Errors,
            "tiss-check: cannot read standard input: larger than the 1073741824 bytes the "
            "program reads\n");
}

}  // namespace

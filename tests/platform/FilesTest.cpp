#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/RemovedOnTermination.h"
#include "support/PlantedLinks.h"
#include "support/StandingFiles.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using vexa::platform::EFileError;
using vexa::platform::ReadRegularFile;
using vexa::platform::WriteFileSafely;

std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

mode_t Mode(const fs::path& path) {
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// The message of the EFileError that the call raises; empty when it raises none.
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const EFileError& e) {
    return e.what();
  }
  return {};
}

// Runs body in a child process and returns what it returned; how a failure is injected there
// (a mount, a file-size limit, another user) leaves this process alone.
std::string InChild(const std::function<std::string()>& body) {
  int channel[2];
  if (::pipe(channel) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const std::string result = body();
    [[maybe_unused]] const ssize_t written = ::write(channel[1], result.data(), result.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t read; (read = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
    result.append(buffer, static_cast<std::size_t>(read));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return result;
}

// The names in a folder, to show that no temporary file stays behind.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A child process that starts a safe write of file in pieces and waits, its temporary file
// there, to be ended; returned once its first piece is written (-1 when it could not start).
// prepare runs first, in the child.
pid_t ChildWritingUntilEnded(const fs::path& file, const std::function<void()>& prepare = {}) {
  int started[2];
  if (::pipe(started) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    if (prepare) prepare();
    vexa::platform::WriteFileSafelyInPieces(file, [&](const vexa::platform::TByteSink& sink) {
      sink("dados do paciente");
      [[maybe_unused]] const ssize_t written = ::write(started[1], "x", 1);
      ::pause();
      return true;
    });
    ::_exit(0);
  }
  ::close(started[1]);
  char byte = 0;
  const bool written = ::read(started[0], &byte, 1) == 1;
  ::close(started[0]);
  return written ? child : -1;
}

class WriteFileSafelyTest : public testing::Test {
 protected:
  fs::path Path(const std::string& name) const { return FFolder.Path() / name; }

  vexa::test::TempFolder FFolder;
};

TEST_F(WriteFileSafelyTest, NewFileGetsTheBytesAndTheUmasksMode) {
  const mode_t old = ::umask(027);
  WriteFileSafely(Path("novo.xml"), "conteúdo");
  ::umask(old);
  EXPECT_EQ(ReadBytes(Path("novo.xml")), "conteúdo");
  EXPECT_EQ(Mode(Path("novo.xml")), 0640u);
  EXPECT_EQ(Names(FFolder.Path()), std::vector<std::string>{"novo.xml"});
}

TEST_F(WriteFileSafelyTest, ReplacedFileKeepsItsMode) {
  WriteBytes(Path("paciente.xml"), "antigo");
  fs::permissions(Path("paciente.xml"), fs::perms::owner_read | fs::perms::owner_write);
  WriteFileSafely(Path("paciente.xml"), "novo");
  EXPECT_EQ(ReadBytes(Path("paciente.xml")), "novo");
  EXPECT_EQ(Mode(Path("paciente.xml")), 0600u);
}

TEST_F(WriteFileSafelyTest, SymbolicLinksAreFollowedAndKept) {
  fs::create_directory(Path("dados"));
  WriteBytes(Path("dados/real.xml"), "antigo");
  ::chmod(Path("dados/real.xml").c_str(), 0600);
  // A relative link to a relative link: each resolves from its own folder.
  fs::create_symlink("dados/real.xml", Path("elo1.xml"));
  fs::create_symlink("elo1.xml", Path("elo2.xml"));
  WriteFileSafely(Path("elo2.xml"), "novo");
  EXPECT_TRUE(fs::is_symlink(Path("elo2.xml")));
  EXPECT_TRUE(fs::is_symlink(Path("elo1.xml")));
  EXPECT_EQ(ReadBytes(Path("dados/real.xml")), "novo");
  EXPECT_EQ(Mode(Path("dados/real.xml")), 0600u);
  EXPECT_EQ(Names(Path("dados")), std::vector<std::string>{"real.xml"});

  // A dangling link creates its target.
  fs::create_symlink("dados/ainda-nao.xml", Path("pendente.xml"));
  WriteFileSafely(Path("pendente.xml"), "criado");
  EXPECT_TRUE(fs::is_symlink(Path("pendente.xml")));
  EXPECT_EQ(ReadBytes(Path("dados/ainda-nao.xml")), "criado");
}

TEST_F(WriteFileSafelyTest, FilesOfTheUserBesideTheTargetAreLeftAlone) {
  for (const char* name : {"lote.xml.tmp", "lote.xml.part", ".lote.xml.tmp"}) {
    WriteBytes(Path(name), "do usuário");
  }
  WriteFileSafely(Path("lote.xml"), "novo");
  for (const char* name : {"lote.xml.tmp", "lote.xml.part", ".lote.xml.tmp"}) {
    EXPECT_EQ(ReadBytes(Path(name)), "do usuário") << name;
  }
}

TEST_F(WriteFileSafelyTest, LinkLoopIsAnError) {
  fs::create_symlink("b", Path("a"));
  fs::create_symlink("a", Path("b"));
  EXPECT_THAT(ErrorOf([&] { WriteFileSafely(Path("a"), "x"); }),
              HasSubstr("Too many levels of symbolic links"));
}

// In a folder that others may write and that has the sticky bit, only a link of the user's or
// of the folder's owner is followed, as the kernel follows one; in any other folder, every link.
TEST(MayFollowLinkTest, FollowsALinkAsTheKernelDoes) {
  using vexa::platform::MayFollowLink;
  constexpr uid_t kRoot = 0;
  constexpr uid_t kUser = 1000;
  constexpr uid_t kOther = 65534;
  const struct {
    const char* Case;
    uid_t LinkOwner;
    uid_t FolderOwner;
    mode_t FolderMode;
    uid_t User;
    bool Followed;
  } cases[] = {
      {"another user's link in the temporary folder", kOther, kRoot, S_IFDIR | 01777, kUser, false},
      {"the same, followed by the super-user", kOther, kRoot, S_IFDIR | 01777, kRoot, false},
      {"the user's own link there", kUser, kRoot, S_IFDIR | 01777, kUser, true},
      {"the folder owner's link there", kRoot, kRoot, S_IFDIR | 01777, kUser, true},
      {"a link in its owner's shared folder", kOther, kOther, S_IFDIR | 01777, kUser, true},
      {"a folder open to all without the sticky bit", kOther, kRoot, S_IFDIR | 00777, kUser, true},
      {"a sticky folder only its group may write", kOther, kRoot, S_IFDIR | 01770, kUser, true},
      {"another user's link in the user's own folder", kOther, kUser, S_IFDIR | 00755, kUser, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MayFollowLink(c.LinkOwner, c.FolderOwner, c.FolderMode, c.User), c.Followed)
        << c.Case;
  }
}

// Another user's link in a shared folder is refused before anything is written, at the name or
// further down a chain of the user's own links; the user's links there and in his own folder,
// and another user's link in the user's own folder, are followed.
TEST_F(WriteFileSafelyTest, ALinkPlantedInASharedFolderIsRefused) {
  const fs::path shared = Path("comum");
  vexa::test::MakeSharedFolder(shared);
  WriteBytes(Path("alvo.txt"), "do usuário");
  const fs::path planted = shared / "saida.xml";
  if (const std::string why = vexa::test::PlantForeignLink(Path("alvo.txt"), planted);
      !why.empty()) {
    GTEST_SKIP() << why;
  }
  const std::string refusal = ": a link made by another user in a shared folder; not followed";
  EXPECT_EQ(ErrorOf([&] { WriteFileSafely(planted, "novo"); }),
            "cannot write " + planted.string() + refusal);
  fs::create_symlink("saida.xml", shared / "meu.xml");
  fs::create_symlink(shared / "meu.xml", Path("atalho.xml"));
  EXPECT_EQ(ErrorOf([&] { WriteFileSafely(Path("atalho.xml"), "novo"); }),
            "cannot write " + Path("atalho.xml").string() + refusal);
  EXPECT_EQ(ReadBytes(Path("alvo.txt")), "do usuário");
  EXPECT_EQ(Names(shared), (std::vector<std::string>{"meu.xml", "saida.xml"}));

  fs::create_symlink(Path("alvo.txt"), shared / "proprio.xml");
  WriteFileSafely(shared / "proprio.xml", "pelo link do usuário");
  EXPECT_EQ(ReadBytes(Path("alvo.txt")), "pelo link do usuário");
  ASSERT_EQ(vexa::test::PlantForeignLink("alvo.txt", Path("alheio.xml")), "");
  WriteFileSafely(Path("alheio.xml"), "pela pasta do usuário");
  EXPECT_EQ(ReadBytes(Path("alvo.txt")), "pela pasta do usuário");
  EXPECT_TRUE(fs::is_symlink(Path("alheio.xml")));
}

// Every failure names the file and the system's reason, removes the temporary file and leaves
// the original as it was.
TEST_F(WriteFileSafelyTest, FailuresKeepTheOriginalAndLeaveNothingBehind) {
  fs::create_directory(Path("pasta"));
  EXPECT_EQ(ErrorOf([&] { WriteFileSafely(Path("pasta"), "x"); }),
            "cannot write " + Path("pasta").string() + ": Is a directory");
  EXPECT_EQ(ErrorOf([&] { WriteFileSafely(Path("falta/a.xml"), "x"); }),
            "cannot write " + Path("falta/a.xml").string() + ": No such file or directory");
  EXPECT_EQ(ErrorOf([&] { WriteFileSafely("/dev/null", "x"); }),
            "cannot write /dev/null: not a regular file");
  EXPECT_EQ(Names(FFolder.Path()), std::vector<std::string>{"pasta"});
}

TEST_F(WriteFileSafelyTest, ReadOnlyFolderIsReported) {
  if (const std::string why = vexa::test::WhyNoOtherUserReaches(FFolder.Path()); !why.empty()) {
    GTEST_SKIP() << why;
  }
  fs::create_directory(Path("somente-leitura"));
  const fs::path file = Path("somente-leitura/a.xml");
  WriteBytes(file, "original");
  ::chmod(Path("somente-leitura").c_str(), 0555);
  ::chmod(FFolder.Path().c_str(), 0755);
  // The super-user writes anywhere: the write runs as another user then.
  const std::string error = InChild([&] {
    if (::geteuid() == 0 && ::setuid(65534) != 0) return std::string("setuid failed");
    return ErrorOf([&] { WriteFileSafely(file, "novo"); });
  });
  EXPECT_EQ(error, "cannot write " + file.string() + ": Permission denied");
  EXPECT_EQ(ReadBytes(file), "original");
  EXPECT_EQ(Names(Path("somente-leitura")), std::vector<std::string>{"a.xml"});
}

// A read-only file in a folder that the user may write: the rename could replace it, but the
// file says it is not to be changed, so the write is refused as writing it in place would be.
// The super-user may write it in place, so the super-user replaces it.
TEST_F(WriteFileSafelyTest, AReadOnlyFileIsRefusedUnlessTheUserMayWriteIt) {
  if (const std::string why = vexa::test::WhyNoOtherUserReaches(FFolder.Path()); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const fs::path folder = Path("do-usuario");
  fs::create_directory(folder);
  ::chmod(folder.c_str(), 0777);
  const fs::path file = folder / "protegido.xml";
  WriteBytes(file, "original");
  ::chmod(file.c_str(), 0444);
  const bool root = ::geteuid() == 0;
  // The file and its folder are the other user's own, as a user's would be.
  if (root &&
      (::chown(file.c_str(), 65534, 65534) != 0 || ::chown(folder.c_str(), 65534, 65534) != 0)) {
    FAIL() << "chown failed";
  }
  const std::string error = InChild([&] {
    if (root && ::setuid(65534) != 0) return std::string("setuid failed");
    return ErrorOf([&] { WriteFileSafely(file, "novo"); });
  });
  EXPECT_EQ(error, "cannot write " + file.string() + ": Permission denied");
  EXPECT_EQ(ReadBytes(file), "original");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"protegido.xml"});

  if (!root) return;
  WriteFileSafely(file, "do administrador");
  EXPECT_EQ(ReadBytes(file), "do administrador");
  EXPECT_EQ(Mode(file), 0444u);
}

// The temporary file holds the user's data before it replaces the target: only its owner may
// read it until then, whatever the target's mode or the umask gives the file afterwards.
TEST_F(WriteFileSafelyTest, TheTemporaryFileIsTheOwnersAloneUntilItReplacesTheTarget) {
  const fs::path existing = Path("paciente.xml");
  WriteBytes(existing, "antigo");
  ::chmod(existing.c_str(), 0644);
  const mode_t old = ::umask(022);
  for (const fs::path& file : {existing, Path("novo.xml")}) {
    mode_t during = 0;
    vexa::platform::WriteFileSafelyThrough(file, [&](const fs::path& temporary) {
      during = Mode(temporary);
      WriteBytes(temporary, "dados");
      return true;
    });
    EXPECT_EQ(during, 0600u) << file;
    EXPECT_EQ(Mode(file), 0644u) << file;
  }
  ::umask(old);
}

// A save killed while it writes leaves its temporary file (the old file stays whole): the next
// save of that file removes it; the temporary files of another file, of a save still under way
// (locked), and the user's own files of similar names stay.
TEST_F(WriteFileSafelyTest, TheNextSaveRemovesATemporaryFileThatAKilledSaveLeft) {
  const fs::path file = Path("lote.xml");
  WriteBytes(file, "antigo");
  ::chmod(file.c_str(), 0644);
  const pid_t child = ChildWritingUntilEnded(file);
  ASSERT_GT(child, 0);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  std::vector<std::string> left = Names(FFolder.Path());
  ASSERT_EQ(left.size(), 2u);
  const fs::path temporary = Path(left[0]);
  EXPECT_EQ(ReadBytes(temporary), "dados do paciente");
  EXPECT_EQ(Mode(temporary), 0600u);
  EXPECT_EQ(ReadBytes(file), "antigo");

  const std::vector<std::string> kept = {".lote.xml.tmp", ".lote.xml.0123456789abcdeg.tmp",
                                         ".outro.xml.0123456789abcdef.tmp", "lote.xml.tmp"};
  for (const std::string& name : kept) WriteBytes(Path(name), "do usuário");
  const fs::path underWay = Path(".lote.xml.fedcba9876543210.tmp");
  WriteBytes(underWay, "de outra gravação");
  const int lock = ::open(underWay.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);

  WriteFileSafely(file, "novo");
  ::close(lock);
  EXPECT_EQ(ReadBytes(file), "novo");
  EXPECT_EQ(Mode(file), 0644u);
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_TRUE(fs::exists(underWay));
  for (const std::string& name : kept) EXPECT_EQ(ReadBytes(Path(name)), "do usuário") << name;
}

// A run asked to end while it writes (SIGTERM, SIGINT, SIGHUP) removes its temporary file and
// ends as the signal ends it: the old file stays whole and alone.
TEST_F(WriteFileSafelyTest, ARunEndedBySignalWhileItWritesLeavesNoTemporaryFile) {
  const fs::path file = Path("lote.xml");
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    WriteBytes(file, "antigo");
    const pid_t child = ChildWritingUntilEnded(file, [signal] {
      // As a run in the foreground starts, whatever the test's own start.
      std::signal(signal, SIG_DFL);
      vexa::platform::RemoveHeldFilesOnTerminationSignals();
    });
    ASSERT_GT(child, 0);
    ASSERT_EQ(Names(FFolder.Path()).size(), 2u);
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(Names(FFolder.Path()), std::vector<std::string>{"lote.xml"});
    EXPECT_EQ(ReadBytes(file), "antigo");
  }
}

// A file of the program's own is never written through a link nor in place of what stands at
// its name: a link to a file or to none, a folder with files and a FIFO are refused with their
// reason and stay as they were.
TEST_F(WriteFileSafelyTest, KeepingWhatStandsNeverWritesThroughItNorReplacesIt) {
  using vexa::platform::TDurability;
  using vexa::platform::TLinks;
  using vexa::test::TStanding;
  const fs::path file = Path("schema.xsd");
  const fs::path usersFile = Path("alheio.txt");
  WriteBytes(usersFile, "de outro programa");
  for (const TStanding standing : vexa::test::kEveryStanding) {
    SCOPED_TRACE(vexa::test::NameOf(standing));
    const fs::path linked = standing == TStanding::LinkToFile ? usersFile : Path("falta.txt");
    vexa::test::PutAt(file, standing, linked);
    EXPECT_EQ(ErrorOf([&] { WriteFileSafely(file, "schema", TDurability::Cache, TLinks::Keep); }),
              "cannot write " + file.string() +
                  (standing == TStanding::Folder ? ": Is a directory" : ": not a regular file"));
    EXPECT_TRUE(vexa::test::StandsAsPut(file, standing, linked));
    EXPECT_EQ(ReadBytes(usersFile), "de outro programa");
    EXPECT_FALSE(fs::exists(Path("falta.txt")));
    fs::remove_all(file);
  }
}

// A file of the program's own among the user's is written at its name only where nothing, or a
// regular file, stands: a link, a folder and a FIFO there are refused and stay as they were, and
// the file's next name is free for it; the first regular file of its names is where it is found.
TEST_F(WriteFileSafelyTest, KeepingWhatStandsRefusesTheNameAndOffersTheNext) {
  using vexa::platform::FoundOwnFile;
  using vexa::platform::FreeOwnFileName;
  using vexa::platform::TDurability;
  using vexa::platform::TLinks;
  const fs::path file = Path("station-id");
  EXPECT_EQ(vexa::platform::OwnFileNames(Path("crash-report.txt")),
            (std::vector<fs::path>{Path("crash-report.txt"), Path("crash-report-2.txt"),
                                   Path("crash-report-3.txt"), Path("crash-report-4.txt"),
                                   Path("crash-report-5.txt")}));
  EXPECT_EQ(FreeOwnFileName(file), file);
  EXPECT_EQ(FoundOwnFile(file), std::nullopt);
  WriteBytes(Path("alheio.txt"), "de outro programa");
  fs::create_symlink(Path("alheio.txt"), file);
  fs::create_directories(Path("station-id-2/dentro"));
  ASSERT_EQ(::mkfifo(Path("station-id-3").c_str(), 0600), 0);
  for (const char* name : {"station-id", "station-id-2", "station-id-3"}) {
    EXPECT_NE(
        ErrorOf([&] { WriteFileSafely(Path(name), "novo", TDurability::Cache, TLinks::Keep); }), "")
        << name;
  }
  EXPECT_EQ(ReadBytes(Path("alheio.txt")), "de outro programa");
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_TRUE(fs::is_directory(Path("station-id-2/dentro")));
  EXPECT_TRUE(fs::is_fifo(Path("station-id-3")));
  EXPECT_EQ(FreeOwnFileName(file), Path("station-id-4"));
  EXPECT_EQ(FoundOwnFile(file), std::nullopt);
  WriteFileSafely(Path("station-id-4"), "novo", TDurability::Cache, TLinks::Keep);
  EXPECT_EQ(FoundOwnFile(file), Path("station-id-4"));
  WriteFileSafely(Path("station-id-4"), "de novo", TDurability::Cache, TLinks::Keep);
  EXPECT_EQ(ReadBytes(Path("station-id-4")), "de novo");
}

// A writer that takes only a path fills the temporary file beside the target; the target keeps
// its mode, and a failing writer leaves it as it was with nothing beside it.
TEST_F(WriteFileSafelyTest, APathWriterFillsATemporaryFileBesideTheTarget) {
  const fs::path file = Path("planilha.xlsx");
  WriteBytes(file, "antiga");
  ::chmod(file.c_str(), 0640);
  fs::path used;
  vexa::platform::WriteFileSafelyThrough(file, [&](const fs::path& temporary) {
    used = temporary;
    EXPECT_EQ(ReadBytes(temporary), "") << "made empty for the writer";
    WriteBytes(temporary, "nova");
    return true;
  });
  EXPECT_EQ(used.parent_path(), FFolder.Path());
  EXPECT_EQ(ReadBytes(file), "nova");
  EXPECT_EQ(Mode(file), 0640u);
  EXPECT_EQ(Names(FFolder.Path()), std::vector<std::string>{"planilha.xlsx"});

  EXPECT_THROW(vexa::platform::WriteFileSafelyThrough(file,
                                                      [](const fs::path& temporary) -> bool {
                                                        WriteBytes(temporary, "pela metade");
                                                        throw std::runtime_error("falhou");
                                                      }),
               std::runtime_error);
  EXPECT_EQ(ReadBytes(file), "nova");
  EXPECT_EQ(Names(FFolder.Path()), std::vector<std::string>{"planilha.xlsx"});
}

// Content made in pieces reaches the target in order; a writer that stops (a cancel) or whose
// piece the system refuses (the file-size limit) leaves the target as it was, nothing beside it.
TEST_F(WriteFileSafelyTest, APieceWriterAppendsItsPiecesAndMayStop) {
  using vexa::platform::TByteSink;
  using vexa::platform::WriteFileSafelyInPieces;
  const fs::path file = Path("relatorio.pdf");
  WriteBytes(file, "antigo");
  EXPECT_TRUE(WriteFileSafelyInPieces(file, [](const TByteSink& sink) {
    for (const char* piece : {"um ", "dois ", "três"}) sink(piece);
    return true;
  }));
  EXPECT_EQ(ReadBytes(file), "um dois três");

  EXPECT_FALSE(WriteFileSafelyInPieces(file, [](const TByteSink& sink) {
    sink("pela metade");
    return false;
  }));
  EXPECT_EQ(ReadBytes(file), "um dois três");
  EXPECT_EQ(Names(FFolder.Path()), std::vector<std::string>{"relatorio.pdf"});

  const std::string result = InChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    bool afterTheFailure = false;
    const std::string error = ErrorOf([&] {
      WriteFileSafelyInPieces(file, [&](const TByteSink& sink) {
        const std::string piece(16 * 1024, 'x');
        for (int i = 0; i < 8; ++i) sink(piece);
        afterTheFailure = true;
        return true;
      });
    });
    return error + "|" + std::to_string(afterTheFailure) + "|" + ReadBytes(file) + "|" +
           std::to_string(Names(FFolder.Path()).size());
  });
  EXPECT_EQ(result, "cannot write " + file.string() + ": File too large|0|um dois três|1");
}

// Another user's file in a sticky folder, open to everyone's writes: the temporary file is made,
// the rename is refused.
TEST_F(WriteFileSafelyTest, ARefusedRenameIsReportedAndLeavesNothingBehind) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the super-user to own a file for another user";
  if (const std::string why = vexa::test::WhyNoOtherUserReaches(FFolder.Path()); !why.empty()) {
    GTEST_SKIP() << why;
  }
  fs::create_directory(Path("compartilhada"));
  ::chmod(Path("compartilhada").c_str(), 01777);
  ::chmod(FFolder.Path().c_str(), 0755);
  const fs::path file = Path("compartilhada/alheio.xml");
  WriteBytes(file, "original");
  ::chmod(file.c_str(), 0666);
  const std::string error = InChild([&] {
    if (::setuid(65534) != 0) return std::string("setuid failed");
    return ErrorOf([&] { WriteFileSafely(file, "novo"); });
  });
  EXPECT_EQ(error, "cannot write " + file.string() + ": Operation not permitted");
  EXPECT_EQ(ReadBytes(file), "original");
  EXPECT_EQ(Names(Path("compartilhada")), std::vector<std::string>{"alheio.xml"});
}

// A full disk, through a small tmpfs where this process may mount one (in a mount namespace of
// its own), else through a file-size limit: either way write() fails half-way.
TEST_F(WriteFileSafelyTest, FullFileSystemIsReported) {
  const fs::path disk = Path("disco");
  fs::create_directory(disk);
  const std::string big(256 * 1024, 'x');
  const std::string result = InChild([&] {
    bool mounted = ::unshare(CLONE_NEWNS) == 0 &&
                   ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") == 0;
    const fs::path file = disk / "a.xml";
    WriteBytes(file, "original");
    if (!mounted) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{64 * 1024, 64 * 1024};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    const std::string error = ErrorOf([&] { WriteFileSafely(file, big); });
    return error + "|" + ReadBytes(file) + "|" + std::to_string(Names(disk).size());
  });
  const std::string file = (disk / "a.xml").string();
  EXPECT_THAT(result,
              testing::AnyOf("cannot write " + file + ": No space left on device|original|1",
                             "cannot write " + file + ": File too large|original|1"));
}

class ReadRegularFileTest : public WriteFileSafelyTest {};

TEST_F(ReadRegularFileTest, ReadsTheBytesAndRefusesWhatIsNoRegularFile) {
  WriteBytes(Path("a.xml"), std::string("a\0b\xE9", 4));
  EXPECT_EQ(ReadRegularFile(Path("a.xml")), std::string("a\0b\xE9", 4));
  fs::create_symlink("a.xml", Path("elo.xml"));
  EXPECT_EQ(ReadRegularFile(Path("elo.xml")), std::string("a\0b\xE9", 4));

  ASSERT_EQ(::mkfifo(Path("fila").c_str(), 0600), 0);
  fs::create_directory(Path("pasta"));
  struct TCase {
    fs::path File;
    std::string Reason;
  };
  const std::vector<TCase> cases = {
      {Path("pasta"), "Is a directory"},
      {Path("fila"), "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {Path("falta.xml"), "No such file or directory"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ErrorOf([&] { ReadRegularFile(c.File); }),
              "cannot read " + c.File.string() + ": " + c.Reason);
  }
  EXPECT_EQ(
      ErrorOf([&] { ReadRegularFile(Path("a.xml"), 3); }),
      "cannot read " + Path("a.xml").string() + ": larger than the 3 bytes the program reads");
}

// The size a file has when it is opened is only where the reading begins.
TEST_F(ReadRegularFileTest, ReadsWhatTheFileHoldsWhateverItsSizeSaid) {
  const std::string stat = ReadRegularFile("/proc/self/stat");
  EXPECT_EQ(fs::file_size("/proc/self/stat"), 0u);
  EXPECT_NE(stat.find(") "), std::string::npos) << stat;
  const std::string big(100000, 'x');
  WriteBytes(Path("b.xml"), big);
  EXPECT_EQ(ReadRegularFile(Path("b.xml")), big);
  WriteBytes(Path("c.xml"), "");
  EXPECT_EQ(ReadRegularFile(Path("c.xml")), "");
  // Read in many pieces, large pages and all, every byte in its place.
  std::string large(5'000'003, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
  WriteBytes(Path("d.xml"), large);
  EXPECT_TRUE(ReadRegularFile(Path("d.xml")) == large);
}

}  // namespace

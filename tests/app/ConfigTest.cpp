/*
 * Checks how settings reach the disk and come back: the JSON list of enabled validations, the
 * proxy section of an INI file, and the INI reader and writer by themselves. The ConfigTest cases
 * use real files in a temporary folder, where the order of calls matters because a save or a load
 * at start may rewrite the file the next call finds. The IniFileTest cases work on text in memory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/Config.h"
#include "app/settings/ConfigIni.h"
#include "platform/Files.h"
#include "support/TempFolder.h"

namespace zelvano::test {
namespace {

namespace fs = std::filesystem;
using vexa::platform::ReadRegularFile;

// Points both XDG variables into the temporary folder, so the settings files land there and not in
// the user's own folders. FFolder is declared first because the other two members are initialised
// from its path.
class ConfigTest : public ::testing::Test {
 protected:
  vexa::test::TempFolder FFolder;
  vexa::test::ScopedEnv FData{"XDG_DATA_HOME", (FFolder.Path() / "data").string()};
  vexa::test::ScopedEnv FConfig{"XDG_CONFIG_HOME", (FFolder.Path() / "config").string()};
};

TEST_F(ConfigTest, JsonLayoutByteForByte) {
  TConfig config;
  // Lines are parted by CR LF with none at the end, and an empty list stays on one line.
  EXPECT_EQ(ConfigJson(config), "{\r\n  \"EnabledValidations\": []\r\n}");
  config.EnabledValidations() = {"tiss.mensagem", "tiss.mensagem.hash"};
  EXPECT_EQ(ConfigJson(config),
            "{\r\n  \"EnabledValidations\": [\r\n    \"tiss.mensagem\",\r\n"
            "    \"tiss.mensagem.hash\"\r\n  ]\r\n}");
}

TEST_F(ConfigTest, FirstStartWritesEveryRuleOfTheCatalogue) {
  const TConfigAtStart start = LoadConfigAtStart();
  EXPECT_FALSE(start.Notice);
  const auto& keys = start.Config.EnabledValidations();
  // The number of default keys; a change in it has to be followed here and in the damaged-file
  // test.
  ASSERT_EQ(keys.size(), 136u);
  EXPECT_EQ(keys.front(), "tiss.mensagem");
  EXPECT_EQ(ReadRegularFile(ConfigFileName()), ConfigJson(start.Config));
  EXPECT_EQ(*TConfig::GetEnabledValidations(), keys);
}

TEST_F(ConfigTest, DamagedFileIsKeptAsBakAndTheUserToldOnce) {
  const std::string damaged = "{\"EnabledValidations\": [\"tiss.mens";
  vexa::platform::WriteFileSafely(ConfigFileName(), damaged);
  // += extends the file name itself, giving config.json.bak, where /= would add a path component.
  // The older backup is there to be replaced.
  vexa::platform::WriteFileSafely(fs::path(ConfigFileName()) += ".bak", "older");
  EXPECT_EQ(LoadConfig().EnabledValidations().size(), 136u);  // a plain read says nothing

  const TConfigAtStart start = LoadConfigAtStart();
  ASSERT_TRUE(start.Notice);
  EXPECT_NE(start.Notice->find("config.json.bak"), std::string::npos);
  EXPECT_EQ(ReadRegularFile(fs::path(ConfigFileName()) += ".bak"), damaged);
  EXPECT_EQ(ReadRegularFile(ConfigFileName()), ConfigJson(start.Config));
  // The start before this one wrote a valid file over the damaged one, so there is nothing left to
  // tell.
  EXPECT_FALSE(LoadConfigAtStart().Notice);
}

TEST_F(ConfigTest, ParsedFileIsRewrittenOnlyWhenItsTextChanges) {
  TConfig config;
  config.EnabledValidations() = {"chave.desconhecida"};
  vexa::platform::WriteFileSafely(ConfigFileName(), ConfigJson(config));
  // A time 24 hours back makes a rewrite visible; with a fresh time, a write within the same clock
  // tick could pass unnoticed.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(ConfigFileName(), old);
  EXPECT_EQ(LoadConfigAtStart().Config.EnabledValidations(), config.EnabledValidations());
  EXPECT_EQ(fs::last_write_time(ConfigFileName()), old);

  // Another layout of the same shape is read, then written in the settings' layout; other
  // members are ignored and a missing member is an empty list.
  vexa::platform::WriteFileSafely(ConfigFileName(), "{\"Outro\": 1,\n\"EnabledValidations\":[]}");
  EXPECT_TRUE(LoadConfigAtStart().Config.EnabledValidations().empty());
  EXPECT_EQ(ReadRegularFile(ConfigFileName()), "{\r\n  \"EnabledValidations\": []\r\n}");
  // A file without the member gives an empty list, not the 136 default keys of a first start.
  vexa::platform::WriteFileSafely(ConfigFileName(), "{}");
  EXPECT_TRUE(LoadConfig().EnabledValidations().empty());
}

TEST_F(ConfigTest, ProxySettingsDefaultThenRoundTripInTheUserFolder) {
  const TProxySettings defaults;
  EXPECT_EQ(defaults.ProxyMode(), pmDireto);
  EXPECT_EQ(defaults.Server(), "");
  EXPECT_EQ(defaults.Port(), 0);

  TProxySettings proxy;
  proxy.SetProxyMode(pmManual);
  proxy.SetServer("proxy.local");
  proxy.SetPort(3128);
  proxy.Save();
  EXPECT_EQ(TIniSection::FileName(),
            FFolder.Path() / "config" / "MorvessaTISS" / "ZezovedUROZ" / "ZezovedUROZ.ini");
  EXPECT_EQ(ReadRegularFile(TIniSection::FileName()),
            "[Proxy]\r\nMode=2\r\nServer=proxy.local\r\nPort=3128\r\n");
  // Constructing the object is what reads the file, so defaults had to be built before Save and
  // this one after it.
  const TProxySettings read;
  EXPECT_EQ(read.ProxyMode(), pmManual);
  EXPECT_EQ(read.Server(), "proxy.local");
  EXPECT_EQ(read.Port(), 3128);
}

TEST(IniFileTest, ReadsAsTheProfileFunctionsDo) {
  const TIniFile ini(
      "; comentário\r\n[proxy]\r\nMODE = 1\r\nmode=2\r\nPort=x12\r\n[Outra]\nChave=valor com = "
      "sinal\n");
  // Names match without regard to case and the first of equal keys wins, so "MODE = 1" beats
  // "mode=2"; blanks around the equals sign are dropped.
  EXPECT_EQ(ini.ReadInteger("Proxy", "Mode", 0), 1);
  // "x12" is no number, so the default 7 comes back.
  EXPECT_EQ(ini.ReadInteger("Proxy", "Port", 7), 7);
  EXPECT_EQ(ini.ReadString("outra", "chave", ""), "valor com = sinal");
  EXPECT_EQ(ini.ReadString("Nada", "Chave", "padrão"), "padrão");
}

// Sections stay in the order of the file (a sorted list would put 4.100.0 before 4.21.1), and a
// value with commas is one value.
TEST(IniFileTest, KeepsTheOrderOfSectionsAndWholeValues) {
  // The byte order mark must not hide the first section header, and the second [4.21.1] adds no
  // second name.
  const TIniFile ini(
      "\xEF\xBB\xBF[4.21.1]\r\nnovidades=Um, dois|três\r\n[4.100.0]\r\n[4.3.9]\r\n[4.21.1]\r\n");
  EXPECT_THAT(ini.SectionNames(), testing::ElementsAre("4.21.1", "4.100.0", "4.3.9"));
  EXPECT_EQ(ini.ReadString("4.21.1", "novidades", ""), "Um, dois|três");
}

// The profile functions change only the lines of the keys written: comments, blank lines,
// other sections and lines that are no key stay as the file has them.
TEST(IniFileTest, WritingKeepsEveryLineItDoesNotWrite) {
  struct TWrite {
    std::string Section;
    std::string Key;
    std::string Value;
  };
  struct TCase {
    std::string Name;
    std::string Text;
    std::vector<TWrite> Writes;
    std::string Written;
  };
  // Line ends come out as CR LF and a byte order mark is dropped. A changed value rewrites its
  // line, so "Mode = 0" becomes "Mode=2", while an equal value leaves "mode = 1" alone. A new key
  // follows the section's last key, as Port=8080 stands before "; fim"; in a section without keys
  // it follows the comment and precedes the blank line.
  const std::vector<TCase> cases = {
      {"comments and another section",
       "; Configuração da empresa\r\n[Servicos]\r\nApiEndpoint = https://api.exemplo\r\n\r\n"
       "[Proxy]\r\n# proxy da rede\r\nMode = 0\r\nServer=\r\n; fim\r\n",
       {{"Proxy", "Mode", "2"}, {"Proxy", "Server", "proxy.local"}, {"Proxy", "Port", "8080"}},
       "; Configuração da empresa\r\n[Servicos]\r\nApiEndpoint = https://api.exemplo\r\n\r\n"
       "[Proxy]\r\n# proxy da rede\r\nMode=2\r\nServer=proxy.local\r\nPort=8080\r\n; fim\r\n"},
      {"a value written unchanged keeps its spelling",
       "[proxy]\nmode = 1\n",
       {{"Proxy", "Mode", "1"}},
       "[proxy]\r\nmode = 1\r\n"},
      {"a new section after the file's lines",
       "; só um comentário\n",
       {{"Proxy", "Mode", "0"}},
       "; só um comentário\r\n\r\n[Proxy]\r\nMode=0\r\n"},
      {"a section without keys",
       "[Proxy]\r\n; a preencher\r\n\r\n[Outra]\r\n",
       {{"Proxy", "Port", "1"}},
       "[Proxy]\r\n; a preencher\r\nPort=1\r\n\r\n[Outra]\r\n"},
      {"the first of two equal keys",
       "[Proxy]\r\nMode=1\r\nlinha solta\r\nMode=5\r\n",
       {{"Proxy", "Mode", "2"}},
       "[Proxy]\r\nMode=2\r\nlinha solta\r\nMode=5\r\n"},
      {"a byte order mark and lines before any section",
       "\xEF\xBB\xBFsolta=1\r\n[Proxy]\r\n",
       {{"Proxy", "Mode", "2"}},
       "solta=1\r\n[Proxy]\r\nMode=2\r\n"},
  };
  for (const TCase& c : cases) {
    TIniFile ini(c.Text);
    for (const TWrite& write : c.Writes) ini.WriteString(write.Section, write.Key, write.Value);
    EXPECT_EQ(ini.Text(), c.Written) << c.Name;
    // Parsed again, the text must give back each value written; the default "?" differs from all
    // of them, so a lost key fails.
    const TIniFile read(ini.Text());
    for (const TWrite& write : c.Writes) {
      EXPECT_EQ(read.ReadString(write.Section, write.Key, "?"), write.Value) << c.Name;
    }
  }
  // A line before any section belongs to none: the empty section name does not reach it.
  EXPECT_EQ(TIniFile("solta=1\r\n[Proxy]\r\n").Read("", "solta"), std::nullopt);
}

}  // namespace
}  // namespace zelvano::test

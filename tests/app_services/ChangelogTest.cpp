/*
 * Checks how the text of the update changelog becomes a list of versions and then words for the
 * user. LerVersoes turns the bracketed sections into RVersion entries, and that list feeds
 * ContainMandatoryVersions, NotasDeLancamento and LinhaNovaVersao, while IsNewerThanCurrent judges
 * a single number. The expectations rest on the running version being 4.21.0, so a change of that
 * version means revising the tables and sample sections here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/services/update/Changelog.h"

using namespace zelvano;
using testing::ElementsAre;

namespace {

// Parts compare as numbers: 4.100.0 is newer than 4.21.0 because 100 > 21, and 4.3.9 is older
// because 3 < 21. Blanks before a part are accepted, while an empty part, as in "4..21.0", makes
// the text not newer.
TEST(ChangelogTest, IsNewerThanCurrentComparesPartByPart) {
  const struct {
    const char* Version;
    bool Newer;
  } cases[] = {
      {"4.21.1", true},   {"4.100.0", true}, {"4.21.10", true},  {"5.0.0", true},
      {" 4. 21.2", true}, {"4.21.0", false}, {"4.3.9", false},   {"4.3.0", false},
      {"4.21", false},    {"0.0.0", false},  {"4..21.0", false}, {"", false},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(IsNewerThanCurrent(entry.Version), entry.Newer) << '"' << entry.Version << '"';
  }
}

// Reading stops at the section of 4.21.0, so neither it nor 4.3.9 is listed, and their mandatory=1
// has no effect. Keys that a section lacks leave empty text and false.
TEST(ChangelogTest, SectionsAreReadInFileOrderDownToTheRunningVersion) {
  const TVersionList versions = LerVersoes(
      "[4.100.0]\r\ndata=01/03/2027\r\nnovidades=Nova tela|Correções, várias\r\n"
      "download=https://site.example/pacotes/zezoveduroz-4.100.0.deb\r\nmandatory=0\r\n"
      "[4.21.1]\r\ndata=10/12/2026\r\n"
      "[4.21.0]\r\ndata=01/10/2026\r\nmandatory=1\r\n"
      "[4.3.9]\r\nmandatory=1\r\n");
  EXPECT_THAT(versions,
              ElementsAre(RVersion{"4.100.0", "01/03/2027", "Nova tela|Correções, várias",
                                   "https://site.example/pacotes/zezoveduroz-4.100.0.deb", false},
                          RVersion{"4.21.1", "10/12/2026", "", "", false}));
}

TEST(ChangelogTest, NothingNewerGivesTheSingleEntryZero) {
  const RVersion zero{"0.0.0", "", "", "", false};
  // In the third text 4.21.1 is newer but stands after the running version, so it is not reached.
  for (const char* text : {"", "; vazio\r\n", "[4.21.0]\r\ndata=01/10/2026\r\n[4.21.1]\r\n"}) {
    const TVersionList versions = LerVersoes(text);
    EXPECT_THAT(versions, ElementsAre(zero)) << text;
    EXPECT_FALSE(IsNewerThanCurrent(versions.front().versao));
    EXPECT_FALSE(ContainMandatoryVersions(versions));
  }
}

TEST(ChangelogTest, OnlyAValidNonZeroNumberIsMandatory) {
  const struct {
    const char* Line;
    bool Mandatory;
  } cases[] = {
      {"", false},  // absent
      {"mandatory=", false},
      {"mandatory=sim", false},
      {"mandatory=1x", false},
      {"mandatory=0", false},
      {"mandatory=0x0", false},
      {"mandatory=1", true},
      {"mandatory=-1", true},
      {"mandatory=0x1F", true},
      {"mandatory= 2 ", true},
  };
  for (const auto& entry : cases) {
    const TVersionList versions = LerVersoes(std::string("[4.21.1]\r\n") + entry.Line + "\r\n");
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions.front().mandatory, entry.Mandatory) << entry.Line;
  }
}

// A list that lacks the running version is read whole; its older entries never force an update.
TEST(ChangelogTest, OnlyNewerEntriesMakeTheListMandatory) {
  const TVersionList older = LerVersoes("[4.20.0]\r\nmandatory=1\r\n[4.3.9]\r\nmandatory=1\r\n");
  EXPECT_EQ(older.size(), 2u);
  EXPECT_FALSE(ContainMandatoryVersions(older));
  // The newest entry is optional here; one mandatory entry further down is enough.
  const TVersionList newer = LerVersoes("[4.22.0]\r\nmandatory=0\r\n[4.21.5]\r\nmandatory=1\r\n");
  EXPECT_TRUE(ContainMandatoryVersions(newer));
}

// Blanks are dropped before an item but kept after it ("  Um " gives "Um "), and empty items
// vanish. A quote that is never closed protects the rest of the text, so its bar does not split.
TEST(ChangelogTest, NotesSplitAtBarsAndLineBreaksButNotInsideQuotes) {
  const struct {
    const char* Notes;
    std::vector<std::string> Items;
  } cases[] = {
      {"Um|Dois", {"Um", "Dois"}},
      {"  Um ||\r\n  Dois\nTrês", {"Um ", "Dois", "Três"}},
      {"Menu \"Arquivo|Abrir\" novo|'a|b' c", {"Menu \"Arquivo|Abrir\" novo", "'a|b' c"}},
      {"Aspas 'sem fim|x", {"Aspas 'sem fim|x"}},
      {"", {}},
      {" | ", {}},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(ItensNotas(entry.Notes), entry.Items) << entry.Notes;
  }
}

TEST(ChangelogTest, ReleaseNotesListEveryEntryWithItsItems) {
  const TVersionList versions{{"4.22.0", "01/02/2027", "Nova tela|Correções", "", false},
                              {"4.21.1", "10/12/2026", "", "", true}};
  // Items end in ";" and the last one in "."; an entry without notes is its heading alone.
  EXPECT_EQ(NotasDeLancamento(versions),
            "Versão 4.22.0 lançada em 01/02/2027:\n"
            "   Nova tela;\n"
            "   Correções.\n"
            "Versão 4.21.1 lançada em 10/12/2026:");
  EXPECT_EQ(LinhaNovaVersao(versions),
            "A versão 4.22.0 está agora disponível (você tem a versão 4.21.0).");
}

}  // namespace

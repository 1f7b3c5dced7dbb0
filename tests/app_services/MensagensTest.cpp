/*
 * Checks how notices received as TMensagemDTO become rows of MENSAGEM, through
 * SincronizarMensagens and the conversion in InitValues. SetUp deletes the database file and
 * builds the tables again, so the expected counts depend only on what the test itself stores.
 * Results are read from two sides: the count given to the callback, and the rows that Rows reads
 * over a connection of its own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "app/services/database/DataService.h"
#include "app/services/database/Database.h"
#include "app/services/database/Entities.h"

using namespace zelvano;
using testing::ElementsAre;

namespace {

// The defaults are texts that InitValues accepts, so a test can spoil one field and know which one
// was refused. The id also goes into the subject: "a" gives "Assunto a".
TMensagemDTO Notice(std::string id, std::string categoria = "Mensagem") {
  return {id,
          std::move(categoria),
          "Urgente",
          "Suporte",
          "2024-01-10T08:00:00",
          "Assunto " + id,
          "Html",
          "<p>Ola</p>",
          "Abrir",
          "https://example.com/"};
}

class MensagensTest : public vexa::test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    TDatabase::Update();
  }

  // The count that the synchronisation reported.
  static int Sync(const std::vector<TMensagemDTO>& mensagens) {
    // No test expects -1, so a callback that never runs fails the comparison.
    int reported = -1;
    TDataService::SincronizarMensagens(mensagens, [&](int count) { reported = count; });
    return reported;
  }
};

TEST_F(MensagensTest, TheSameNoticesTwiceAreStoredOnce) {
  const std::vector<TMensagemDTO> notices{Notice("a"), Notice("b"), Notice("c")};
  EXPECT_EQ(Sync(notices), 3);
  // All three identifiers are stored by now, so nothing counts as new.
  EXPECT_EQ(Sync(notices), 0);
  EXPECT_EQ(Rows("SELECT ID FROM MENSAGEM").size(), 3u);
  EXPECT_EQ(TDataService::QtdMensagensNaoLidas(), 3);
  // The fields arrive as "Mensagem", "Urgente" and "Html" but are stored in capitals, and both
  // flags start at 0.
  EXPECT_THAT(
      Rows("SELECT LIDA, EXCLUIDA, CATEGORIA, PRIORIDADE, TIPO_CONTEUDO, LINK_URL "
           "FROM MENSAGEM WHERE ID = 'b'"),
      ElementsAre(ElementsAre("0", "0", "MENSAGEM", "URGENTE", "HTML", "https://example.com/")));
}

TEST_F(MensagensTest, IdentifiersDifferingInCaseAreDifferentNotices) {
  EXPECT_EQ(Sync({Notice("a"), Notice("A"), Notice("a")}), 2)
      << "a repeat in one answer counts once";
}

TEST_F(MensagensTest, ServiceTextsAreTranslatedExactly) {
  const struct {
    std::string TMensagemDTO::*Field;
    const char* Text;
    const char* Error;  // nullptr: accepted
  } cases[] = {
      {&TMensagemDTO::Categoria, "Anuncio", nullptr},
      {&TMensagemDTO::Categoria, "Atualizacao", nullptr},
      {&TMensagemDTO::Categoria, "mensagem", "Categoria desconhecida: mensagem"},
      {&TMensagemDTO::Prioridade, "Baixa", nullptr},
      {&TMensagemDTO::Prioridade, "URGENTE", "Prioridade desconhecida: URGENTE"},
      {&TMensagemDTO::TipoConteudo, "RichText", nullptr},
      {&TMensagemDTO::TipoConteudo, "Richtext", "TipoConteudo desconhecido: Richtext"},
  };
  for (const auto& entry : cases) {
    TMensagemDTO dto = Notice("x");
    dto.*entry.Field = entry.Text;
    TMensagem mensagem;
    if (entry.Error == nullptr) {
      EXPECT_NO_THROW(mensagem.InitValues(dto)) << entry.Text;
      continue;
    }
    try {
      mensagem.InitValues(dto);
      // Reached only when InitValues did not throw.
      ADD_FAILURE() << entry.Text << " was accepted";
    } catch (const EMensagemConversionError& error) {
      EXPECT_STREQ(error.what(), entry.Error);
    }
  }
}

// A notice that cannot be kept is skipped and not counted; the next one is still stored.
TEST_F(MensagensTest, ARefusedNoticeIsSkippedAndNotCounted) {
  // The lower-case "mensagem" is a category that InitValues refuses.
  EXPECT_EQ(Sync({Notice("a"), Notice("b", "mensagem"), Notice("c")}), 2);
  EXPECT_THAT(Rows("SELECT ID FROM MENSAGEM ORDER BY ID"),
              ElementsAre(ElementsAre("a"), ElementsAre("c")));
}

TEST_F(MensagensTest, AnUnreadableDatabaseReachesTheCallerAfterTheCount) {
  RemoveDatabase();  // no tables: reading the stored notices fails
  int reported = -1;
  EXPECT_THROW(
      TDataService::SincronizarMensagens({Notice("a")}, [&](int count) { reported = count; }),
      SQLite::Exception);
  // 0 instead of the initial -1 proves that the callback ran although the call then threw.
  EXPECT_EQ(reported, 0);
}

}  // namespace

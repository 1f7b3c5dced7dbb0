#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "support/ToolRun.h"
#include "tiss_validation/ValidationFixtures.h"

// tiss-check runs the guide-batch rules with the TUSS database it is given, by default the one
// built beside it.
namespace vexa::tiss::validation {
namespace {

TEST(LoteGuiasTissCheckTest, TheBatchRulesRunWithTheGivenTerminologyDatabase) {
  vexa::test::TempFolder folder;
  const std::string file = (test::kValidationFixtures / "lote_guias_erros.xml").string();
  const auto runTissCheck = [&](std::vector<std::string> tuss) {
    for (const char* argument : {"--schemas", ZEZ_SCHEMA_DIR, "--format", "tsv"}) {
      tuss.emplace_back(argument);
    }
    tuss.push_back(file);
    return vexa::test::RunTool(ZEZ_TISS_CHECK, tuss, {folder.Path(), {}});
  };
  const std::string codigoValido = file +
                                   "\tsuccess\t39\t17\ttiss.mensagem.loteguias.spsadt.procedimento."
                                   "codigo\tS-77\t\tO código do procedimento está válido. \n";
  const std::string totalGeral = file +
                                 "\terror\t0\t0\ttiss.mensagem.loteguias.spsadt.valortotal."
                                 "totalgeral\tS-77\t\tO valor total geral deve ser igual a soma "
                                 "do valor dos procedimentos/despesas. O valor 0.00 foi "
                                 "encontrado, porém o esperado é 57.75.\n";

  for (const std::vector<std::string>& tuss :
       {std::vector<std::string>{}, std::vector<std::string>{"--tuss", ZEZ_TUSS_DB}}) {
    const vexa::test::TToolRun run = runTissCheck(tuss);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Output.find(codigoValido), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find(totalGeral), std::string::npos) << run.Output;
  }
  // With the schemas given, the look-up of the default database writes nothing: no per-user
  // data folder is made.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "MorvessaTISS"));

  // A database that lacks the TUSS tables or is none is one line before any file, and exit 2.
  const std::string noTables = (folder.Path() / "sem-tabelas.db").string();
  SQLite::Database(noTables, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
      .exec("PRAGMA user_version=1");
  const std::string empty = (folder.Path() / "vazio.db").string();
  std::ofstream{empty};
  const std::string damaged = (folder.Path() / "danificado.db").string();
  std::ofstream(damaged) << std::string(4096, 'x');
  const struct {
    std::string File;
    std::string Reason;
  } cases[] = {{noTables, "not a terminology database (no table TB_TUSS_18)"},
               {empty, "not a terminology database (no table TB_TUSS_18)"},
               {damaged, "file is not a database"}};
  for (const auto& c : cases) {
    const vexa::test::TToolRun run = runTissCheck({"--tuss", c.File});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(run.Errors, "tiss-check: cannot read " + c.File + ": " + c.Reason + "\n");
  }
}

}  // namespace
}  // namespace vexa::tiss::validation

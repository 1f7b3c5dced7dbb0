#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "support/TempFolder.h"
#include "tiss_validation/ValidationFixtures.h"

// tiss-check runs the guide-batch rules with the TUSS database it is given, by default the one
// built beside it.
namespace vexa::tiss::validation {
namespace {

struct TCheckRun {
  int Status = -1;
  std::string Output;
};

TCheckRun RunTissCheck(const std::string& arguments) {
  TCheckRun run;
  FILE* pipe = popen((std::string(ZEZ_TISS_CHECK) + " " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.Output.append(buffer, read);
  }
  const int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(LoteGuiasTissCheckTest, TheBatchRulesRunWithTheGivenTerminologyDatabase) {
  const std::string file = (test::kValidationFixtures / "lote_guias_erros.xml").string();
  const std::string common =
      "--schemas '" + std::string(ZEZ_SCHEMA_DIR) + "' --format tsv '" + file + "'";
  const std::string codigoValido = file +
                                   "\tsuccess\t39\t17\ttiss.mensagem.loteguias.spsadt.procedimento."
                                   "codigo\tS-77\t\tO código do procedimento está válido. \n";
  const std::string totalGeral = file +
                                 "\terror\t0\t0\ttiss.mensagem.loteguias.spsadt.valortotal."
                                 "totalgeral\tS-77\t\tO valor total geral deve ser igual a soma "
                                 "do valor dos procedimentos/despesas. O valor 0.00 foi "
                                 "encontrado, porém o esperado é 57.75.\n";

  for (const std::string& tuss : {std::string(), "--tuss '" + std::string(ZEZ_TUSS_DB) + "' "}) {
    SCOPED_TRACE(tuss);
    const TCheckRun run = RunTissCheck(tuss + common);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Output.find(codigoValido), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find(totalGeral), std::string::npos) << run.Output;
  }

  // A database without the TUSS tables ends the validation of the file at the first look-up.
  vexa::test::TempFolder folder;
  const std::string empty = (folder.Path() / "vazio.db").string();
  SQLite::Database(empty, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
      .exec("PRAGMA user_version=1");
  const TCheckRun run = RunTissCheck("--tuss '" + empty + "' " + common);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
  EXPECT_TRUE(run.Output.starts_with(file + "\tfatal\t0\t0\t\t\t\t")) << run.Output;
}

}  // namespace
}  // namespace vexa::tiss::validation

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "tiss_validation/ValidationFixtures.h"

namespace vexa::tiss::validation {
namespace {

namespace fs = std::filesystem;

const fs::path kSamples =
    fs::path(ZEZ_FIXTURES_DIR) / ".." / ".." / ".." / "shared" / "data" / "samples";
const fs::path kTestSchemas = test::kValidationFixtures / "schemas";

struct TRun {
  int Status = -1;
  std::vector<std::string> Lines;
  std::string Errors;
};

std::string Quoted(const std::string& argument) {
  std::string quoted = "'";
  for (const char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// tiss-check with its per-user data folder in the test's own folder.
class TissCheckTest : public testing::Test {
 protected:
  TRun Run(const std::vector<std::string>& arguments) {
    std::string command =
        "XDG_DATA_HOME=" + Quoted(FFolder.Path().string()) + " " + Quoted(ZEZ_TISS_CHECK);
    for (const auto& argument : arguments) command += " " + Quoted(argument);
    const fs::path errors = FFolder.Path() / "stderr.txt";
    command += " 2>" + Quoted(errors.string());
    TRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string output;
    char buffer[4096];
    for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      output.append(buffer, read);
    }
    const int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) run.Lines.push_back(line);
    run.Errors = test::ReadBytes(errors);
    return run;
  }

  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path file = FFolder.Path() / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  // The hash fixture with a plain value and its right hash, outside a guide batch (whose rules
  // stay silent then): every check passes.
  std::string ValidBytes() {
    std::string bytes = test::ReadBytes(test::kValidationFixtures / "hash.xml");
    bytes = test::Replaced(bytes, ">ENVIO_LOTE_GUIAS<", ">SOLICITACAO_PROCEDIMENTOS<");
    bytes = test::Replaced(bytes, "@OBSERVACAO@", "Retorno em 30 dias");
    return test::Replaced(bytes, "@HASH@", kValidHash);
  }

  static constexpr std::string_view kValidHash = "7a6561f965f4ac2988dabc9aff6e4196";

  vexa::test::TempFolder FFolder;
};

TEST_F(TissCheckTest, FilesThatCannotBeValidatedGetOneErrorEach) {
  const fs::path empty = Write("vazio.xml", "");
  const fs::path foreign =
      Write("outro.xml", "<?xml version=\"1.0\"?>\n<pedido><item/></pedido>\n");
  const fs::path malformed = Write("quebrado.xml", "<a>\n  <b></a>\n");
  struct TCase {
    fs::path File;
    std::string Line;
  };
  const std::vector<TCase> cases = {
      {kSamples / "2.01.03_loteGuias-consulta__gledstonprego_componentestiss__Demo_temp_v2008-03-"
                  "07.xml",
       "error\t0\t0\t\t\t\tVersão 2.01.03 do TISS não suportada."},
      {kSamples / "4.03.00-unsupported_loteGuias-consulta__negruxtm_validador-tiss1.4__exemplos_"
                  "lote_valido.xml",
       "error\t0\t0\t\t\t\tVersão 4.03.00 do TISS não suportada."},
      {kSamples / "empty-file__Ohnitiel_Validador-TISS__test.xml",
       "error\t0\t0\t\t\t\tXml is empty"},
      {empty, "error\t0\t0\t\t\t\tXml is empty"},
      {foreign,
       "error\t0\t0\t\t\t\tO elemento raíz <pedido> não é reconhecido como sendo de um tipo de "
       "arquivo TISS válido."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File.filename().string());
    ASSERT_TRUE(fs::exists(c.File));
    const TRun run = Run({"--format", "tsv", c.File.string()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Lines, std::vector<std::string>{c.File.string() + "\t" + c.Line});
    EXPECT_EQ(run.Errors, "");
  }
  // A well-formedness error is positioned and names no rule.
  const TRun run = Run({"--format", "tsv", malformed.string()});
  EXPECT_EQ(run.Status, 1);
  ASSERT_EQ(run.Lines.size(), 1u);
  EXPECT_TRUE(run.Lines[0].starts_with(malformed.string() + "\terror\t2\t")) << run.Lines[0];
}

TEST_F(TissCheckTest, ValidFilePrintsItsSuccessMessagesInOrder) {
  const fs::path file = Write("valido.xml", ValidBytes());
  const TRun run = Run({"--schemas", kTestSchemas.string(), file.string()});
  EXPECT_EQ(run.Status, 0);
  const std::string name = file.string();
  EXPECT_EQ(run.Lines,
            (std::vector<std::string>{
                name + ":0:0: success: O namespace do XML é válido, conforme estabelecido nos "
                       "schemas XSD do componente de comunicação. [tiss.mensagem.namespace]",
                name + ":0:0: success: O XML está de acordo com o schema XSD da versão 3.00.00 "
                       "do componente de comunicação. [tiss.mensagem.schema]",
                name + ":21:5: success: O hash \"" + std::string(kValidHash) +
                    "\" informado no arquivo está válido. [tiss.mensagem.hash]"}));
}

TEST_F(TissCheckTest, TsvWritesLineBreaksOfTheReasonAsEscapes) {
  std::string bytes = test::Replaced(
      ValidBytes(), "</ans:mensagemTISS>",
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo/></Signature>"
      "</ans:mensagemTISS>");
  const fs::path file = Write("assinatura.xml", bytes);
  const TRun run = Run({"--schemas", kTestSchemas.string(), "--format", "tsv", file.string()});
  EXPECT_EQ(run.Status, 1);
  ASSERT_EQ(run.Lines.size(), 4u);
  EXPECT_EQ(run.Lines[1],
            file.string() +
                "\terror\t0\t0\ttiss.mensagem.namespace\t\t\tAs tags de assinatura digital estão "
                "sem namespace. É esperado o namespace \"ds\".\\nTags com namespace ausente: "
                "Signature, SignedInfo");
}

TEST_F(TissCheckTest, BuiltInSchemasAreUnpackedAndAMissingOneIsOneError) {
  const fs::path file = Write("consulta.xml", ValidBytes());
  const TRun run = Run({"--format", "tsv", file.string()});
  EXPECT_EQ(run.Status, 1);
  const fs::path schemas = FFolder.Path() / "MorvessaTISS" / "ZezovedUROZ" / "schemas" / "tiss";
  EXPECT_EQ(run.Lines, std::vector<std::string>{
                           file.string() + "\terror\t0\t0\t\t\t\tSchema file " +
                           (schemas / "3.00.00" / "tissV3_00_00.xsd").string() + " not found"});
  EXPECT_TRUE(fs::is_regular_file(schemas / "4.01.00" / "tissV4_01_00.xsd"));
}

TEST_F(TissCheckTest, BadUsageUnreadableFilesAndAMissingDatabaseExitWithTwo) {
  const fs::path valid = Write("valido.xml", ValidBytes());
  const std::string schemas = kTestSchemas.string();
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{},
                                             {"--format", "xml", valid.string()},
                                             {"--quiet", valid.string()},
                                             {valid.string(), "--schemas"}}) {
    const TRun run = Run(arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(run.Lines.empty());
    EXPECT_TRUE(run.Errors.starts_with("usage: tiss-check")) << run.Errors;
  }

  // The other files are still checked.
  const fs::path missing = FFolder.Path() / "nao-existe.xml";
  TRun run = Run({"--schemas", schemas, missing.string(), valid.string()});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Lines.size(), 3u);
  EXPECT_EQ(run.Errors, "tiss-check: cannot read " + missing.string() + "\n");

  const fs::path noDatabase = FFolder.Path() / "tuss.db";
  run = Run({"--schemas", schemas, "--tuss", noDatabase.string(), valid.string()});
  EXPECT_EQ(run.Status, 2);
  EXPECT_TRUE(run.Lines.empty());
  EXPECT_EQ(run.Errors, "tiss-check: Terminology database " + noDatabase.string() + " not found\n");

  run = Run({"--schemas", (FFolder.Path() / "sem-schemas").string(), valid.string()});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Errors.find("tiss-check: schema folder"), 0u);
}

}  // namespace
}  // namespace vexa::tiss::validation

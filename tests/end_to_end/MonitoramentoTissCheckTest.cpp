/*
 * Runs the tiss-check executable on a monitoring file with one spoiled field and looks for two
 * exact tab-separated lines in its output, one error and one success.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Windows1252.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"
#include "tiss_validation/MonitoramentoTestFixtures.h"

namespace vexa::tiss::validation {
namespace {

namespace fs = std::filesystem;

using test::Set;

TEST(MonitoramentoLoteTest, TissCheckRunsTheFieldRules) {
  const vexa::test::TempFolder folder;
  const fs::path file = folder.Path() / "monitoramento.xml";
  // The last check digit goes from 1 to 0: the weighted sum of the first thirteen digits is 120,
  // 120 mod 11 is 10, and 11 - 10 gives 1.
  const std::string text = test::Tweaked(
      test::GuiaValida(), {Set("codigoCNPJ_CPF", "11222333000181", "11222333000180")});
  // The UTF-8 text becomes single-byte Windows-1252, and binary mode writes those bytes unchanged.
  std::ofstream(file, std::ios::binary) << platform::windows1252::FromUtf8(text);

  const vexa::test::TToolRun run = vexa::test::RunTool(
      ZEZ_TISS_CHECK,
      {"--schemas", ZEZ_SCHEMA_DIR, "--tuss", test::MonitoramentoTussFile().string(), "--format",
       "tsv", file.string()},
      {folder.Path() / "data", {}});
  const std::string& output = run.Output;
  // Status 1 means errors were found; unreadable input or bad usage gives 2.
  EXPECT_EQ(run.Status, 1) << run.Errors;
  // The hash no longer matches the changed text; the field rule's line comes before it.
  EXPECT_NE(output.find(file.string() +
                        "\terror\t23\t11\ttiss.monitoramento.loteguias.guia.campo014\tOP-2024-0001"
                        "\t014\tO CNPJ informado do prestador executante está inválido.\n"),
            std::string::npos)
      << output;
  // Success lines appear because -q is not passed.
  EXPECT_NE(output.find("\tsuccess\t15\t5\ttiss.monitoramento.loteguias.lotecommaisdedezmilguias"
                        "\t\t\tO lote não excede o limite máximo permitido de 10.000 guias.\n"),
            std::string::npos)
      << output;
}

}  // namespace
}  // namespace vexa::tiss::validation

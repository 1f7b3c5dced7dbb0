/*
 * Compares binding trees as sets of element paths, without reading a message. One test holds the
 * declared paths of 3.01.00 against the schema of 3.02.00; the other compares the declared trees
 * of neighbouring versions, with kind and getter name. Both start at mensagemTISS, so paths from a
 * schema and from a binding can be matched as plain strings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "MessageVersions.h"
#include "support/BindingTree.h"
#include "tiss/bindings/v3_v4/TissV3_00_01.h"
#include "tiss/bindings/v3_v4/TissV3_01_00.h"
#include "tiss/bindings/v3_v4/TissV3_02_00.h"
#include "tiss/bindings/v3_v4/TissV3_02_02.h"

using namespace message_test;

namespace {

// Indexes the schema's elements by full path. emplace keeps the first entry when a path turns up
// twice.
std::map<std::string, TSchemaElementPath> SchemaPaths(const std::string& versao) {
  std::map<std::string, TSchemaElementPath> schema;
  for (auto& element : SchemaElementPaths(SchemaPath(versao), "mensagemTISS")) {
    schema.emplace(element.Path, element);
  }
  return schema;
}

// No schema of 3.01.00 is at hand; its tree is held against that of 3.02.00, which differs from
// it only in the fees-guide professional's code (codigoContratado became codProfissional).
TEST(V3_0xTrees, TheTreeOf3_01_00IsThatOf3_02_00ButTheProfessionalsCode) {
  const auto schema = SchemaPaths("3.02.00");
  int notInSchema = 0;
  for (const auto& element : DeclaredElementPaths(v3_01_00::TMensagemTiss, "mensagemTISS")) {
    // The walk goes from the binding to the schema, so it finds paths that are bound but not in
    // the schema, not the reverse.
    if (schema.count(element.Path)) continue;
    ++notInSchema;
    EXPECT_EQ(element.Path,
              "mensagemTISS/prestadorParaOperadora/loteGuias/guiasTISS/guiaHonorarios/"
              "procedimentosRealizados/procedimentoRealizado/profissionais/codigoContratado");
  }
  // Needed beside the check in the loop, which never runs if every path is found: the
  // codigoContratado path must turn up exactly once.
  EXPECT_EQ(notInSchema, 1);
}

// What each changed version changes, as element paths with their kind and getter (the golden
// files hold the whole trees).
TEST(V3_0xTrees, EachChangedVersionBindsWhatItsSchemaChanged) {
  // Maps a path to a text such as "simple NumeroCarteira", so one string comparison covers both
  // the kind and the getter.
  const auto paths = [](vexa::xml::TXmlBindingClass root) {
    std::map<std::string, std::string> byPath;
    for (const auto& element : DeclaredElementPaths(root, "mensagemTISS")) {
      byPath[element.Path] = std::string(KindText(element.Kind)) + " " + element.GetterName;
    }
    return byPath;
  };
  const std::string lote = "mensagemTISS/prestadorParaOperadora/loteGuias/guiasTISS/";
  const auto v3_00 = paths(v3_00_01::TMensagemTiss);
  const auto v3_01 = paths(v3_01_00::TMensagemTiss);
  const auto v3_02 = paths(v3_02_00::TMensagemTiss);
  const auto v3_0202 = paths(v3_02_02::TMensagemTiss);

  EXPECT_TRUE(v3_00.count("mensagemTISS/cabecalho/assinaturaDigital"));
  EXPECT_FALSE(v3_01.count("mensagemTISS/cabecalho/assinaturaDigital"));
  EXPECT_FALSE(v3_01.count(lote + "guiaHonorarioIndividual"));
  // at() throws when the path is missing, which fails the test, so no count check has to come
  // first.
  EXPECT_EQ(v3_01.at(lote + "guiaHonorarios/beneficiario/numeroCarteira"), "simple NumeroCarteira");
  const std::string profissionais =
      lote + "guiaHonorarios/procedimentosRealizados/procedimentoRealizado/profissionais/";
  // The dotted getter name shows that a plain element is reached through the CodigoProfissional
  // object; once codProfissional is a group of its own, the getter is CpfContratado alone.
  EXPECT_EQ(v3_01.at(profissionais + "codigoContratado"),
            "simple CodigoProfissional.CodigoPrestadorNaOperadora");
  EXPECT_FALSE(v3_02.count(profissionais + "codigoContratado"));
  EXPECT_EQ(v3_02.at(profissionais + "codProfissional/cpfContratado"), "simple CpfContratado");
  EXPECT_EQ(v3_01.at(lote + "guiaSP-SADT/dadosExecutante/contratadoExecutante/cpfContratado"),
            "simple Cpf");
  EXPECT_EQ(v3_01.at(lote + "guiaSP-SADT/dadosAtendimento/motivoEncerramento"),
            "simple MotivoEncerramento");
  EXPECT_EQ(v3_01.at(lote + "guiaResumoInternacao/dadosSaidaInternacao/motivoEncerramento"),
            "simple MotivoEncerramento");
  EXPECT_EQ(v3_0202.at("mensagemTISS/cabecalho/Padrao"), "simple Versao");
  EXPECT_FALSE(v3_0202.count("mensagemTISS/cabecalho/versaoPadrao"));

  // Below the header, 3.02.02 binds as 3.02.00.
  auto below = [](std::map<std::string, std::string> byPath) {
    // Works on a by-value copy, so the maps used above stay whole. The prefix removes the header
    // element together with everything under it.
    std::erase_if(byPath, [](const auto& entry) {
      return entry.first.starts_with("mensagemTISS/cabecalho");
    });
    return byPath;
  };
  // Compares whole maps, so an added path, a lost one, or a changed kind or getter outside the
  // header would fail.
  EXPECT_EQ(below(v3_0202), below(v3_02));
}

}  // namespace

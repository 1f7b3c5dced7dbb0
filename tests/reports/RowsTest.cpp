/*
 * Checks the rows that the listings print, as they are read out of TISS files. The row tests bind
 * a fixture, or an edited copy of its text, pass the bound Arquivo to GuiasTissRowsOf or
 * GuiasMonitoramentoRowsOf, and compare single fields with what the fixture holds. Both functions
 * can come back without rows, so a test asserts the result before it dereferences it. The expected
 * values are tied to the fixtures' content: a change in one of those files has to be carried over
 * here.
 */
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "platform/Files.h"
#include "platform/Windows1252.h"
#include "reports/rows/ArquivoRows.h"
#include "support/TextEdits.h"
#include "xml/XmlSchema.h"

namespace vexa::reports::rows {
namespace {

using test::BindFile;
using test::BindText;
using test::FixtureText;
using test::ReportFixture;

TEST(ReportFixturesTest, AreValidAgainstTheSchema) {
  const struct {
    const char* Fixture;
    const char* Schema;
  } fixtures[] = {
      {"reports/consulta-tres-guias.xml", "4.01.00/tissV4_01_00.xsd"},
      {"reports/internacao-duas-guias.xml", "3.05.00/tissV3_05_00.xsd"},
      {"reports/odonto-duas-guias.xml", "3.05.00/tissV3_05_00.xsd"},
  };
  for (const auto& f : fixtures) {
    const auto schema = xml::TXmlSchema::FromFile(std::filesystem::path(ZEZ_SCHEMA_DIR) / f.Schema);
    // ADD_FAILURE does not end the test, so one run lists the errors of all three fixtures with
    // their line and column.
    for (const auto& error : schema->Validate(FixtureText(f.Fixture))) {
      ADD_FAILURE() << f.Fixture << " " << error.Line << ":" << error.Column << " " << error.Reason;
    }
  }
}

TEST(GuiasTissRowsTest, OneRowPerGuideWithItsValues) {
  const auto bound = BindFile(ReportFixture("reports/consulta-tres-guias.xml"));
  const auto rows = GuiasTissRowsOf(*bound.Arquivo);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 3u);
  const TGuiaTissRow& first = (*rows)[0];
  EXPECT_EQ(first.Ordem, 1);
  EXPECT_EQ(first.TipoGuia, "CONSULTA");
  EXPECT_EQ(first.NumeroGuiaPrestador, "C-1001");
  EXPECT_EQ(first.BeneficiarioNumeroCarteira, "000111222");
  // Compared exactly: 1234.56 has no exact binary form, so the row must hold the very double that
  // the literal gives.
  EXPECT_EQ(first.ValorTotal, 1234.56);
  // The name field carries this notice in a 4.01.00 file; the 3.03.03 fixture further down gives a
  // real name.
  EXPECT_EQ(first.BeneficiarioNome, "(indisponível a partir do TISS 4.00.00)");
  // Consultation guides have no authorisation.
  EXPECT_EQ(first.AutorizacaoNumeroGuiaOperadora, "");
  EXPECT_FALSE(first.AutorizacaoData);
  // The id must be set and differ between guides, or a row could not be told from its neighbour by
  // it.
  EXPECT_NE(first.NodeId, 0);
  EXPECT_NE(first.NodeId, (*rows)[1].NodeId);
  EXPECT_EQ((*rows)[2].Ordem, 3);
}

TEST(GuiasTissRowsTest, ConsultationWithoutProcedureValueHasNoTotal) {
  std::string text = FixtureText("reports/consulta-tres-guias.xml");
  // The element with 80.00 belongs to the second guide, so row 1 loses its total while row 0 keeps
  // 1234.56.
  text = test::Replaced(text, "<ans:valorProcedimento>80.00</ans:valorProcedimento>", "");
  const auto bound = BindText(text);
  const std::string before = bound.Xml->DocumentNode()->Xml();
  const auto rows = GuiasTissRowsOf(*bound.Arquivo);
  ASSERT_TRUE(rows);
  EXPECT_TRUE((*rows)[0].ValorTotal);
  EXPECT_FALSE((*rows)[1].ValorTotal);
  // Reading the rows adds nothing to the document.
  EXPECT_EQ(bound.Xml->DocumentNode()->Xml(), before);
}

TEST(GuiasTissRowsTest, AuthorisationAndNameOfOlderVersions) {
  const auto bound = BindFile(ReportFixture("conversion/3.03.03-spsadt-tres-guias.xml"));
  const auto rows = GuiasTissRowsOf(*bound.Arquivo);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ((*rows)[0].TipoGuia, "SP/SADT");
  EXPECT_EQ((*rows)[0].BeneficiarioNome, "Marta Silva");
  EXPECT_EQ((*rows)[0].AutorizacaoNumeroGuiaOperadora, "OPS-2");
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ((*rows)[0].AutorizacaoData, (xml::TDate{2016, 5, 2}));
  EXPECT_EQ((*rows)[0].AutorizacaoSenha, "PW-77");
}

TEST(GuiasTissRowsTest, AuthorisationKeptInTheGuidesOwnElement) {
  const auto bound = BindFile(ReportFixture("tiss/3.00.01/honorarios.xml"));
  const auto rows = GuiasTissRowsOf(*bound.Arquivo);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0].TipoGuia, "HONORÁRIOS");
  EXPECT_EQ((*rows)[0].AutorizacaoSenha, "PW-99");
  EXPECT_EQ((*rows)[0].AutorizacaoNumeroGuiaOperadora, "OPH-4");
  // The version has no authorisation dates for fees guides.
  EXPECT_FALSE((*rows)[0].AutorizacaoData);
  EXPECT_FALSE((*rows)[0].AutorizacaoDataValidade);
}

TEST(GuiasTissRowsTest, OnlyGuideBatchesHaveGuideRows) {
  const auto monitoramento = BindFile(ReportFixture("tiss/monitoramento-1.04.01/guias.xml"));
  // A file of the other kind gives a false result rather than an empty list.
  EXPECT_FALSE(GuiasTissRowsOf(*monitoramento.Arquivo));
  const auto lote = BindFile(ReportFixture("reports/consulta-tres-guias.xml"));
  EXPECT_FALSE(GuiasMonitoramentoRowsOf(*lote.Arquivo));
}

TEST(GuiasMonitoramentoRowsTest, GuidesWithTheirProceduresAndDescriptions) {
  const auto bound = BindFile(ReportFixture("tiss/monitoramento-1.04.01/guias.xml"));
  const auto rows = GuiasMonitoramentoRowsOf(*bound.Arquivo);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  const TGuiaMonitoramentoRow& first = (*rows)[0];
  EXPECT_EQ(first.TipoRegistroDescricao, "INCLUSÃO");
  EXPECT_EQ(first.FormaEnvioDescricao, "PORTAL");
  // One field serves both documents: 14 digits are punctuated as a CNPJ here, 11 as a CPF in the
  // next row.
  EXPECT_EQ(first.ContratadoCnpjCpfFormatado, "11.222.333/0001-81");
  EXPECT_EQ((*rows)[1].ContratadoCnpjCpfFormatado, "529.982.247-25");
  EXPECT_EQ((*rows)[1].TipoRegistroDescricao, "ALTERAÇÃO");
  EXPECT_EQ(first.DataPagamento, (xml::TDate{2016, 4, 25}));
  // An absent date stays empty, never a made-up day.
  EXPECT_FALSE((*rows)[1].DataPagamento);
  EXPECT_EQ(first.ValorTotalCoParticipacao, 25.75);
  ASSERT_EQ(first.Procedimentos.size(), 2u);
  // Ordem counts from 1, so index 1 holds 2.
  EXPECT_EQ(first.Procedimentos[1].Ordem, 2);
  // A procedure carries the node id of its guide, not one of its own.
  EXPECT_EQ(first.Procedimentos[1].NodeId, first.NodeId);
  EXPECT_EQ((*rows)[1].Procedimentos.size(), 1u);
}

}  // namespace
}  // namespace vexa::reports::rows

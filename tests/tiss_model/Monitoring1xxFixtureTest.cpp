/*
 * Binds the stored monitoring files and compares what the model's getters return with values
 * written out by hand. A table pairs a version and a file name with the check function that knows
 * the file's content, and the parameterised tests run over its rows: one reads the values, one
 * makes sure reading alters nothing, one validates the text against the schema. The check
 * functions take the version as an argument, so a single set of expectations serves the guide
 * files of several versions. A separate test rewrites the namespace prefix in the text and expects
 * the same readings.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "Monitoring1xxTestSupport.h"
#include "support/TextEdits.h"
#include "tiss/model/TissEnums.h"
#include "xml/XmlSchema.h"

// The fixtures of the monitoring versions whose schema is at hand, read through the model.
using namespace monitoring_1xx_test;

namespace {

// Checks what the files have in common, for both check functions. Arquivo and Monitoramento are
// two interfaces of one bound object, so the version is compared twice: as the file object reports
// it and as the header element holds it.
void CheckCabecalho(const TBoundFile& file, const std::string& versao) {
  EXPECT_EQ(file.Arquivo->Versao(), versao);
  EXPECT_EQ(file.Arquivo->TipoArquivo(), vexa::tiss::taMonitoramento);
  const auto cabecalho = file.Monitoramento->Cabecalho();
  EXPECT_EQ(cabecalho->RegistroANS().Value(), "345678");
  EXPECT_EQ(cabecalho->Versao().Value(), versao);
  const auto transacao = cabecalho->IdentificacaoTransacao();
  EXPECT_EQ(transacao->TipoTransacao().Value(), "MONITORAMENTO");
}

// The first guide holds every declared element; the second only what the schema requires,
// with a card number.
void CheckGuias(const TBoundFile& file, const std::string& versao) {
  // Value is the strict read, which throws on an absent element, so the comparisons below also
  // prove presence. Absence is asked with HasNode, and ValueOrDefault reads without throwing.
  CheckCabecalho(file, versao);
  const auto transacao = file.Monitoramento->Cabecalho()->IdentificacaoTransacao();
  EXPECT_EQ(transacao->NumeroLote().Value(), "201604001");
  EXPECT_EQ(transacao->CompetenciaLote().Value(), "201604");
  EXPECT_EQ(Text(transacao->DataRegistroTransacao().Value()), "2016-05-10");
  EXPECT_EQ(transacao->HoraRegistroTransacao().Value(), "10:30:00");
  // The hash is reachable through the epilogue and through the file object; both routes must give
  // the same text.
  EXPECT_EQ(file.Monitoramento->Epilogo()->Hash().Value(), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(file.Arquivo->Hash().Value(), "0123456789abcdef0123456789abcdef");

  const auto operadora = file.Operadora();
  EXPECT_FALSE(operadora->SemMovimentoIncluso().HasNode());
  // Fatal on purpose: the guides are fetched by index below. An ASSERT leaves only this function,
  // so a caller goes on after it.
  ASSERT_EQ(operadora->GuiasMonitoramento()->Count(), 2);

  const auto guia = file.Guia(0);
  EXPECT_EQ(guia->TipoRegistro().Value(), "1");
  // Codes are compared as text, which keeps their leading zeros: "007" here, "05" and "045"
  // further down.
  EXPECT_EQ(guia->VersaoTissPrestador().Value(), "007");
  // Absent even from the guide that holds every declared element; the way of sending is read from
  // FormaEnvio instead.
  EXPECT_FALSE(guia->IndicadorEnvioPapel().HasNode());
  EXPECT_EQ(guia->FormaEnvio().Value(), "1");
  const auto contratado = guia->ContratadoExecutante();
  EXPECT_EQ(contratado->CNES().Value(), "1234567");
  EXPECT_EQ(contratado->IdentificadorExecutante().Value(), "1");
  EXPECT_EQ(contratado->CodigoCnpjCpf().Value(), "11222333000181");
  EXPECT_EQ(contratado->MunicipioExecutante().Value(), "3550308");
  EXPECT_EQ(guia->RegistroAnsOperadoraIntermediaria().Value(), "456789");
  EXPECT_EQ(guia->TipoAtendimentoOperadoraIntermediaria().Value(), "1");

  const auto beneficiario = guia->Beneficiario();
  EXPECT_EQ(beneficiario->NumeroRegistroPlano().Value(), "123456789");
  const auto identificacao = beneficiario->IdentificacaoBeneficiario();
  EXPECT_FALSE(identificacao->NumeroCartaoNacionalSaude().HasNode());
  const auto semCartao = identificacao->DadosSemCartao();
  // The group has no element of its own in these files, so HasNode is false although its fields
  // hold values. Don't use HasNode on this group to decide whether to read sex, birth date or
  // municipality.
  EXPECT_FALSE(semCartao->HasNode());
  EXPECT_EQ(semCartao->Sexo().Value(), "3");
  // 29 February exists in 1980, a leap year, so the leap day must come through unchanged. Text
  // turns the date into a string that a failure can show.
  EXPECT_EQ(Text(semCartao->DataNascimento().Value()), "1980-02-29");
  EXPECT_EQ(semCartao->MunicipioResidencia().Value(), "3304557");

  EXPECT_EQ(guia->TipoEventoAtencao().Value(), "3");
  EXPECT_EQ(guia->OrigemEventoAtencao().Value(), "1");
  EXPECT_EQ(guia->NumeroGuiaPrestador().Value(), "PR-2016-0001");
  EXPECT_EQ(guia->NumeroGuiaOperadora().Value(), "OP-2016-0001");
  EXPECT_EQ(guia->IdentificacaoReembolso().Value(), "00000000000000000000");
  EXPECT_EQ(guia->IdentificacaoValorPreestabelecido().Value(), "VP-01");
  EXPECT_EQ(guia->GuiaSolicitacaoInternacao().Value(), "SI-2016-0001");
  EXPECT_EQ(Text(guia->DataSolicitacao().Value()), "2016-03-28");
  EXPECT_EQ(guia->NumeroGuiaSpSadtPrincipal().Value(), "SP-2016-0001");
  EXPECT_EQ(Text(guia->DataAutorizacao().Value()), "2016-03-29");
  EXPECT_EQ(Text(guia->DataRealizacao().Value()), "2016-04-01");
  EXPECT_EQ(Text(guia->DataInicialFaturamento().Value()), "2016-04-01");
  EXPECT_EQ(Text(guia->DataFimPeriodo().Value()), "2016-04-05");
  EXPECT_EQ(Text(guia->DataProtocoloCobranca().Value()), "2016-04-08");
  EXPECT_EQ(Text(guia->DataPagamento().Value()), "2016-04-25");
  EXPECT_EQ(Text(guia->DataProcessamentoGuia().Value()), "2016-04-20");
  EXPECT_EQ(guia->TipoConsulta().Value(), "1");
  EXPECT_EQ(guia->CboExecutante().Value(), "225125");
  EXPECT_EQ(guia->IndicacaoRecemNato().Value(), "N");
  EXPECT_EQ(guia->IndicacaoAcidente().Value(), "9");
  EXPECT_EQ(guia->CaraterAtendimento().Value(), "2");
  EXPECT_EQ(guia->TipoInternacao().Value(), "1");
  EXPECT_EQ(guia->RegimeInternacao().Value(), "1");
  // One diagnoses element with three codes: one item per code.
  const auto diagnosticos = guia->DiagnosticosCid10();
  ASSERT_EQ(diagnosticos->Count(), 3);
  EXPECT_EQ(diagnosticos->GetItem(0)->DiagnosticoCid().Value(), "A01");
  EXPECT_EQ(diagnosticos->GetItem(1)->DiagnosticoCid().Value(), "B02");
  EXPECT_EQ(diagnosticos->GetItem(2)->DiagnosticoCid().Value(), "C03");
  EXPECT_EQ(guia->TipoAtendimento().Value(), "05");
  EXPECT_EQ(guia->TipoFaturamento().Value(), "4");
  // The day counts are numbers, unlike the codes around them, so they are compared without quotes.
  EXPECT_EQ(guia->DiariasAcompanhante().Value(), 2);
  EXPECT_EQ(guia->DiariasUti().Value(), 1);
  EXPECT_EQ(guia->MotivoSaida().Value(), "12");

  const auto valores = guia->ValoresGuia();
  // The amounts are consistent with each other: 1500.50 - 50.50 gives the 1450 processed, and 900
  // + 300 + 50 + 80 + 0 + 70 gives the 1400 paid. Each is still compared by itself, so a change to
  // one in the fixtures needs its own change here.
  EXPECT_DOUBLE_EQ(valores->ValorTotalInformado().Value(), 1500.50);
  EXPECT_DOUBLE_EQ(valores->ValorProcessado().Value(), 1450);
  EXPECT_DOUBLE_EQ(valores->ValorTotalPagoProcedimentos().Value(), 900);
  EXPECT_DOUBLE_EQ(valores->ValorTotalDiarias().Value(), 300);
  EXPECT_DOUBLE_EQ(valores->ValorTotalTaxas().Value(), 50);
  EXPECT_DOUBLE_EQ(valores->ValorTotalMateriais().Value(), 80);
  // A zero that is written in the file: the strict read would throw if the element were missing.
  EXPECT_DOUBLE_EQ(valores->ValorTotalOPME().Value(), 0);
  EXPECT_DOUBLE_EQ(valores->ValorTotalMedicamentos().Value(), 70);
  EXPECT_DOUBLE_EQ(valores->ValorGlosaGuia().Value(), 50.50);
  EXPECT_DOUBLE_EQ(valores->ValorPagoGuia().Value(), 1400);
  EXPECT_DOUBLE_EQ(valores->ValorPagoFornecedores().Value(), 100);
  EXPECT_DOUBLE_EQ(valores->ValorTotalTabelaPropria().Value(), 0);
  EXPECT_DOUBLE_EQ(valores->ValorTotalCoParticipacao().Value(), 25.75);

  const auto nascidos = guia->DeclaracaoNascido();
  // The items of the birth and death declarations are plain values, read with Value directly, not
  // objects with getters like the diagnoses.
  ASSERT_EQ(nascidos->Count(), 2);
  EXPECT_EQ(nascidos->GetItem(0).Value(), "12345678901");
  EXPECT_EQ(nascidos->GetItem(1).Value(), "12345678902");
  const auto obitos = guia->DeclaracaoObito();
  ASSERT_EQ(obitos->Count(), 1);
  EXPECT_EQ(obitos->GetItem(0).Value(), "98765432101");

  const auto procedimentos = guia->Procedimentos();
  ASSERT_EQ(procedimentos->Count(), 2);
  const auto dente = procedimentos->GetItem(0);
  EXPECT_EQ(dente->Identificacao()->CodigoTabela().Value(), "22");
  EXPECT_EQ(dente->Identificacao()->Procedimento()->CodigoProcedimento().Value(), "81000065");
  // The two procedures cover both ways of identifying one: this has a code and no group, the next
  // a group and no code. The tooth and region codes alternate in the same way.
  EXPECT_FALSE(dente->Identificacao()->Procedimento()->GrupoProcedimento().HasNode());
  EXPECT_EQ(dente->DenteRegiao()->CodigoDente().Value(), "11");
  EXPECT_FALSE(dente->DenteRegiao()->CodigoRegiao().HasNode());
  EXPECT_EQ(dente->DenteFace().Value(), "OV");
  EXPECT_DOUBLE_EQ(dente->QuantidadeInformada().Value(), 1);
  EXPECT_DOUBLE_EQ(dente->ValorInformado().Value(), 600.50);
  EXPECT_DOUBLE_EQ(dente->QuantidadePaga().Value(), 1);
  EXPECT_DOUBLE_EQ(dente->ValorPagoProc().Value(), 550);
  EXPECT_DOUBLE_EQ(dente->ValorPagoFornecedor().Value(), 100);
  EXPECT_EQ(dente->CNPJFornecedor().Value(), "11444777000161");
  EXPECT_DOUBLE_EQ(dente->ValorCoParticipacao().Value(), 25.75);
  // A procedure without package detail gives an empty list, not a null one.
  EXPECT_EQ(dente->DetalhePacote()->Count(), 0);

  const auto pacote = procedimentos->GetItem(1);
  EXPECT_EQ(pacote->Identificacao()->CodigoTabela().Value(), "90");
  EXPECT_EQ(pacote->Identificacao()->Procedimento()->GrupoProcedimento().Value(), "045");
  EXPECT_FALSE(pacote->Identificacao()->Procedimento()->CodigoProcedimento().HasNode());
  EXPECT_EQ(pacote->DenteRegiao()->CodigoRegiao().Value(), "AS");
  EXPECT_FALSE(pacote->DenteFace().HasNode());
  // Fractional quantities, 2.5 here and 0.5 in the package detail, would expose a reading that
  // cuts them to whole numbers.
  EXPECT_DOUBLE_EQ(pacote->QuantidadeInformada().Value(), 2.5);
  EXPECT_DOUBLE_EQ(pacote->QuantidadePaga().Value(), 2);
  EXPECT_FALSE(pacote->CNPJFornecedor().HasNode());
  const auto detalhes = pacote->DetalhePacote();
  ASSERT_EQ(detalhes->Count(), 2);
  EXPECT_EQ(detalhes->GetItem(0)->CodigoTabela().Value(), "18");
  EXPECT_EQ(detalhes->GetItem(0)->CodigoProcedimento().Value(), "60000775");
  EXPECT_DOUBLE_EQ(detalhes->GetItem(0)->Quantidade().Value(), 3);
  EXPECT_EQ(detalhes->GetItem(1)->CodigoTabela().Value(), "19");
  EXPECT_EQ(detalhes->GetItem(1)->CodigoProcedimento().Value(), "70000001");
  EXPECT_DOUBLE_EQ(detalhes->GetItem(1)->Quantidade().Value(), 0.5);

  // The second guide: what it lacks reads as absent, groups included.
  const auto minima = file.Guia(1);
  EXPECT_EQ(minima->TipoRegistro().Value(), "2");
  EXPECT_FALSE(minima->VersaoTissPrestador().HasNode());
  EXPECT_EQ(minima->ContratadoExecutante()->IdentificadorExecutante().Value(), "2");
  // Eleven digits under identifier 2, against fourteen under identifier 1 in the first guide: the
  // same getter returns both lengths.
  EXPECT_EQ(minima->ContratadoExecutante()->CodigoCnpjCpf().Value(), "52998224725");
  const auto comCartao = minima->Beneficiario()->IdentificacaoBeneficiario();
  EXPECT_EQ(comCartao->NumeroCartaoNacionalSaude().Value(), "898001160250012");
  // As in the first guide, sex and birth date are readable without a group element, here beside a
  // card number.
  EXPECT_FALSE(comCartao->DadosSemCartao()->HasNode());
  EXPECT_EQ(comCartao->DadosSemCartao()->Sexo().Value(), "1");
  EXPECT_EQ(Text(comCartao->DadosSemCartao()->DataNascimento().Value()), "1975-11-03");
  EXPECT_FALSE(minima->RegistroAnsOperadoraIntermediaria().HasNode());
  EXPECT_FALSE(minima->DataPagamento().HasNode());
  // The default of an absent date is all zeros, which is no calendar day. An absent count defaults
  // to 0, so only HasNode tells it from a written 0.
  EXPECT_EQ(Text(minima->DataPagamento().ValueOrDefault()), "0000-00-00");
  EXPECT_EQ(minima->DiariasUti().ValueOrDefault(), 0);
  EXPECT_EQ(minima->DiagnosticosCid10()->Count(), 0);
  EXPECT_EQ(minima->DeclaracaoNascido()->Count(), 0);
  EXPECT_DOUBLE_EQ(minima->ValoresGuia()->ValorTotalInformado().Value(), 120);
  ASSERT_EQ(minima->Procedimentos()->Count(), 1);
  const auto consulta = minima->Procedimentos()->GetItem(0);
  // Here the group really is absent. Its object can still be asked for fields, which then give
  // their defaults.
  EXPECT_FALSE(consulta->DenteRegiao()->HasNode());
  EXPECT_EQ(consulta->DenteRegiao()->CodigoDente().ValueOrDefault(), "");
  EXPECT_EQ(consulta->Identificacao()->Procedimento()->CodigoProcedimento().Value(), "10101012");
}

// The counterpart of the guides check: the no-movement mark is present and the guide list is
// empty, where a file with guides has it the other way round.
void CheckSemMovimento(const TBoundFile& file, const std::string& versao) {
  CheckCabecalho(file, versao);
  EXPECT_EQ(file.Monitoramento->Cabecalho()->IdentificacaoTransacao()->NumeroLote().Value(),
            "201605001");
  EXPECT_EQ(file.Operadora()->SemMovimentoIncluso().Value(), "5016");
  EXPECT_EQ(file.Operadora()->GuiasMonitoramento()->Count(), 0);
  EXPECT_EQ(file.Arquivo->Hash().Value(), "fedcba9876543210fedcba9876543210");
}

// One row of the table. Check receives the bound file and the row's version.
struct TFixtureCase {
  const char* Versao;
  const char* File;
  std::function<void(const TBoundFile&, const std::string&)> Check;
};

// A row runs through each parameterised test of the fixture class, so the five rows make fifteen
// tests. A new row needs a file that its check function matches value for value.
const TFixtureCase kFixtures[] = {
    {"1.00.00", "guias.xml", CheckGuias},
    {"1.00.00", "sem-movimento.xml", CheckSemMovimento},
    {"1.01.00", "guias.xml", CheckGuias},
    // The schema adds the beneficiary's CPF, a form of remuneration, regimeAtendimento,
    // saudeOcupacional and a procedure's unidadeMedida, which no getter reads.
    {"1.02.00", "guias.xml", CheckGuias},
    // As 1.02.00 with repeated forms of remuneration and a package item's unidadeMedida.
    {"1.04.01", "guias.xml", CheckGuias},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TFixtureCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const TFixtureCase& fixture, std::ostream* out) {
  *out << fixture.Versao << "/" << fixture.File;
}

class Monitoring1xxFixture : public testing::TestWithParam<TFixtureCase> {
 protected:
  // Parses the file anew at each call, so no test sees a tree that another has used.
  TBoundFile Bind() const { return BindFixture(GetParam().Versao, GetParam().File); }
};

TEST_P(Monitoring1xxFixture, ReadsTheExpectedValues) {
  GetParam().Check(Bind(), GetParam().Versao);
}

// Reading every value, strictly, and the summary leave the document as it was.
TEST_P(Monitoring1xxFixture, ReadingEveryValueLeavesTheDocumentUnchanged) {
  const TBoundFile file = Bind();
  // Both sides of the comparison come from the same writer, so the layout of the stored file plays
  // no part.
  const std::string before = file.Render();
  GetParam().Check(file, GetParam().Versao);
  // The result is dropped: only a possible effect on the tree matters here.
  file.Arquivo->Informations();
  EXPECT_EQ(file.Render(), before);
}

TEST_P(Monitoring1xxFixture, IsValidAgainstTheSchema) {
  const auto schema = vexa::xml::TXmlSchema::FromFile(SchemaFile(GetParam().Versao));
  // Validates the stored text, not the bound tree. Failures are not fatal, so one run lists all
  // the errors returned.
  for (const auto& error : schema->Validate(FixtureText(GetParam().Versao, GetParam().File))) {
    ADD_FAILURE() << error.Line << ":" << error.Column << " " << error.Reason;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Monitoring1xxFixture, testing::ValuesIn(kFixtures),
                         [](const auto& testInfo) {
                           // Test names may hold only letters, digits and underscores, and must be
                           // unique: "1.00.00" with "guias.xml" becomes "1_00_00_guias_xml".
                           std::string name =
                               std::string(testInfo.param.Versao) + "_" + testInfo.param.File;
                           for (char& c : name) {
                             // The cast matters: isalnum is undefined for a negative char.
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace

namespace {

// Elements are matched by local name: another prefix, or the default namespace, reads the same.
TEST(Monitoring1xxFixtureVariants, BindsTheSameWithAnotherPrefixOrNone) {
  const std::string text = FixtureText("1.00.00", "guias.xml");
  const std::string other = vexa::test::ReplacedAll(text, "ans:", "mon:");
  // The inner replacement strips the prefix from the elements and misses the declaration, where
  // "ans" is followed by "=". The outer one then makes that declaration the default namespace.
  const std::string none =
      vexa::test::ReplacedAll(vexa::test::ReplacedAll(text, "ans:", ""), "xmlns:ans=", "xmlns=");
  for (const std::string& variant : {other, none}) {
    // The start of the text in the trace shows which variant failed.
    SCOPED_TRACE(variant.substr(0, 120));
    CheckGuias(BindText(variant), "1.00.00");
  }
}

}  // namespace

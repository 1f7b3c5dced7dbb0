/*
 * Runs the same checks once per row of Versoes(). A row's text is adapted from a fixture, bound
 * into a TBoundFile and handed to CheckGuias, which calls CheckCabecalho first and then walks both
 * guides. Two fixtures serve all the rows, so most expected values depend only on whether the
 * version is 3.03.00 or later. The same texts are also validated against the XSD files and
 * rendered before and after reading. Quality files take a similar path from 3.03.00 on, with a
 * visitor that counts dispatches, and earlier versions must refuse them with an exception.
 */
#include <gtest/gtest.h>

#include <string>

#include "Monitoring3xTestSupport.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/model/ArquivoTissVisitor.h"
#include "tiss/model/TissExceptions.h"
#include "xml/XmlSchema.h"

// The monitoring fixtures of TISS 3.01.00 to 3.03.03, one per form of the guide (a version
// without its own reads the nearest one in its form), read through the model with the expected
// values, against their schemas, and left unchanged by every read; the quality-monitoring file.
using namespace monitoring_3x_test;

namespace {

// Each schema error becomes a non-fatal failure with its line, column and reason, so one run lists
// them all instead of stopping at the first.
void ExpectValid(const std::filesystem::path& xsd, const std::string& text) {
  const auto schema = vexa::xml::TXmlSchema::FromFile(xsd);
  for (const auto& error : schema->Validate(text)) {
    ADD_FAILURE() << error.Line << ":" << error.Column << " " << error.Reason;
  }
}

// The header and epilogue: each form's fixture has its own batch and hash.
void CheckCabecalho(const TBoundFile& file, const TVersao& versao) {
  // Has compares positions in TForma, so this is true for 3.03.00 and each later form. The split
  // follows the two fixture folders: 3.01.00 to 3.02.02 read the one of 3.02.00, the others the
  // one of 3.03.03.
  const bool v3_03 = versao.Has(TForma::V3_03_00);
  // The fixture's own version text was replaced by the row's when the text was made, so a row such
  // as 3.02.01 must report 3.02.01 although its file is that of 3.02.00.
  EXPECT_EQ(file.Arquivo->Versao(), versao.Versao);
  EXPECT_EQ(file.Arquivo->TipoArquivo(), vexa::tiss::taMonitoramento);
  EXPECT_EQ(file.Arquivo->TipoTransacao(), vexa::tiss::tmMonitoramento);
  const auto cabecalho = file.Monitoramento->Cabecalho();
  EXPECT_EQ(cabecalho->RegistroANS().Value(), "412345");
  EXPECT_EQ(cabecalho->Versao().Value(), versao.Versao);
  const auto transacao = cabecalho->IdentificacaoTransacao();
  EXPECT_EQ(transacao->TipoTransacao().Value(), "MONITORAMENTO");
  EXPECT_EQ(transacao->NumeroLote().Value(), v3_03 ? "201801001" : "201505001");
  EXPECT_EQ(transacao->CompetenciaLote().Value(), v3_03 ? "201801" : "201505");
  EXPECT_EQ(Text(transacao->DataRegistroTransacao().Value()), v3_03 ? "2018-02-09" : "2015-06-10");
  EXPECT_EQ(transacao->HoraRegistroTransacao().Value(), "14:05:30");
  const std::string hash =
      v3_03 ? "c3d2e1f0a9b8c7d6e5f4a3b2c1d0e9f8" : "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
  EXPECT_EQ(file.Monitoramento->Epilogo()->Hash().Value(), hash);
  // The root gives the hash without going through the epilogue, and both routes must agree.
  EXPECT_EQ(file.Arquivo->Hash().Value(), hash);
}

// The first guide holds every element its version has, a beneficiary without card and three
// diagnoses; the second only what the schema requires, with a card number.
void CheckGuias(const TBoundFile& file, const TVersao& versao) {
  // The ASSERT lines below need this function to return void, and they leave only this function: a
  // test that calls it goes on with its next statement.
  const bool v3_03 = versao.Has(TForma::V3_03_00);
  // The year of the fixture's dates.
  const auto day = [&](const std::string& v3_03Date, const std::string& v3_02Date) {
    // Picks one of two literals, the 3.03 one first. It serves guide numbers as well as dates,
    // since both carry the year: "PR-2018-0001" or "PR-2015-0001".
    return v3_03 ? v3_03Date : v3_02Date;
  };
  CheckCabecalho(file, versao);
  const auto operadora = file.Operadora();
  EXPECT_FALSE(operadora->SemMovimentoIncluso().HasNode());
  // Fatal, because the code below asks for guides 0 and 1 by index.
  ASSERT_EQ(operadora->GuiasMonitoramento()->Count(), 2);

  const auto guia = file.Guia(0);
  EXPECT_EQ(guia->TipoRegistro().Value(), "1");
  EXPECT_EQ(guia->VersaoTissPrestador().Value(), v3_03 ? "017" : "3.02.00");
  // One sending form or the other: the version's other getter never has a node.
  EXPECT_EQ(guia->IndicadorEnvioPapel().HasNode(), !v3_03);
  // Together with the check before it, this proves that exactly one of the two getters has a node
  // in each version.
  EXPECT_EQ(guia->FormaEnvio().HasNode(), v3_03);
  // The conditional calls only the getter that the version has, so the strict Value() is not asked
  // for an element that is absent. "1" and "N" are the two forms' own codes and are not compared
  // with each other.
  EXPECT_EQ(v3_03 ? guia->FormaEnvio().Value() : guia->IndicadorEnvioPapel().Value(),
            v3_03 ? "1" : "N");
  const auto contratado = guia->ContratadoExecutante();
  EXPECT_EQ(contratado->CNES().Value(), "2077485");
  EXPECT_EQ(contratado->IdentificadorExecutante().Value(), "1");
  EXPECT_EQ(contratado->CodigoCnpjCpf().Value(), "11222333000181");
  EXPECT_EQ(contratado->MunicipioExecutante().Value(), "355030");
  // Elements that only newer versions have are read with ValueOrDefault, which gives an empty text
  // for the older ones. The same check can then run for all versions.
  EXPECT_EQ(guia->RegistroAnsOperadoraIntermediaria().ValueOrDefault(), v3_03 ? "398765" : "");
  // Narrower than v3_03: the rows 3.03.00 to 3.03.02 have this element taken out of the 3.03.03
  // fixture, so only 3.03.03 itself reads "1".
  EXPECT_EQ(guia->TipoAtendimentoOperadoraIntermediaria().ValueOrDefault(),
            versao.Has(TForma::V3_03_03) ? "1" : "");

  const auto beneficiario = guia->Beneficiario();
  EXPECT_EQ(beneficiario->NumeroRegistroPlano().Value(), "471234567");
  const auto identificacao = beneficiario->IdentificacaoBeneficiario();
  EXPECT_FALSE(identificacao->NumeroCartaoNacionalSaude().HasNode());
  // The no-card data is its own group element.
  const auto semCartao = identificacao->DadosSemCartao();
  ASSERT_TRUE(semCartao->HasNode());
  // Compares the nodes themselves, so the group must be the direct child of the identification and
  // not a match found elsewhere in the guide.
  EXPECT_EQ(semCartao->Node()->Parent(), identificacao->Node());
  EXPECT_EQ(semCartao->Sexo().Value(), "3");
  // A leap day, which a date reader with a wrong February would reject or move.
  EXPECT_EQ(Text(semCartao->DataNascimento().Value()), "1984-02-29");
  EXPECT_EQ(semCartao->MunicipioResidencia().Value(), "330455");

  EXPECT_EQ(guia->TipoEventoAtencao().Value(), "3");
  EXPECT_EQ(guia->OrigemEventoAtencao().Value(), "1");
  EXPECT_EQ(guia->NumeroGuiaPrestador().Value(), day("PR-2018-0001", "PR-2015-0001"));
  EXPECT_EQ(guia->NumeroGuiaOperadora().Value(), day("OP-2018-0001", "OP-2015-0001"));
  // Twenty zeros stay twenty characters because the value is text; read as a number they would
  // shrink to a single 0.
  EXPECT_EQ(guia->IdentificacaoReembolso().Value(), "00000000000000000000");
  EXPECT_EQ(guia->IdentificacaoValorPreestabelecido().ValueOrDefault(), v3_03 ? "VP-2018-01" : "");
  EXPECT_EQ(guia->GuiaSolicitacaoInternacao().Value(), day("SI-2018-0001", "SI-2015-0001"));
  EXPECT_EQ(Text(guia->DataSolicitacao().Value()), day("2017-12-27", "2015-04-27"));
  EXPECT_EQ(guia->NumeroGuiaSpSadtPrincipal().ValueOrDefault(), v3_03 ? "SP-2018-0001" : "");
  EXPECT_EQ(Text(guia->DataAutorizacao().Value()), day("2017-12-28", "2015-04-28"));
  EXPECT_EQ(Text(guia->DataRealizacao().Value()), day("2018-01-03", "2015-05-03"));
  EXPECT_EQ(Text(guia->DataInicialFaturamento().Value()), day("2018-01-03", "2015-05-03"));
  EXPECT_EQ(Text(guia->DataFimPeriodo().Value()), day("2018-01-08", "2015-05-08"));
  EXPECT_EQ(Text(guia->DataProtocoloCobranca().Value()), day("2018-01-10", "2015-05-10"));
  EXPECT_EQ(Text(guia->DataPagamento().Value()), day("2018-01-31", "2015-05-31"));
  EXPECT_EQ(Text(guia->DataProcessamentoGuia().Value()), day("2018-01-25", "2015-05-25"));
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
  EXPECT_EQ(diagnosticos->GetItem(0)->DiagnosticoCid().Value(), "J18");
  EXPECT_EQ(diagnosticos->GetItem(1)->DiagnosticoCid().Value(), "I10");
  EXPECT_EQ(diagnosticos->GetItem(2)->DiagnosticoCid().Value(), "E119");
  // Codes are text too, so the leading zero stays, while the day counts below are compared as
  // integers.
  EXPECT_EQ(guia->TipoAtendimento().Value(), "07");
  EXPECT_EQ(guia->TipoFaturamento().Value(), "4");
  EXPECT_EQ(guia->DiariasAcompanhante().Value(), 2);
  EXPECT_EQ(guia->DiariasUti().Value(), 1);
  EXPECT_EQ(guia->MotivoSaida().Value(), "12");

  const auto valores = guia->ValoresGuia();
  // Apart from two zeros, the amounts of this group all differ, so a getter bound to a
  // neighbouring element fails here. The informed 2310.40 less the disallowed 60.40 gives the
  // processed 2250.
  EXPECT_DOUBLE_EQ(valores->ValorTotalInformado().Value(), 2310.40);
  EXPECT_DOUBLE_EQ(valores->ValorProcessado().Value(), 2250);
  EXPECT_DOUBLE_EQ(valores->ValorTotalPagoProcedimentos().Value(), 1300);
  EXPECT_DOUBLE_EQ(valores->ValorTotalDiarias().Value(), 450);
  EXPECT_DOUBLE_EQ(valores->ValorTotalTaxas().Value(), 60);
  EXPECT_DOUBLE_EQ(valores->ValorTotalMateriais().Value(), 90);
  EXPECT_DOUBLE_EQ(valores->ValorTotalOPME().Value(), 0);
  EXPECT_DOUBLE_EQ(valores->ValorTotalMedicamentos().Value(), 110);
  EXPECT_DOUBLE_EQ(valores->ValorGlosaGuia().Value(), 60.40);
  EXPECT_DOUBLE_EQ(valores->ValorPagoGuia().Value(), 2190);
  EXPECT_DOUBLE_EQ(valores->ValorPagoFornecedores().Value(), 120);
  EXPECT_DOUBLE_EQ(valores->ValorTotalTabelaPropria().Value(), 0);
  EXPECT_DOUBLE_EQ(valores->ValorTotalCoParticipacao().ValueOrDefault(), v3_03 ? 35.25 : 0);
  // The default 0 in the line before cannot tell an absent element from one that holds 0. HasNode
  // settles it.
  EXPECT_EQ(valores->ValorTotalCoParticipacao().HasNode(), v3_03);

  // The items of this list are values themselves, read with Value() directly, whereas the
  // diagnoses and procedures are lists of groups with getters of their own.
  const auto nascidos = guia->DeclaracaoNascido();
  ASSERT_EQ(nascidos->Count(), 2);
  EXPECT_EQ(nascidos->GetItem(0).Value(), "23456789012");
  EXPECT_EQ(nascidos->GetItem(1).Value(), "23456789013");
  const auto obitos = guia->DeclaracaoObito();
  ASSERT_EQ(obitos->Count(), 1);
  EXPECT_EQ(obitos->GetItem(0).Value(), "87654321012");

  const auto procedimentos = guia->Procedimentos();
  ASSERT_EQ(procedimentos->Count(), 2);
  // The two procedures cover both sides of each choice: this one has a procedure code and a tooth,
  // the next a procedure group and a region. The getter of the side not taken must have no node.
  const auto dente = procedimentos->GetItem(0);
  EXPECT_EQ(dente->Identificacao()->CodigoTabela().Value(), "22");
  EXPECT_EQ(dente->Identificacao()->Procedimento()->CodigoProcedimento().Value(), "81000065");
  EXPECT_FALSE(dente->Identificacao()->Procedimento()->GrupoProcedimento().HasNode());
  EXPECT_EQ(dente->DenteRegiao()->CodigoDente().Value(), "11");
  EXPECT_FALSE(dente->DenteRegiao()->CodigoRegiao().HasNode());
  EXPECT_EQ(dente->DenteFace().Value(), "OV");
  EXPECT_DOUBLE_EQ(dente->QuantidadeInformada().Value(), 1);
  EXPECT_DOUBLE_EQ(dente->ValorInformado().Value(), 700.40);
  EXPECT_DOUBLE_EQ(dente->QuantidadePaga().Value(), 1);
  EXPECT_DOUBLE_EQ(dente->ValorPagoProc().Value(), 650);
  EXPECT_DOUBLE_EQ(dente->ValorPagoFornecedor().Value(), 120);
  EXPECT_EQ(dente->CNPJFornecedor().Value(), "11444777000161");
  EXPECT_DOUBLE_EQ(dente->ValorCoParticipacao().ValueOrDefault(), v3_03 ? 35.25 : 0);
  // A procedure without package detail gives an empty list and not a null one, so Count() can be
  // called in every version.
  EXPECT_EQ(dente->DetalhePacote()->Count(), 0);

  const auto pacote = procedimentos->GetItem(1);
  EXPECT_EQ(pacote->Identificacao()->CodigoTabela().Value(), "90");
  EXPECT_EQ(pacote->Identificacao()->Procedimento()->GrupoProcedimento().Value(), "045");
  EXPECT_EQ(pacote->DenteRegiao()->CodigoRegiao().Value(), "AS");
  EXPECT_FALSE(pacote->DenteFace().HasNode());
  // The informed quantity has a fraction and the paid one does not: 2.5 against 2. A reader that
  // cut decimals off would make them equal and fail here.
  EXPECT_DOUBLE_EQ(pacote->QuantidadeInformada().Value(), 2.5);
  EXPECT_DOUBLE_EQ(pacote->ValorInformado().Value(), 650);
  EXPECT_DOUBLE_EQ(pacote->QuantidadePaga().Value(), 2);
  EXPECT_FALSE(pacote->CNPJFornecedor().HasNode());
  const auto detalhes = pacote->DetalhePacote();
  // Only 3.01.00 comes before V3_02. Its text had each detalhePacote element removed, so the same
  // getter must find nothing there and two items in all other versions.
  if (!versao.Has(TForma::V3_02)) {
    EXPECT_EQ(detalhes->Count(), 0);
  } else {
    ASSERT_EQ(detalhes->Count(), 2);
    EXPECT_EQ(detalhes->GetItem(0)->CodigoTabela().Value(), "00");
    EXPECT_EQ(detalhes->GetItem(0)->CodigoProcedimento().Value(), "60000775");
    EXPECT_DOUBLE_EQ(detalhes->GetItem(0)->Quantidade().Value(), 3);
    EXPECT_EQ(detalhes->GetItem(1)->CodigoTabela().Value(), "19");
    EXPECT_DOUBLE_EQ(detalhes->GetItem(1)->Quantidade().Value(), 0.5);
  }

  // The second guide: what it lacks reads as absent, groups included.
  const auto minima = file.Guia(1);
  EXPECT_EQ(minima->TipoRegistro().Value(), "2");
  EXPECT_FALSE(minima->VersaoTissPrestador().HasNode());
  // The other code of each form, so that both guides together show that the value is read from its
  // own guide.
  EXPECT_EQ(v3_03 ? minima->FormaEnvio().Value() : minima->IndicadorEnvioPapel().Value(),
            v3_03 ? "2" : "S");
  EXPECT_EQ(minima->ContratadoExecutante()->CodigoCnpjCpf().Value(), "52998224725");
  const auto comCartao = minima->Beneficiario()->IdentificacaoBeneficiario();
  EXPECT_EQ(comCartao->NumeroCartaoNacionalSaude().Value(), "898001160250012");
  EXPECT_FALSE(comCartao->DadosSemCartao()->HasNode());
  // The getter of an absent group still returns an object, and the getters on that object report
  // absence in turn. A caller can chain them without testing the group first.
  EXPECT_FALSE(comCartao->DadosSemCartao()->Sexo().HasNode());
  EXPECT_EQ(comCartao->DadosSemCartao()->Sexo().ValueOrDefault(), "");
  EXPECT_FALSE(minima->RegistroAnsOperadoraIntermediaria().HasNode());
  EXPECT_FALSE(minima->DataPagamento().HasNode());
  // The default of an absent date is the zero date, which prints like this. It is no real day, so
  // a caller has to check HasNode before using it.
  EXPECT_EQ(Text(minima->DataPagamento().ValueOrDefault()), "0000-00-00");
  EXPECT_EQ(minima->DiariasUti().ValueOrDefault(), 0);
  // Absent repeated elements read as empty lists, the same as a procedure without package detail.
  EXPECT_EQ(minima->DiagnosticosCid10()->Count(), 0);
  EXPECT_EQ(minima->DeclaracaoNascido()->Count(), 0);
  EXPECT_DOUBLE_EQ(minima->ValoresGuia()->ValorTotalInformado().Value(), 150);
  ASSERT_EQ(minima->Procedimentos()->Count(), 1);
  const auto consulta = minima->Procedimentos()->GetItem(0);
  // The absent group is one level deeper here, inside a list item, and behaves like the
  // beneficiary's above.
  EXPECT_FALSE(consulta->DenteRegiao()->HasNode());
  EXPECT_EQ(consulta->DenteRegiao()->CodigoDente().ValueOrDefault(), "");
  EXPECT_EQ(consulta->Identificacao()->Procedimento()->CodigoProcedimento().Value(), "10101012");
}

// Holds no state. GetParam() gives the row of the version under test.
class Monitoring3xFixture : public testing::TestWithParam<TVersao> {};

TEST_P(Monitoring3xFixture, ReadsTheExpectedValues) {
  CheckGuias(BindMonitoramento(GetParam()), GetParam());
}

// Reading every value, strictly, and the summary leave the document as it was.
TEST_P(Monitoring3xFixture, ReadingEveryValueLeavesTheDocumentUnchanged) {
  const TBoundFile file = BindMonitoramento(GetParam());
  // Must be taken before the first getter runs. A getter that added a missing element while
  // looking for it would then show up in the second rendering.
  const std::string before = file.Render();
  CheckGuias(file, GetParam());
  // The result is dropped on purpose: the call is here for what building the summary might do to
  // the document.
  file.Arquivo->Informations();
  EXPECT_EQ(file.Render(), before);
}

TEST_P(Monitoring3xFixture, IsValidAgainstTheSchemaOfItsVersion) {
  // Skips 3.01.00, which has no schema, and 3.03.00, whose schema does not compile. GTEST_SKIP
  // returns from the test, so no schema file is opened for them.
  if (!GetParam().SchemaCompiles) {
    GTEST_SKIP() << "no compiling monitoring schema of " << GetParam().Versao;
  }
  // Validates the adapted text, not the file on disk. This also checks the edits that turn the
  // 3.03.03 fixture into the one of 3.03.01.
  ExpectValid(GetParam().SchemaPath(), MonitoramentoText(GetParam()));
}

// The label turns 3.02.01 into v3_02_01, because gtest accepts only letters, digits and
// underscores in the name of an instance.
INSTANTIATE_TEST_SUITE_P(Versions, Monitoring3xFixture, testing::ValuesIn(Versoes()), VersaoLabel);

// ---- quality monitoring ----

// Counts the overloads a root calls.
class TRootVisitor : public IArquivoTissVisitor {
 public:
  // All overloads but the quality one add to Other, so a dispatch to the wrong type is seen as a
  // count and not lost.
  void Visit(const IMensagemTissPtr&) override { Other++; }
  void Visit(const ILoteGuiasPtr&) override { Other++; }
  void Visit(const IGuiaConsultaPtr&) override { Other++; }
  void Visit(const IGuiaSpSadtPtr&) override { Other++; }
  void Visit(const IGuiaResumoInternacaoPtr&) override { Other++; }
  void Visit(const IGuiaHonorariosPtr&) override { Other++; }
  void Visit(const IGuiaOdontoPtr&) override { Other++; }
  void Visit(const IMonitoramentoPtr&) override { Other++; }
  void Visit(const IMonitoramentoQualidadePtr& qualidade) override {
    // A null pointer is not counted, so a count of 1 also proves that a real object arrived.
    if (qualidade) Qualidade++;
  }
  void Visit(const IGuiaMonitoramentoPtr&) override { Other++; }

  int Qualidade = 0;
  int Other = 0;
};

// A suite of its own, because its list of versions is shorter: only those from 3.03.00 on.
class Monitoring3xQualidade : public testing::TestWithParam<TVersao> {};

// Only the epilogue is bound; the header is read by the header readers, and reading leaves
// the document as it was.
TEST_P(Monitoring3xQualidade, BindsTheQualityRoot) {
  const auto xml = vexa::xml::TXml::Create(QualidadeText(GetParam()));
  // Rendered before the factory runs, so the comparison at the end covers the binding as well as
  // the reads.
  const std::string before = vexa::xml::TXmlMappingWriter().Write(xml->DocumentNode(), false);
  const IArquivoTissPtr arquivo = ArquivoTissFactory().GetNewArquivoTiss(xml);
  const auto qualidade = std::dynamic_pointer_cast<IMonitoramentoQualidade>(arquivo);
  // Fatal, since qualidade is dereferenced below. The next check makes sure that the root is not a
  // plain monitoring file at the same time.
  ASSERT_TRUE(qualidade);
  EXPECT_FALSE(std::dynamic_pointer_cast<IMonitoramento>(arquivo));
  EXPECT_EQ(arquivo->Versao(), GetParam().Versao);
  EXPECT_EQ(arquivo->TipoArquivo(), vexa::tiss::taMonitoramentoQualidade);
  EXPECT_EQ(arquivo->TipoTransacao(), vexa::tiss::tmMonitoramentoQualidade);
  EXPECT_EQ(qualidade->Epilogo()->Hash().Value(), "5a4b3c2d1e0f5a4b3c2d1e0f5a4b3c2d");
  EXPECT_EQ(arquivo->Hash().Value(), "5a4b3c2d1e0f5a4b3c2d1e0f5a4b3c2d");
  // Two calls must give the same epilogue object, not a new one each time.
  EXPECT_EQ(qualidade->Epilogo(), qualidade->Epilogo());
  TRootVisitor visitor;
  arquivo->Accept(visitor);
  EXPECT_EQ(visitor.Qualidade, 1);
  // Accept must call exactly one overload, once.
  EXPECT_EQ(visitor.Other, 0);
  arquivo->Informations();
  EXPECT_EQ(vexa::xml::TXmlMappingWriter().Write(xml->DocumentNode(), false), before);
}

TEST_P(Monitoring3xQualidade, IsValidAgainstTheSchemaOfItsVersion) {
  // Skips 3.03.00, which binds quality files but has no schema for them.
  if (!GetParam().HasQualidadeSchema) {
    GTEST_SKIP() << "no quality-monitoring schema of " << GetParam().Versao;
  }
  // The kind becomes part of the file name: for 3.03.01 it is
  // tissMonitoramentoQualidadeV3_03_01.xsd.
  ExpectValid(GetParam().SchemaPath("MonitoramentoQualidade"), QualidadeText(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Versions, Monitoring3xQualidade, testing::ValuesIn(VersoesWithQualidade()),
                         VersaoLabel);

// Before 3.03.00 a quality file is refused, naming the version.
TEST(Monitoring3xQualidadeRefusal, AQualityFileBefore3_03_00IsNotImplemented) {
  for (const TVersao& versao : Versoes()) {
    // Leaves 3.01.00 and 3.02.00 to 3.02.02. The trace names the version in a failure, as this
    // test has no parameter to do so.
    if (versao.HasQualidade()) continue;
    SCOPED_TRACE(versao.Versao);
    // The 3.03.03 quality file with the older version put in, so the kind of file is recognisable
    // and only the version rules it out.
    const auto xml = vexa::xml::TXml::Create(QualidadeText(versao));
    try {
      ArquivoTissFactory().GetNewArquivoTiss(xml);
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // ends the test as a failure.
      ADD_FAILURE() << "bound";
    } catch (const vexa::tiss::ETissMessageNotImplemented& error) {
      EXPECT_EQ(error.what(),
                "Tipo de arquivo TISS não implementado na versão " + versao.Versao + " do TISS.");
    }
  }
}

}  // namespace

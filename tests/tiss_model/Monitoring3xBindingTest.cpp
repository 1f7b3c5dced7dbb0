#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Monitoring3xTestSupport.h"
#include "tiss/model/ArquivoTissVisitor.h"
#include "xml/XmlExceptions.h"

// How the monitoring files of TISS 3.01.00 to 3.03.03 bind, version by version: the body's
// levels and choices, the elements a version lacks, the diagnoses, and where writes put new
// elements.
using namespace monitoring_3x_test;

namespace {

// Counts the overloads a root or guide calls.
class TCountingVisitor : public IArquivoTissVisitor {
 public:
  void Visit(const IMensagemTissPtr&) override { Other++; }
  void Visit(const ILoteGuiasPtr&) override { Other++; }
  void Visit(const IGuiaConsultaPtr&) override { Other++; }
  void Visit(const IGuiaSpSadtPtr&) override { Other++; }
  void Visit(const IGuiaResumoInternacaoPtr&) override { Other++; }
  void Visit(const IGuiaHonorariosPtr&) override { Other++; }
  void Visit(const IGuiaOdontoPtr&) override { Other++; }
  void Visit(const IMonitoramentoPtr& monitoramento) override {
    if (monitoramento) Monitoramento++;
  }
  void Visit(const IMonitoramentoQualidadePtr&) override { Other++; }
  void Visit(const IGuiaMonitoramentoPtr& guia) override {
    if (guia) Guia++;
  }

  int Monitoramento = 0;
  int Guia = 0;
  int Other = 0;
};

// The version's file with the body of operadoraParaANS replaced by body.
std::string WithBody(const TVersao& versao, const std::string& body) {
  const std::string text = MonitoramentoText(versao);
  const std::string operadora = ElementText(text, "operadoraParaANS");
  return Replaced(text, operadora, "<ans:operadoraParaANS>" + body + "</ans:operadoraParaANS>");
}

class Monitoring3xBinding : public testing::TestWithParam<TVersao> {};

// ---- the file and its body ----

TEST_P(Monitoring3xBinding, AcceptVisitsOnlyTheObjectItself) {
  const TBoundFile file = BindMonitoramento(GetParam());
  TCountingVisitor visitor;
  file.Arquivo->Accept(visitor);
  EXPECT_EQ(visitor.Monitoramento, 1);
  file.Guia(1)->Accept(visitor);
  EXPECT_EQ(visitor.Guia, 1);
  EXPECT_EQ(visitor.Other, 0);
}

// operadoraParaANS is reached through the file's Mensagem level, which the model does not show.
TEST_P(Monitoring3xBinding, OperadoraParaAnsIsReachedThroughMensagem) {
  const TBoundFile file = BindMonitoramento(GetParam());
  const auto operadora = file.Operadora();
  ASSERT_TRUE(operadora->HasNode());
  EXPECT_EQ(operadora->Node()->Parent()->LocalName(), "Mensagem");
  EXPECT_EQ(file.Monitoramento->OperadoraParaAns(), operadora);
  EXPECT_EQ(operadora->GuiasMonitoramento(), operadora->GuiasMonitoramento());
}

// The body holds either the no-movement mark or guides; the binding reads whichever is there.
// The records of direct supply, other remuneration and pre-established value (from 3.03.00)
// are not guides.
TEST_P(Monitoring3xBinding, SemMovimentoOrGuides) {
  const std::string semMovimento = "<ans:semMovimentoInclusao>5016</ans:semMovimentoInclusao>";
  const std::string guia = ElementText(MonitoramentoText(GetParam()), "guiaMonitoramento");
  const auto record = [](const std::string& name) {
    return "<ans:" + name + "><ans:tipoRegistro>1</ans:tipoRegistro></ans:" + name + ">";
  };
  const struct {
    const char* Name;
    std::string Body;
    bool SemMovimento;
    int Guias;
    const char* QtdGuias;
  } cases[] = {
      {"no movement", semMovimento, true, 0, "Sem Movimento"},
      {"one guide", guia, false, 1, "1"},
      {"other records only",
       record("fornecimentoDiretoMonitoramento") + record("outraRemuneracaoMonitoramento") +
           record("valorPreestabelecidoMonitoramento"),
       false, 0, "0"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Name);
    const TBoundFile file = BindText(WithBody(GetParam(), test.Body));
    const std::string before = file.Render();
    EXPECT_EQ(file.Operadora()->SemMovimentoIncluso().HasNode(), test.SemMovimento);
    EXPECT_EQ(file.Operadora()->SemMovimentoIncluso().ValueOrDefault(),
              test.SemMovimento ? "5016" : "");
    EXPECT_EQ(file.Operadora()->GuiasMonitoramento()->Count(), test.Guias);
    const auto groups = file.Arquivo->Informations();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1]->Values().back()->Value(), test.QtdGuias);
    EXPECT_EQ(file.Render(), before);
  }
}

// A Mensagem of ANS to the operator has no operadoraParaANS: nothing of the body is found, and
// reading creates nothing.
TEST_P(Monitoring3xBinding, AMensagemFromAnsHasNoOperadoraParaAns) {
  const std::string text = MonitoramentoText(GetParam());
  const TBoundFile file = BindText(Replaced(
      text, ElementText(text, "operadoraParaANS"),
      "<ans:ansParaOperadora><ans:arquivoRejeitado><ans:nomeArquivo>x.xml</ans:nomeArquivo>"
      "<ans:codigoRejeicao>5001</ans:codigoRejeicao></ans:arquivoRejeitado>"
      "</ans:ansParaOperadora>"));
  const std::string before = file.Render();
  EXPECT_FALSE(file.Operadora()->HasNode());
  EXPECT_FALSE(file.Operadora()->SemMovimentoIncluso().HasNode());
  EXPECT_EQ(file.Operadora()->GuiasMonitoramento()->Count(), 0);
  EXPECT_EQ(file.Render(), before);
}

// A header taken out of the tree after binding (a file is detected by its header): nothing
// below it is found, level by level, and reading creates nothing.
TEST_P(Monitoring3xBinding, AnAbsentHeaderReadsAsAbsentAtEveryLevel) {
  const TBoundFile file = BindMonitoramento(GetParam());
  const auto root = file.Xml->DocumentNode()->DocumentElement();
  ASSERT_TRUE(root->RemoveChild(root->Childs().front().get()));
  ASSERT_EQ(ChildNames(root), "Mensagem,epilogo");
  const std::string before = file.Render();
  const auto cabecalho = file.Monitoramento->Cabecalho();
  EXPECT_FALSE(cabecalho->HasNode());
  EXPECT_FALSE(cabecalho->IdentificacaoTransacao()->HasNode());
  EXPECT_FALSE(cabecalho->IdentificacaoTransacao()->CompetenciaLote().HasNode());
  EXPECT_EQ(cabecalho->IdentificacaoTransacao()->CompetenciaLote().ValueOrDefault(), "");
  EXPECT_THROW(cabecalho->RegistroANS().Value(), vexa::xml::EAbsentElement);
  EXPECT_EQ(file.Render(), before);
}

// ---- elements a version lacks ----

// A value of any type, seen through what an element the version lacks must refuse.
struct TSlot {
  std::function<bool()> HasNode;
  std::function<void()> StrictRead;
  std::function<void()> Write;
};

template <class T>
TSlot SlotOf(const vexa::xml::Node<T>& node) {
  return {[node] { return node.HasNode(); }, [node] { node.Value(); },
          [node] { node.SetValue(T{}); }};
}

struct TLacked {
  const char* Label;
  // The element as a file of the versions that have it writes it, and where it goes in the first
  // guide of a file that lacks it.
  std::string Element;
  std::string After;
  std::function<TSlot(const TBoundFile&)> Slot;
  // The getter, which names the value of a version without the element.
  const char* Getter;
  std::function<bool(const TVersao&)> Reads;
};

bool From3_03_00(const TVersao& versao) {
  return versao.Has(TForma::V3_03_00);
}

const TLacked kLacked[] = {
    {"indicadorEnvioPapel", "<ans:indicadorEnvioPapel>N</ans:indicadorEnvioPapel>",
     "</ans:versaoTISSPrestador>",
     [](const TBoundFile& f) { return SlotOf(f.Guia(0)->IndicadorEnvioPapel()); },
     "IndicadorEnvioPapel", [](const TVersao& versao) { return !From3_03_00(versao); }},
    {"formaEnvio", "<ans:formaEnvio>1</ans:formaEnvio>", "</ans:versaoTISSPrestador>",
     [](const TBoundFile& f) { return SlotOf(f.Guia(0)->FormaEnvio()); }, "FormaEnvio",
     From3_03_00},
    {"registroANSOperadoraIntermediaria",
     "<ans:registroANSOperadoraIntermediaria>398765</ans:registroANSOperadoraIntermediaria>",
     "</ans:dadosContratadoExecutante>",
     [](const TBoundFile& f) { return SlotOf(f.Guia(0)->RegistroAnsOperadoraIntermediaria()); },
     "RegistroAnsOperadoraIntermediaria", From3_03_00},
    {"tipoAtendimentoOperadoraIntermediaria",
     "<ans:tipoAtendimentoOperadoraIntermediaria>1</ans:tipoAtendimentoOperadoraIntermediaria>",
     "</ans:dadosContratadoExecutante>",
     [](const TBoundFile& f) { return SlotOf(f.Guia(0)->TipoAtendimentoOperadoraIntermediaria()); },
     "TipoAtendimentoOperadoraIntermediaria",
     [](const TVersao& versao) { return versao.Has(TForma::V3_03_03); }},
    {"identificacaoValorPreestabelecido",
     "<ans:identificacaoValorPreestabelecido>VP-01</ans:identificacaoValorPreestabelecido>",
     "</ans:identificacaoReembolso>",
     [](const TBoundFile& f) { return SlotOf(f.Guia(0)->IdentificacaoValorPreestabelecido()); },
     "IdentificacaoValorPreestabelecido", From3_03_00},
    {"numeroGuiaSPSADTPrincipal",
     "<ans:numeroGuiaSPSADTPrincipal>SP-01</ans:numeroGuiaSPSADTPrincipal>",
     "</ans:dataSolicitacao>",
     [](const TBoundFile& f) { return SlotOf(f.Guia(0)->NumeroGuiaSpSadtPrincipal()); },
     "NumeroGuiaSpSadtPrincipal", From3_03_00},
    {"valorTotalCoParticipacao",
     "<ans:valorTotalCoParticipacao>1.00</ans:valorTotalCoParticipacao>",
     "</ans:valorTotalTabelaPropria>",
     [](const TBoundFile& f) {
       return SlotOf(f.Guia(0)->ValoresGuia()->ValorTotalCoParticipacao());
     },
     "ValorTotalCoParticipacao", From3_03_00},
    {"valorCoParticipacao", "<ans:valorCoParticipacao>1.00</ans:valorCoParticipacao>",
     "</ans:CNPJFornecedor>",
     [](const TBoundFile& f) {
       return SlotOf(f.Guia(0)->Procedimentos()->GetItem(0)->ValorCoParticipacao());
     },
     "ValorCoParticipacao", From3_03_00},
};

// An element that a version's schema lacks is not read even when a file has it, and is never
// written: the strict read and the write name the getter.
TEST_P(Monitoring3xBinding, AnElementTheVersionLacksIsNotReadEvenWhenPresent) {
  for (const TLacked& lacked : kLacked) {
    SCOPED_TRACE(lacked.Label);
    std::string text = MonitoramentoText(GetParam());
    if (text.find("<ans:" + std::string(lacked.Label) + ">") == std::string::npos) {
      text = Replaced(text, lacked.After, lacked.After + lacked.Element);
    }
    const TBoundFile file = BindText(text);
    const TSlot slot = lacked.Slot(file);
    const bool reads = lacked.Reads(GetParam());
    EXPECT_EQ(slot.HasNode(), reads);
    if (reads) continue;
    const std::string before = file.Render();
    const std::string message = "Binding \"" + std::string(lacked.Getter) + "\" not exists.";
    try {
      slot.StrictRead();
      ADD_FAILURE() << "read";
    } catch (const vexa::xml::EInexistentBinding& error) {
      EXPECT_EQ(error.what(), message);
    }
    EXPECT_THROW(slot.Write(), vexa::xml::EInexistentBinding);
    EXPECT_EQ(file.Render(), before);
  }
}

// 3.01.00 has no package detail: the list stays empty and adding to it adds nothing.
TEST_P(Monitoring3xBinding, PackageDetailOnlyFrom3_02_00) {
  std::string text = MonitoramentoText(GetParam());
  const std::string detalhe =
      "<ans:detalhePacote><ans:codigoTabela>00</ans:codigoTabela><ans:codigoProcedimento>"
      "60000775</ans:codigoProcedimento><ans:quantidade>1</ans:quantidade></ans:detalhePacote>";
  if (!GetParam().Has(TForma::V3_02)) {
    text = Replaced(text, "</ans:CNPJFornecedor>", "</ans:CNPJFornecedor>" + detalhe);
  }
  const TBoundFile file = BindText(text);
  const auto detalhes = file.Guia(0)->Procedimentos()->GetItem(0)->DetalhePacote();
  if (GetParam().Has(TForma::V3_02)) {
    EXPECT_EQ(detalhes->Count(), 0);
    EXPECT_EQ(file.Guia(0)->Procedimentos()->GetItem(1)->DetalhePacote()->Count(), 2);
    return;
  }
  const std::string before = file.Render();
  EXPECT_EQ(detalhes->Count(), 0);
  EXPECT_EQ(detalhes->Add(), nullptr);
  EXPECT_EQ(file.Render(), before);
}

// ---- diagnoses ----

std::string DiagnosticoElement(const TVersao& versao) {
  return versao.Has(TForma::V3_03_00) ? "diagnosticoCID" : "diagnoticoCID";
}

// The code is read under the version's own spelling only.
TEST_P(Monitoring3xBinding, TheDiagnosisCodeIsReadUnderTheVersionsSpelling) {
  const std::string own = DiagnosticoElement(GetParam());
  const std::string other = own == "diagnosticoCID" ? "diagnoticoCID" : "diagnosticoCID";
  const std::string text = MonitoramentoText(GetParam());
  const TBoundFile file = BindText(ReplacedAll(text, "ans:" + own + ">", "ans:" + other + ">"));
  EXPECT_EQ(file.Guia(0)->DiagnosticosCid10()->Count(), 0);
}

// The schema allows one diagnoses element with up to four codes; a second element (not
// valid) adds its codes after the first's.
TEST_P(Monitoring3xBinding, DiagnosesAreOneItemPerCode) {
  const std::string code = DiagnosticoElement(GetParam());
  const TBoundFile file =
      BindText(Replaced(MonitoramentoText(GetParam()), "</ans:diagnosticosCID10>",
                        "</ans:diagnosticosCID10><ans:diagnosticosCID10><ans:" + code +
                            ">K35</ans:" + code + "></ans:diagnosticosCID10>"));
  const auto diagnosticos = file.Guia(0)->DiagnosticosCid10();
  ASSERT_EQ(diagnosticos->Count(), 3);
  EXPECT_EQ(diagnosticos->GetItem(2)->DiagnosticoCid().Value(), "E119");
}

TEST_P(Monitoring3xBinding, AddingADiagnosisCreatesTheDiagnosesElementInItsPlace) {
  const TBoundFile file = BindMonitoramento(GetParam());
  const auto guia = file.Guia(1);
  const auto diagnosticos = guia->DiagnosticosCid10();
  ASSERT_EQ(diagnosticos->Count(), 0);
  diagnosticos->Add()->DiagnosticoCid().SetValue("J18");
  const std::string names = ChildNames(guia->Node());
  EXPECT_NE(names.find("dataProcessamentoGuia,diagnosticosCID10,valoresGuia"), std::string::npos)
      << names;
  EXPECT_EQ(ChildNames(diagnosticos->GetItem(0)->Node()->Parent()), DiagnosticoElement(GetParam()));
  EXPECT_EQ(
      BindText(file.Render()).Guia(1)->DiagnosticosCid10()->GetItem(0)->DiagnosticoCid().Value(),
      "J18");
}

// ---- where writes go ----

// 3.01.00 puts a procedure's value before its quantity; the later versions after it.
TEST_P(Monitoring3xBinding, AWrittenQuantityGoesToItsVersionsPlace) {
  const TBoundFile file = BindText(Without(MonitoramentoText(GetParam()), "quantidadeInformada"));
  const auto procedimento = file.Guia(1)->Procedimentos()->GetItem(0);
  ASSERT_FALSE(procedimento->QuantidadeInformada().HasNode());
  procedimento->QuantidadeInformada().SetValue(1);
  const std::string names = ChildNames(procedimento->Node());
  EXPECT_NE(names.find(GetParam().Has(TForma::V3_02) ? "quantidadeInformada,valorInformado"
                                                     : "valorInformado,quantidadeInformada"),
            std::string::npos)
      << names;
}

// 3.03.00 puts the main SP/SADT guide before the request date, the later versions after it.
TEST_P(Monitoring3xBinding, AWrittenMainSpSadtGuideGoesToItsVersionsPlace) {
  if (!GetParam().Has(TForma::V3_03_00)) GTEST_SKIP() << "not in " << GetParam().Versao;
  const TBoundFile file =
      BindText(Without(MonitoramentoText(GetParam()), "numeroGuiaSPSADTPrincipal"));
  const auto guia = file.Guia(0);
  guia->NumeroGuiaSpSadtPrincipal().SetValue("SP-02");
  const std::string names = ChildNames(guia->Node());
  EXPECT_NE(names.find(GetParam().Forma == TForma::V3_03_00
                           ? "guiaSolicitacaoInternacao,numeroGuiaSPSADTPrincipal,dataSolicitacao"
                           : "dataSolicitacao,numeroGuiaSPSADTPrincipal,dataAutorizacao"),
            std::string::npos)
      << names;
}

// The no-card data is a group of its own: writing a value into a card holder's identification
// creates dadosSemCartao after the card number.
TEST_P(Monitoring3xBinding, WritingNoCardDataCreatesItsGroup) {
  const TBoundFile file = BindMonitoramento(GetParam());
  const auto identificacao = file.Guia(1)->Beneficiario()->IdentificacaoBeneficiario();
  const auto semCartao = identificacao->DadosSemCartao();
  EXPECT_EQ(identificacao->DadosSemCartao(), semCartao);
  ASSERT_FALSE(semCartao->HasNode());
  semCartao->Sexo().SetValue("1");
  EXPECT_TRUE(semCartao->HasNode());
  EXPECT_EQ(ChildNames(identificacao->Node()), "numeroCartaoNacionalSaude,dadosSemCartao");
  EXPECT_EQ(ChildNames(semCartao->Node()), "sexo");
}

INSTANTIATE_TEST_SUITE_P(Versions, Monitoring3xBinding, testing::ValuesIn(Versoes()), VersaoLabel);

}  // namespace

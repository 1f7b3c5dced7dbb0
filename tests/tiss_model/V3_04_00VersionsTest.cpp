/*
 * Checks how the versions are registered and how a message file of each behaves. One plain test
 * walks the factory's list of version classes, while the parameterised tests run once for each
 * entry of kVersions. Those feed the factory small generated monitoring files, or bind the
 * version's own fixture, altered in the header test, and look at the resulting message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "V3_04_00TestSupport.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/model/ArquivoTissVisitor.h"
#include "tiss/model/TissExceptions.h"

// The version classes of 3.04.00 to 4.01.00: their place in the factory, the file kinds they
// refuse, the header's version element and the visitor.
using namespace v3_04_00_test;

namespace {

class V3_04_00Version : public testing::TestWithParam<TVersionCase> {};

std::string NameOf(const testing::TestParamInfo<TVersionCase>& testInfo) {
  return CaseName(testInfo.param.Versao);
}

// Registered right after 3.03.03, in version order, each under its own text.
TEST(V3_04_00Factory, RegistersTheVersionsAfter3_03_03InOrder) {
  // The factory's list is compared by position with kVersions, so that table must stay in version
  // order.
  const TArquivoTissFactory& factory = ArquivoTissFactory();
  const auto& classes = factory.ArquivoTissClasses();
  const auto at = std::find_if(classes.begin(), classes.end(),
                               [](const auto* c) { return c->GetVersao() == "3.03.03"; });
  ASSERT_NE(at, classes.end());
  // Counts 3.03.03 itself plus the six entries of kVersions, which keeps at + 1 + i inside the
  // list for i up to 5. It is a lower bound, so later versions may follow.
  ASSERT_GE(classes.end() - at, 7);
  for (std::size_t i = 0; i < std::size(kVersions); ++i) {
    const TArquivoTissClass& versionClass = **(at + 1 + static_cast<std::ptrdiff_t>(i));
    const std::string versao = kVersions[i].Versao;
    EXPECT_EQ(versionClass.GetVersao(), versao);
    // CaseName gives "v3_04_00"; replacing its first character makes the expected name
    // TArquivoTissV3_04_00.
    EXPECT_EQ(versionClass.ClassName, "TArquivoTiss" + CaseName(versao).replace(0, 1, "V"));
    EXPECT_EQ(versionClass.GetNamespace(), "ans");
    // Compares addresses: looking a version up by its text must give the very object that the list
    // holds.
    EXPECT_EQ(factory.GetArquivoTissClass(versao), &versionClass);
  }
}

// Builds only a header under the mensagemEnvioANS root, with the transaction type and the version
// filled in. The refusal is thus expected without any monitoring content.
std::string MonitoringFile(const std::string& tipoTransacao, const std::string& versao) {
  return "<ans:mensagemEnvioANS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\">"
         "<ans:cabecalho><ans:identificacaoTransacao><ans:tipoTransacao>" +
         tipoTransacao +
         "</ans:tipoTransacao></ans:identificacaoTransacao>"
         "<ans:Padrao>" +
         versao + "</ans:Padrao></ans:cabecalho></ans:mensagemEnvioANS>";
}

// These versions have message files only.
TEST_P(V3_04_00Version, RefusesMonitoringFilesNamingTheVersion) {
  // The loop variable is a std::string, built from each literal, because MonitoringFile takes
  // strings. The trace below tells which of the two types failed.
  for (const std::string tipo : {"MONITORAMENTO", "QUALIDADE"}) {
    SCOPED_TRACE(tipo);
    try {
      ArquivoTissFactory().GetNewArquivoTiss(
          vexa::xml::TXml::Create(MonitoringFile(tipo, GetParam().Versao)));
      ADD_FAILURE() << "no exception";
    } catch (const vexa::tiss::ETissMessageNotImplemented& error) {
      // The whole text is compared, so the message must name the version asked for, such as
      // 3.04.01, and not the one it binds as.
      EXPECT_EQ(error.what(), std::string("Tipo de arquivo TISS não implementado na versão ") +
                                  GetParam().Versao + " do TISS.");
    }
  }
}

// The header's version is Padrao: a header that holds only versaoPadrao binds (the factory
// falls back to it) but its Versao has no element, and writing Versao creates Padrao at its
// place in the header.
TEST_P(V3_04_00Version, TheHeaderVersionIsPadrao) {
  const std::string padrao = std::string("<ans:Padrao>") + GetParam().Versao + "</ans:Padrao>";
  std::string text = VersionFixtureText(GetParam(), "consulta.xml");
  const auto at = text.find(padrao);
  ASSERT_NE(at, std::string::npos);
  // Puts versaoPadrao where Padrao stood and adds a login after it. The login gives the header a
  // later sibling, so creating Padrao has to insert it before an existing element instead of
  // appending it.
  text.replace(at, padrao.size(),
               std::string("<ans:versaoPadrao>") + GetParam().Versao +
                   "</ans:versaoPadrao><ans:loginSenhaPrestador><ans:loginPrestador>p"
                   "</ans:loginPrestador><ans:senhaPrestador>s</ans:senhaPrestador>"
                   "</ans:loginSenhaPrestador>");
  const TBoundFile file = BindText(text);
  // The message reports the version found through the fallback, while the header's own slot,
  // checked below, stays without a node.
  EXPECT_EQ(file.Mensagem->Versao(), GetParam().Versao);
  const auto cabecalho = file.Mensagem->Cabecalho();
  EXPECT_FALSE(cabecalho->Versao().HasNode());

  cabecalho->Versao().SetValue(GetParam().Versao);
  EXPECT_EQ(cabecalho->Versao().Value(), GetParam().Versao);
  const std::string children = ChildNames(cabecalho->Node());
  const auto destino = children.find("destino,");
  const auto created = children.find("Padrao,");
  const auto login = children.find("loginSenhaPrestador");
  EXPECT_LT(destino, created) << children;
  EXPECT_LT(created, login) << children;
}

// Counts message visits apart from all other kinds, so a visit to any guide or batch can be told
// from the one expected.
class TCountingVisitor : public IArquivoTissVisitor {
 public:
  int Mensagens = 0;
  int Outros = 0;
  // A null message adds nothing, so being called with one would leave the count at 0 and fail the
  // test.
  void Visit(const IMensagemTissPtr& mensagem) override { Mensagens += mensagem ? 1 : 0; }
  void Visit(const ILoteGuiasPtr&) override { ++Outros; }
  void Visit(const IGuiaConsultaPtr&) override { ++Outros; }
  void Visit(const IGuiaSpSadtPtr&) override { ++Outros; }
  void Visit(const IGuiaResumoInternacaoPtr&) override { ++Outros; }
  void Visit(const IGuiaHonorariosPtr&) override { ++Outros; }
  void Visit(const IGuiaOdontoPtr&) override { ++Outros; }
  void Visit(const IMonitoramentoPtr&) override { ++Outros; }
  void Visit(const IMonitoramentoQualidadePtr&) override { ++Outros; }
  void Visit(const IGuiaMonitoramentoPtr&) override { ++Outros; }
};

TEST_P(V3_04_00Version, TheMessageVisitsItselfOnce) {
  // Uses a batch file, so a message that passed the visitor on to its batch or guides would raise
  // Outros above 0.
  const TBoundFile file = BindVersionFixture(GetParam(), "spsadt.xml");
  TCountingVisitor visitor;
  file.Mensagem->Accept(visitor);
  EXPECT_EQ(visitor.Mensagens, 1);
  EXPECT_EQ(visitor.Outros, 0);
}

// Three parameterised tests over six versions make 18 cases, with names ending in, for example,
// v4_00_01.
INSTANTIATE_TEST_SUITE_P(Versions, V3_04_00Version, testing::ValuesIn(kVersions), NameOf);

}  // namespace

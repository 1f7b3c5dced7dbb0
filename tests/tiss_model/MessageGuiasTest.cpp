#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "MessageVersions.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/model/ArquivoTissVisitor.h"
#include "tiss/model/TissExceptions.h"
#include "xml/XmlSchema.h"
#include "xml/XmlWriter.h"

// What every message version from 3.00.00 on does alike, one parameterised test over the table
// of versions: its fixtures read through the model, its version class, its header's version
// element and the visitor.
using namespace message_test;

namespace {

// ---- the fixtures of each version, read through the model interfaces ----

using TFixtureParam = std::tuple<TMessageVersion, std::string>;

class MessageFixture : public testing::TestWithParam<TFixtureParam> {
 protected:
  const TMessageVersion& Version() const { return std::get<0>(GetParam()); }
  const std::string& Kind() const { return std::get<1>(GetParam()); }
  void Check(const TBoundFile& file) const { Version().Checks->at(Kind())(file, Version()); }
};

TEST_P(MessageFixture, ReadsTheExpectedValues) {
  Check(BindFixture(Version(), Kind()));
}

// Reading every value, strictly, leaves the document as it was.
TEST_P(MessageFixture, ReadingEveryValueLeavesTheDocumentUnchanged) {
  const TBoundFile file = BindFixture(Version(), Kind());
  const std::string before = file.Render();
  Check(file);
  EXPECT_EQ(file.Render(), before);
}

// The fixture, its header naming the version whose schema checks it, is valid against that
// schema.
TEST_P(MessageFixture, IsValidAgainstTheSchemaOfItsVersion) {
  if (Version().SchemaVersao.empty()) {
    GTEST_SKIP() << "no message schema of " << Version().Versao
                 << " is at hand: its fixtures are checked through the model only";
  }
  const auto schema = vexa::xml::TXmlSchema::FromFile(SchemaPath(Version().SchemaVersao));
  for (const auto& error :
       schema->Validate(FixtureText(Version(), Kind(), Version().SchemaVersao))) {
    ADD_FAILURE() << error.Line << ":" << error.Column << " " << error.Reason;
  }
}

INSTANTIATE_TEST_SUITE_P(Guias, MessageFixture,
                         testing::Combine(testing::ValuesIn(Versions()), testing::ValuesIn(kGuias)),
                         [](const testing::TestParamInfo<TFixtureParam>& testInfo) {
                           return std::get<0>(testInfo.param).Label() + "_" +
                                  std::get<1>(testInfo.param);
                         });

// ---- the version class ----

class MessageVersion : public testing::TestWithParam<TMessageVersion> {};

TEST_P(MessageVersion, IsRegisteredInTheFactoryUnderItsText) {
  const TArquivoTissClass* registered = ArquivoTissFactory().GetArquivoTissClass(GetParam().Versao);
  ASSERT_NE(registered, nullptr);
  EXPECT_EQ(registered, &GetParam().Class());
  EXPECT_EQ(registered->GetVersao(), GetParam().Versao);
  EXPECT_EQ(registered->ClassName, "TArquivoTiss" + GetParam().Label().replace(0, 1, "V"));
  EXPECT_EQ(registered->GetNamespace(), "ans");
  EXPECT_EQ(registered->RootClasses[vexa::tiss::taMensagemTISS], GetParam().Root);
}

// ---- the header's version element ----

TEST_P(MessageVersion, TheHeaderVersionReadsItsOwnElement) {
  const TBoundFile file = BindFixture(GetParam(), "consulta");
  const auto versao = file.Mensagem->Cabecalho()->Versao();
  ASSERT_TRUE(versao.HasNode());
  EXPECT_EQ(versao.XmlNode()->LocalName(), GetParam().VersionElement);
  EXPECT_EQ(versao.Value(), GetParam().Versao);
}

std::string OtherVersionElement(const TMessageVersion& version) {
  return version.VersionElement == "Padrao" ? "versaoPadrao" : "Padrao";
}

// The detection takes either element, so a header with the other one binds with the version;
// the header's Versao has no element then.
TEST_P(MessageVersion, AHeaderWithTheOtherVersionElementGivesNoVersionNode) {
  const std::string own = GetParam().VersionElement;
  const std::string other = OtherVersionElement(GetParam());
  const std::string text = Replaced(
      Replaced(FixtureText(GetParam(), "consulta"), "<ans:" + own + ">", "<ans:" + other + ">"),
      "</ans:" + own + ">", "</ans:" + other + ">");
  const TBoundFile file = BindText(text);
  EXPECT_EQ(file.Mensagem->Versao(), GetParam().Versao);
  EXPECT_FALSE(file.Mensagem->Cabecalho()->Versao().HasNode());
  EXPECT_EQ(file.Mensagem->Cabecalho()->Versao().ValueOrDefault(), "");
}

// The version's message root over text, whose header lacks the version's own element: the
// factory cannot detect a version that is not written.
IMensagemTissPtr BindRoot(const TMessageVersion& version, const vexa::xml::IXmlPtr& xml) {
  const auto root = vexa::xml::TXmlBinding::Create(version.Root, xml->DocumentNode());
  return std::dynamic_pointer_cast<IMensagemTiss>(root);
}

const std::string kLogin =
    "<ans:loginSenhaPrestador><ans:loginPrestador>usuario</ans:loginPrestador>"
    "<ans:senhaPrestador>segredo</ans:senhaPrestador></ans:loginSenhaPrestador>";

std::string OwnVersionElement(const TMessageVersion& version) {
  return "<ans:" + version.VersionElement + ">" + version.Versao +
         "</ans:" + version.VersionElement + ">";
}

// Written into a header that has none, the version element goes after destino and before
// loginSenhaPrestador, and the document stays valid.
TEST_P(MessageVersion, SettingTheHeaderVersionCreatesItsElementAtItsPlace) {
  const auto xml = vexa::xml::TXml::Create(
      Replaced(FixtureText(GetParam(), "consulta"), OwnVersionElement(GetParam()), kLogin));
  const auto mensagem = BindRoot(GetParam(), xml);
  ASSERT_TRUE(mensagem);
  const auto cabecalho = mensagem->Cabecalho();
  ASSERT_FALSE(cabecalho->Versao().HasNode());

  cabecalho->Versao().SetValue(GetParam().Versao);
  EXPECT_EQ(ChildNames(cabecalho->Node()), "identificacaoTransacao,origem,destino," +
                                               GetParam().VersionElement + ",loginSenhaPrestador");
  EXPECT_EQ(cabecalho->Versao().XmlNode()->Name(), "ans:" + GetParam().VersionElement);
  if (GetParam().SchemaVersao == GetParam().Versao) {
    const std::string written = vexa::xml::TXmlMappingWriter().Write(xml->DocumentNode(), false);
    for (const auto& error :
         vexa::xml::TXmlSchema::FromFile(SchemaPath(GetParam().Versao))->Validate(written)) {
      ADD_FAILURE() << error.Line << ":" << error.Column << " " << error.Reason;
    }
  }
}

// A header that holds only the other version element binds with the version (the factory falls
// back to it); writing Versao creates the version's own element between destino and
// loginSenhaPrestador.
TEST_P(MessageVersion, SettingTheHeaderVersionBesideTheOtherElementCreatesItsOwn) {
  const std::string other = OtherVersionElement(GetParam());
  const TBoundFile file = BindText(
      Replaced(FixtureText(GetParam(), "consulta"), OwnVersionElement(GetParam()),
               "<ans:" + other + ">" + GetParam().Versao + "</ans:" + other + ">" + kLogin));
  EXPECT_EQ(file.Mensagem->Versao(), GetParam().Versao);
  const auto cabecalho = file.Mensagem->Cabecalho();
  ASSERT_FALSE(cabecalho->Versao().HasNode());

  cabecalho->Versao().SetValue(GetParam().Versao);
  EXPECT_EQ(cabecalho->Versao().Value(), GetParam().Versao);
  const std::string children = ChildNames(cabecalho->Node());
  const auto destino = children.find("destino,");
  const auto created = children.find("," + GetParam().VersionElement + ",");
  const auto login = children.find("loginSenhaPrestador");
  EXPECT_LT(destino, created) << children;
  EXPECT_LT(created, login) << children;
}

// ---- the visitor ----

class TCountingVisitor : public IArquivoTissVisitor {
 public:
  int Mensagens = 0;
  int Outros = 0;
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

TEST_P(MessageVersion, TheMessageVisitsItselfOnce) {
  for (const std::string& kind : kGuias) {
    SCOPED_TRACE(kind);
    const TBoundFile file = BindFixture(GetParam(), kind);
    TCountingVisitor visitor;
    file.Mensagem->Accept(visitor);
    EXPECT_EQ(visitor.Mensagens, 1);
    EXPECT_EQ(visitor.Outros, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, MessageVersion, testing::ValuesIn(Versions()), VersionLabel);

// ---- the factory ----

// The versions stand in the factory one after the other, in version order.
TEST(MessageVersions, AreRegisteredInVersionOrder) {
  const auto& classes = ArquivoTissFactory().ArquivoTissClasses();
  const auto first = std::find(classes.begin(), classes.end(), &Versions().front().Class());
  ASSERT_NE(first, classes.end());
  ASSERT_GE(classes.end() - first, static_cast<std::ptrdiff_t>(Versions().size()));
  for (std::size_t i = 0; i < Versions().size(); ++i) {
    EXPECT_EQ(*(first + static_cast<std::ptrdiff_t>(i)), &Versions()[i].Class())
        << Versions()[i].Versao;
  }
}

// A file kind that the version lacks is refused, the message naming the version.
TEST(MessageVersions, AKindTheVersionLacksIsNotImplemented) {
  struct TCase {
    std::string TipoTransacao;
    std::string Versao;
  };
  std::vector<TCase> cases = {
      {"MONITORAMENTO", "3.00.00"}, {"MONITORAMENTO", "3.00.01"}, {"QUALIDADE", "3.01.00"},
      {"QUALIDADE", "3.02.00"},     {"QUALIDADE", "3.02.01"},     {"QUALIDADE", "3.02.02"},
  };
  // From 3.04.00 on the versions have message files only.
  for (const TMessageVersion& version : VersionsOf({TArvore::V3_04, TArvore::V4_00})) {
    cases.push_back({"MONITORAMENTO", version.Versao});
    cases.push_back({"QUALIDADE", version.Versao});
  }
  for (const TCase& refused : cases) {
    SCOPED_TRACE(refused.TipoTransacao + " " + refused.Versao);
    const std::string element = "ans:" + Version(refused.Versao).VersionElement;
    const auto xml = vexa::xml::TXml::Create(
        std::string("<ans:mensagemEnvioANS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/"
                    "schemas\"><ans:cabecalho><ans:identificacaoTransacao><ans:tipoTransacao>") +
        refused.TipoTransacao + "</ans:tipoTransacao></ans:identificacaoTransacao><" + element +
        ">" + refused.Versao + "</" + element + "></ans:cabecalho></ans:mensagemEnvioANS>");
    try {
      ArquivoTissFactory().GetNewArquivoTiss(xml);
      ADD_FAILURE() << "no exception";
    } catch (const vexa::tiss::ETissMessageNotImplemented& error) {
      EXPECT_EQ(error.what(),
                "Tipo de arquivo TISS não implementado na versão " + refused.Versao + " do TISS.");
    }
  }
}

}  // namespace

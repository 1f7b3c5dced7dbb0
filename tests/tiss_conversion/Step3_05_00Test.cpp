#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConversionTestSupport.h"
#include "platform/Windows1252.h"
#include "support/StandardParser.h"

// The step from 3.05.00 to 4.00.00: the SP/SADT requester's name moves, the regime of attendance
// is added empty.
namespace conversion_test {
namespace {

// Each SP/SADT guide of a converted batch: its guide number, the requester's name in its new
// place (or "-" when the guide has none) and the children of the requester's identification.
struct TSolicitante {
  std::string NumeroGuia;
  std::string Nome;
  std::string Identificacao;
  bool operator==(const TSolicitante&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TSolicitante& s) {
  return out << s.NumeroGuia << " " << s.Nome << " [" << s.Identificacao << "]";
}

std::vector<TSolicitante> Solicitantes(const std::string& converted) {
  const IMensagemTissPtr mensagem = BindMensagem(converted);
  std::vector<TSolicitante> solicitantes;
  for (const auto& guia : mensagem->PrestadorParaOperadora()
                              ->LoteGuias()
                              ->GuiasTiss()
                              ->GuiasSpSadt()
                              ->AsReadOnlyList()) {
    const auto contratado = guia->DadosSolicitante()->ContratadoSolicitante();
    const auto nome = contratado->Nome();
    solicitantes.push_back(
        {guia->NumeroGuia(), nome.HasNode() ? nome.Value() : "-", ChildNames(contratado->Node())});
    EXPECT_EQ(guia->DadosAtendimento()->RegimeAtendimento().Value(), "");
  }
  return solicitantes;
}

TEST(Step3_05_00Test, EachSpSadtGuideGetsItsOwnRequesterName) {
  EXPECT_EQ(Solicitantes(
                Convert(ConversionFixtureText("3.05.00-spsadt-solicitantes.xml"), "4.00.00", true)),
            (std::vector<TSolicitante>{{"S-3402", "Dra. Ana Reis", "cpfContratado"},
                                       {"S-3403", "-", "cpfContratado"}}));
}

// A name that a file without a declaration (UTF-8) spells with references keeps them in its new
// place: written as raw bytes, "&#195;&#173;" would read "í" to other systems.
TEST(Step3_05_00Test, AMovedNameKeepsItsReferences) {
  const std::string text =
      Replaced(Replaced(ConversionFixtureText("3.05.00-spsadt-solicitantes.xml"),
                        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", ""),
               "<ans:nomeContratado>Dra. Ana Reis<", "<ans:nomeContratado>Cl&#195;&#173;nica Ana<");
  const std::string converted = Convert(text, "4.00.00", true);
  EXPECT_NE(converted.find("<ans:nomeContratadoSolicitante>Cl&#195;&#173;nica Ana<"),
            std::string::npos);
  const auto reading = vexa::test::ReadAsStandardParser(
      vexa::platform::windows1252::FromUtf8(converted), "nomeContratadoSolicitante");
  ASSERT_TRUE(reading.WellFormed) << reading.Error;
  EXPECT_EQ(reading.Values.front(), "Cl\xC3\x83\xC2\xADnica Ana");
}

// The batch lists its consultation guide first; the names still go by SP/SADT guide.
TEST(Step3_05_00Test, ABatchThatMixesKindsMatchesNamesBySpSadtGuide) {
  const std::string converted =
      Convert(ConversionFixtureText("3.05.00-lote-misto.xml"), "4.00.00", true);
  EXPECT_EQ(Solicitantes(converted),
            (std::vector<TSolicitante>{{"S-A", "Dra. Ana Reis", "cpfContratado"},
                                       {"S-B", "-", "cpfContratado"},
                                       {"S-C", "Clinica Norte", "cpfContratado"}}));
  const IMensagemTissPtr mensagem = BindMensagem(converted);
  const auto consulta =
      mensagem->PrestadorParaOperadora()->LoteGuias()->GuiasTiss()->GuiasConsulta()->GetItem(0);
  EXPECT_EQ(ChildNames(consulta->DadosAtendimento()->Node()),
            "regimeAtendimento,dataAtendimento,tipoConsulta,procedimento");
}

// One step object serves several conversions; nothing of one reaches the next.
TEST(Step3_05_00Test, ASecondConversionGetsOnlyItsOwnNames) {
  TTissConverterEnvioLoteGuias_3_05_00 step;
  step.Up(Bind(ConversionFixtureText("3.05.00-spsadt-solicitantes.xml")));
  const std::string semNome =
      Replaced(FixtureText("3.05.00", "spsadt"),
               "<ans:nomeContratado>Dra. Ana Reis</ans:nomeContratado>", "");
  EXPECT_EQ(Solicitantes(step.Up(Bind(semNome))),
            (std::vector<TSolicitante>{{"S-3402", "-", "cpfContratado"}}));
}

// The guides of the other kinds get no regime.
TEST(Step3_05_00Test, OnlyConsultationAndSpSadtGuidesGetTheRegime) {
  for (const std::string& kind : kKinds) {
    SCOPED_TRACE(kind);
    const std::string converted = Convert(FixtureText("3.05.00", kind), "4.00.00", true);
    const bool expected = kind == "consulta" || kind == "spsadt";
    EXPECT_EQ(Count(converted, "<ans:regimeAtendimento></ans:regimeAtendimento>"),
              expected ? 1 : 0);
  }
}

}  // namespace
}  // namespace conversion_test

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConversionTestSupport.h"

// The converted fixtures against the schema of their target version.
namespace conversion_test {
namespace {

// 4.00.00 requires a regime of attendance in consultation and SP/SADT guides; the step writes it
// empty for the user to fill, which is the one thing the schema refuses.
bool LeavesTheRegimeEmpty(const TStep& step, const std::string& kind) {
  return step.From == "3.05.00" && step.Up && (kind == "consulta" || kind == "spsadt");
}

TEST(SchemaTest, EveryStepGivesAValidFileOfItsTarget) {
  for (const TStep& step : AllSteps()) {
    // Of 3.03.00 only the monitoring schema is at hand.
    const std::optional<fs::path> schema = SchemaOf(step.To);
    if (!schema) continue;
    for (const std::string& kind : kKinds) {
      SCOPED_TRACE(step.From + " -> " + step.To + " " + kind);
      const std::vector<std::string> errors =
          SchemaErrors(Convert(FixtureText(step.From, kind), step.To, step.Up), *schema);
      if (LeavesTheRegimeEmpty(step, kind)) {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("regimeAtendimento"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("The value '' is not an element of the set"), std::string::npos)
            << errors[0];
      } else {
        EXPECT_EQ(errors, std::vector<std::string>{});
      }
    }
  }
}

// The regime filled through the callback of the step that added it.
void FillRegime(const std::string& versao, const IArquivoTissPtr& arquivo) {
  if (versao != "3.05.00") return;
  const auto guias = std::dynamic_pointer_cast<IMensagemTiss>(arquivo)
                         ->PrestadorParaOperadora()
                         ->LoteGuias()
                         ->GuiasTiss();
  for (const auto& guia : guias->GuiasConsulta()->AsReadOnlyList()) {
    guia->DadosAtendimento()->RegimeAtendimento().SetValue("01");
  }
  for (const auto& guia : guias->GuiasSpSadt()->AsReadOnlyList()) {
    guia->DadosAtendimento()->RegimeAtendimento().SetValue("01");
  }
}

// Values whose list changed between versions are not converted: 4.01.00 no longer has the
// attendance kind "05" of the older SP/SADT fixture.
bool KeepsAnAttendanceKindOfTheSource(const TStep& span, const std::string& kind) {
  return span.To == "4.01.00" && kind == "spsadt";
}

TEST(SchemaTest, WholeSpansGiveValidFiles) {
  for (const TStep& span :
       {TStep{"3.02.00", "4.01.00", true}, TStep{"3.03.03", "3.02.00", false},
        TStep{"3.05.00", "3.04.00", false}, TStep{"4.01.00", "4.00.00", false}}) {
    for (const std::string& kind : kKinds) {
      SCOPED_TRACE(span.From + " -> " + span.To + " " + kind);
      TVersionConverter converter;
      converter.SetOnConverter(FillRegime);
      const IArquivoTissPtr source = Bind(FixtureText(span.From, kind));
      const std::string converted =
          span.Up ? converter.ConvertUp(source, span.To) : converter.ConvertDown(source, span.To);
      const std::vector<std::string> errors = SchemaErrors(converted, *SchemaOf(span.To));
      if (KeepsAnAttendanceKindOfTheSource(span, kind)) {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("tipoAtendimento': [facet 'enumeration'] The value '05'"),
                  std::string::npos)
            << errors[0];
      } else {
        EXPECT_EQ(errors, std::vector<std::string>{});
      }
    }
  }
}

}  // namespace
}  // namespace conversion_test

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConversionTestSupport.h"

// Down to the start of a span and up again gives the guides back as they were.
namespace conversion_test {
namespace {

TEST(RoundTripTest, DownAndUpWithinASpanGivesTheGuidesBack) {
  for (const TStep& span : {TStep{"3.03.03", "3.02.00", false}, TStep{"3.05.00", "3.04.00", false},
                            TStep{"4.01.00", "4.00.00", false}}) {
    for (const std::string& kind : kKinds) {
      SCOPED_TRACE(span.From + " <-> " + span.To + " " + kind);
      const std::string original = Render(Bind(FixtureText(span.From, kind)));
      const std::string down = Convert(original, span.To, false);
      const std::string back = Convert(down, span.From, true);
      EXPECT_NE(ElementText(down, "guiasTISS"), "");
      EXPECT_EQ(ElementText(back, "guiasTISS"), ElementText(original, "guiasTISS"));
      EXPECT_EQ(BindMensagem(back)->Cabecalho()->Versao().Value(), span.From);
    }
  }
}

}  // namespace
}  // namespace conversion_test

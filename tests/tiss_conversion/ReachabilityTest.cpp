/*
 * Checks which versions the converter offers from a given version, without converting a file. Next
 * versions run up to the end of the chain, while previous versions stop at the start of the span,
 * and both lists begin with the nearest version. Span cuts the expected lists out of
 * ChainVersions, and Reversed turns them round for the way down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConversionTestSupport.h"

namespace conversion_test {
namespace {

using vexa::tiss::tmEnvioLoteGuias;
using vexa::tiss::tmMonitoramento;
using vexa::tiss::tmSolicitacaoProcedimentos;
using TVersions = std::vector<std::string>;

// The versions of the chain from first to last, both included.
TVersions Span(const std::string& first, const std::string& last) {
  // Plain string comparison puts the versions in order because their parts have fixed widths.
  // Span("3.02.01", "4.01.00") gives 12 of the 13 versions.
  TVersions span;
  for (const std::string& versao : ChainVersions()) {
    if (versao >= first && versao <= last) span.push_back(versao);
  }
  return span;
}

TVersions Reversed(TVersions versions) {
  return {versions.rbegin(), versions.rend()};
}

TEST(ReachabilityTest, EachVersionReachesTheLaterOnesAndTheEarlierOnesOfItsSpan) {
  struct TCase {
    std::string From;
    TVersions Next;
    TVersions Previous;
  };
  // The empty Previous lists of 3.04.00 and 4.00.00 mark the starts of later spans: both can be
  // reached from below but not left downward.
  const std::vector<TCase> cases{
      {"3.02.00", Span("3.02.01", "4.01.00"), {}},
      {"3.02.01", Span("3.02.02", "4.01.00"), {"3.02.00"}},
      {"3.03.03", Span("3.04.00", "4.01.00"), Reversed(Span("3.02.00", "3.03.02"))},
      {"3.04.00", Span("3.04.01", "4.01.00"), {}},
      {"3.04.01", Span("3.05.00", "4.01.00"), {"3.04.00"}},
      {"3.05.00", Span("4.00.00", "4.01.00"), {"3.04.01", "3.04.00"}},
      {"4.00.00", {"4.00.01", "4.01.00"}, {}},
      {"4.00.01", {"4.01.00"}, {"4.00.00"}},
      {"4.01.00", {}, {"4.00.01", "4.00.00"}},
  };
  const TVersionConverter converter;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.From);
    EXPECT_EQ(converter.NextVersions(c.From, tmEnvioLoteGuias), c.Next);
    EXPECT_EQ(converter.PreviousVersions(c.From, tmEnvioLoteGuias), c.Previous);
  }
  // Spelled out by hand, so a mistake in Span or Reversed cannot hide in both the expected and the
  // actual list.
  EXPECT_EQ(converter.NextVersions("3.02.00", tmEnvioLoteGuias).size(), 12u);
  EXPECT_EQ(converter.PreviousVersions("3.03.03", tmEnvioLoteGuias),
            (TVersions{"3.03.02", "3.03.01", "3.03.00", "3.02.02", "3.02.01", "3.02.00"}));
}

TEST(ReachabilityTest, OtherVersionsAndOtherTransactionsReachNothing) {
  const TVersionConverter converter;
  // Versions are matched as exact text: a missing zero or a surrounding space is enough to reach
  // nothing.
  for (const std::string from : {"3.01.00", "3.2.0", "3.02.00 ", " 3.02.00", "", "4.02.00"}) {
    SCOPED_TRACE("[" + from + "]");
    EXPECT_TRUE(converter.NextVersions(from, tmEnvioLoteGuias).empty());
    EXPECT_TRUE(converter.PreviousVersions(from, tmEnvioLoteGuias).empty());
  }
  // Both versions do reach others as guide batches, so the empty lists come from the transaction
  // kind alone.
  for (const auto tipo : {tmMonitoramento, tmSolicitacaoProcedimentos}) {
    EXPECT_TRUE(converter.NextVersions("3.02.00", tipo).empty());
    EXPECT_TRUE(converter.PreviousVersions("4.01.00", tipo).empty());
  }
}

// The steps are listed in version order, each knowing its neighbours in the chain.
TEST(ReachabilityTest, TheChainHoldsOneStepPerVersionInOrder) {
  const TVersionConverter converter;
  // Has to hold before the loop, which uses the same index in both lists.
  ASSERT_EQ(converter.Converters().size(), ChainVersions().size());
  for (std::size_t i = 0; i < ChainVersions().size(); ++i) {
    const IVersionConverterPtr& step = converter.Converters()[i];
    EXPECT_EQ(step->Version(), ChainVersions()[i]);
    EXPECT_EQ(step->TipoTransacao(), tmEnvioLoteGuias);
    // The next version crosses span borders, as from 3.03.03 to 3.04.00, and is empty for the last
    // step. AllSteps relies on that empty text to leave out steps that lead nowhere.
    EXPECT_EQ(step->NextVersion(), i + 1 < ChainVersions().size() ? ChainVersions()[i + 1] : "");
  }
}

}  // namespace
}  // namespace conversion_test

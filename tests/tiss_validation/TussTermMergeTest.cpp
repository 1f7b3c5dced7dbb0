#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tiss/validation/TussDates.h"
#include "tiss/validation/TussTermMerge.h"

namespace vexa::tiss::validation {
namespace {

struct TMergeCase {
  const char* Name;
  // Each row as "start-end" (dd/mm/yyyy, the end empty while in force), in file order.
  std::vector<std::string> Rows;
  // The rows by their index in Rows: "stored 1, inactivated by 0, in force by 1, gap after 0
  // to 1 from 01/01/2012 to 31/12/2014, open 0 against 2"; "repeated 1 with 0" for rows that cannot
  // be merged.
  std::string Merged;
};

void PrintTo(const TMergeCase& c, std::ostream* os) {
  *os << c.Name;
}

std::vector<TTermRow> TermRows(const std::vector<std::string>& rows) {
  std::vector<TTermRow> terms;
  for (const std::string& row : rows) {
    const std::size_t dash = row.find('-');
    const std::string end = row.substr(dash + 1);
    terms.push_back({terms.size(), *DateFromBrazilianText(row.substr(0, dash)),
                     end.empty() ? std::nullopt : DateFromBrazilianText(end)});
  }
  return terms;
}

std::string Described(const TMergedTerm& merged) {
  std::vector<std::string> parts;
  for (const auto& [row, other] : merged.RepeatedStarts) {
    parts.push_back(fmt::format("repeated {} with {}", row->Index, other->Index));
  }
  if (merged.Stored != nullptr) parts.push_back(fmt::format("stored {}", merged.Stored->Index));
  if (merged.Inactivation != nullptr) {
    parts.push_back(fmt::format("inactivated by {}", merged.Inactivation->Index));
  }
  if (merged.InForce != nullptr)
    parts.push_back(fmt::format("in force by {}", merged.InForce->Index));
  for (const TUnheldGap& gap : merged.UnheldGaps) {
    parts.push_back(fmt::format("gap after {} to {} from {} to {}", gap.Before->Index,
                                gap.After->Index, DateToBrazilianText(gap.First),
                                DateToBrazilianText(gap.Last)));
  }
  for (const TOpenRowAgainstEnd& disagreement : merged.OpenRowsAgainstEnds) {
    parts.push_back(
        fmt::format("open {} against {}", disagreement.Open->Index, disagreement.Ended->Index));
  }
  return fmt::format("{}", fmt::join(parts, ", "));
}

class TussTermMergeTest : public testing::TestWithParam<TMergeCase> {};

// The rows of one code become the one start and one inactivation that the look-up answers as
// the rows say: its earliest start and its latest end, none while a row has no end; a gap before
// the period in force is held by an inactivation before the stored start; any other gap is
// named, and so is a row that ends after a row without an end has started.
TEST_P(TussTermMergeTest, StoresWhatTheLookUpAnswersRightWith) {
  const std::vector<TTermRow> rows = TermRows(GetParam().Rows);
  EXPECT_EQ(Described(MergedTerm(rows)), GetParam().Merged);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TussTermMergeTest, testing::Values(
    TMergeCase{"OneRowInForce", {"01/01/2018-"}, "stored 0, in force by 0"},
    TMergeCase{"OneEndedRow", {"01/01/2018-14/01/2020"}, "stored 0, inactivated by 0"},
    TMergeCase{"RenamedRowsThatFollowEachOther", {"01/03/2019-", "01/01/2018-28/02/2019"},
               "stored 1, in force by 0"},
    // A row inside an earlier, longer one: the longer one's end is the term's.
    TMergeCase{"OverlappingRowsTheEarlierEndingLater",
               {"01/01/2018-31/12/2022", "01/06/2019-30/06/2020"}, "stored 0, inactivated by 0"},
    TMergeCase{"OverlappingRowsTheLaterEndingLater",
               {"01/06/2019-30/06/2023", "01/01/2018-31/12/2022"}, "stored 1, inactivated by 0"},
    // A row that never ends is not ended by a later row.
    TMergeCase{"EarlierRowLeftOpen", {"13/02/2009-", "09/09/2010-31/08/2014"},
               "stored 0, in force by 0, open 0 against 1"},
    TMergeCase{"EarlierRowLeftOpenBesideTwoEndedOnes",
               {"01/01/2016-14/01/2016", "09/06/2010-", "01/01/2015-31/12/2015",
                "01/01/2012-"},
               "stored 1, in force by 1, open 1 against 2, open 1 against 0"},
    // An ended row before an open one overlapping it is a term re-issued: no disagreement.
    TMergeCase{"EndedRowReplacedByAnOpenOne", {"01/01/2010-31/12/2015", "01/06/2015-"},
               "stored 0, in force by 1"},
    TMergeCase{"AGapThenAnOpenRowBesideALaterEndedOne",
               {"01/01/2005-31/12/2006", "01/01/2009-", "01/01/2012-31/12/2013"},
               "stored 1, inactivated by 0, in force by 1, open 1 against 2"},
    TMergeCase{"AGapBeforeThePeriodInForce", {"01/01/2010-31/12/2011", "01/01/2015-"},
               "stored 1, inactivated by 0, in force by 1"},
    TMergeCase{"AGapAndAnEnd", {"01/01/2010-31/12/2011", "01/01/2015-31/12/2016"},
               "stored 0, inactivated by 1, gap after 0 to 1 from 01/01/2012 to 31/12/2014"},
    TMergeCase{"TwoGapsBeforeThePeriodInForce",
               {"01/01/2010-31/12/2010", "01/01/2012-31/12/2012", "01/01/2015-"},
               "stored 2, inactivated by 1, in force by 2, gap after 0 to 1 from 01/01/2011 to 31/12/2011"},
    TMergeCase{"ADayBetweenRows", {"01/01/2018-27/02/2019", "01/03/2019-31/12/2019"},
               "stored 0, inactivated by 1, gap after 0 to 1 from 28/02/2019 to 28/02/2019"},
    TMergeCase{"TwoRowsWithOneStart", {"01/01/2018-", "01/03/2019-", "01/01/2018-31/12/2018"},
               "repeated 2 with 0"}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });
// clang-format on

}  // namespace
}  // namespace vexa::tiss::validation

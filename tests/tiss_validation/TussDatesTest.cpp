#include <gtest/gtest.h>

#include "tiss/validation/TussDates.h"

namespace vexa::tiss::validation {
namespace {

TEST(TussDatesTest, ReadsOnlyWholeCalendarDates) {
  EXPECT_EQ(DateFromBrazilianText("29/02/2024"), (xml::TDate{2024, 2, 29}));
  EXPECT_EQ(DateFromIsoText("2024-02-29"), (xml::TDate{2024, 2, 29}));
  for (const char* text : {"29/02/2023", "1/1/2020", "01/13/2020", "00/01/2020", "01/01/0000",
                           "01-01-2020", "01/01/2020 ", "+1/01/2020", ""}) {
    EXPECT_EQ(DateFromBrazilianText(text), std::nullopt) << text;
  }
  EXPECT_EQ(DateFromIsoText("2020-1-01"), std::nullopt);
  EXPECT_EQ(DateFromIsoText("01/01/2020"), std::nullopt);
}

TEST(TussDatesTest, WritesBothForms) {
  EXPECT_EQ(DateToBrazilianText({2020, 6, 1}), "01/06/2020");
  EXPECT_EQ(DateToIsoText({2020, 6, 1}), "2020-06-01");
}

TEST(TussDatesTest, PreviousDayCrossesMonthsYearsAndLeapDays) {
  EXPECT_EQ(PreviousDay({2022, 1, 1}), (xml::TDate{2021, 12, 31}));
  EXPECT_EQ(PreviousDay({2024, 3, 1}), (xml::TDate{2024, 2, 29}));
  EXPECT_EQ(PreviousDay({2023, 3, 1}), (xml::TDate{2023, 2, 28}));
  EXPECT_EQ(PreviousDay({2020, 6, 15}), (xml::TDate{2020, 6, 14}));
}

}  // namespace
}  // namespace vexa::tiss::validation

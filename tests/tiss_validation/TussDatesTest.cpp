/*
 * Checks the conversions between xml::TDate and two texts, dd/mm/yyyy and yyyy-mm-dd, and the step
 * back by one day. The two readers give an empty optional for text that is not a whole, existing
 * date in their own form. OtherDateForm instead describes a recognised form other than dd/mm/yyyy,
 * or gives an empty optional. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tiss/validation/TussDates.h"

namespace vexa::tiss::validation {
namespace {

TEST(TussDatesTest, ReadsOnlyWholeCalendarDates) {
  // 2024 is a leap year, so 29 February exists. The parentheses around xml::TDate{...} keep the
  // macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ(DateFromBrazilianText("29/02/2024"), (xml::TDate{2024, 2, 29}));
  EXPECT_EQ(DateFromIsoText("2024-02-29"), (xml::TDate{2024, 2, 29}));
  // "+1/01/2020" has the right length and slashes, so it fails only if the sign is refused where a
  // digit belongs.
  for (const char* text : {"29/02/2023", "1/1/2020", "01/13/2020", "00/01/2020", "01/01/0000",
                           "01-01-2020", "01/01/2020 ", "+1/01/2020", ""}) {
    EXPECT_EQ(DateFromBrazilianText(text), std::nullopt) << text;
  }
  EXPECT_EQ(DateFromIsoText("2020-1-01"), std::nullopt);
  EXPECT_EQ(DateFromIsoText("01/01/2020"), std::nullopt);
}

// A date that a spreadsheet program saved in another of its formats is named by its form, with
// the date where the form tells it; any other text is none of them.
TEST(TussDatesTest, NamesTheOtherFormsASpreadsheetSavesADateIn) {
  const std::string iso = "a date in the form yyyy-mm-dd (01/03/2019)";
  // Serial 1 is 31/12/1899, so a serial counts the days after 30/12/1899. 2958465 reaches
  // 31/12/9999, and 2958466 would need a year of five digits.
  const std::string serial = "a spreadsheet's serial number of a date ";
  const std::string withoutZeros = "a date without its leading zeros (d/m/yyyy)";
  const std::string twoDigitYear = "a date with a year of two digits (dd/mm/yy)";
  // Day first wins where both readings are possible: 1/3/2019 only lacks its zeros, while
  // 3/13/2019 has no month 13 and so must be month first.
  const std::string monthFirst = "a date with its month first (m/d/yyyy), that is ";
  const std::string withSeconds = "a date with a time of day (dd/mm/yyyy hh:mm:ss)";
  const std::string withMinutes = "a date with a time of day (dd/mm/yyyy hh:mm)";
  const std::string monthYear = "a month and year without a day ";
  const struct {
    const char* Text;
    // The whole description is compared, so a change to its wording in OtherDateForm must be made
    // here too.
    std::optional<std::string> Form;
  } cases[] = {
      {"2019-03-01", iso},
      {"43525", serial + "(01/03/2019)"},
      {"1", serial + "(31/12/1899)"},
      {"2958465", serial + "(31/12/9999)"},
      {"1/3/2019", withoutZeros},
      {"01/3/2019", withoutZeros},
      {"1/03/2019", withoutZeros},
      {"01/03/19", twoDigitYear},
      {"1/3/19", twoDigitYear},
      {"01/03/2019", std::nullopt},
      {"31/02/2020", std::nullopt},
      {"3/13/2019", monthFirst + "13/03/2019"},
      {"12/31/2019", monthFirst + "31/12/2019"},
      {"1/13/2019", monthFirst + "13/01/2019"},
      {"01/03/2019 00:00:00", withSeconds},
      {"31/12/2019 23:59:59", withSeconds},
      {"01/03/2019 0:00:00", withSeconds},
      {"01/03/2019 00:00", withMinutes},
      {"2009-02", monthYear + "(yyyy-mm)"},
      {"02/2009", monthYear + "(mm/yyyy)"},
      {"2/30/2019", std::nullopt},
      {"13/13/2019", std::nullopt},
      {"3/13/19", std::nullopt},
      {"31/02/2019 00:00:00", std::nullopt},
      {"01/03/2019 24:00:00", std::nullopt},
      {"01/03/2019 00:60", std::nullopt},
      {"01/03/2019 00:00:60", std::nullopt},
      {"01/03/2019 00:00:00:00", std::nullopt},
      {"01/03/2019T00:00:00", std::nullopt},
      {"01/03/2019 ", std::nullopt},
      {"2009-13", std::nullopt},
      {"0000-02", std::nullopt},
      {"13/2009", std::nullopt},
      {"2009-02-", std::nullopt},
      {"2019-02-30", std::nullopt},
      {"2958466", std::nullopt},
      {"043525", std::nullopt},
      {"1/3/201", std::nullopt},
      {"1/3/2019/1", std::nullopt},
      {"1//2019", std::nullopt},
      {"/3/2019", std::nullopt},
      {"1/3/99999999999999", std::nullopt},
      {"hoje", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(OtherDateForm(c.Text), c.Form) << c.Text;
}

TEST(TussDatesTest, WritesBothForms) {
  EXPECT_EQ(DateToBrazilianText({2020, 6, 1}), "01/06/2020");
  EXPECT_EQ(DateToIsoText({2020, 6, 1}), "2020-06-01");
}

TEST(TussDatesTest, PreviousDayCrossesMonthsYearsAndLeapDays) {
  // The first of January takes the day, month and year back together.
  EXPECT_EQ(PreviousDay({2022, 1, 1}), (xml::TDate{2021, 12, 31}));
  EXPECT_EQ(PreviousDay({2024, 3, 1}), (xml::TDate{2024, 2, 29}));
  EXPECT_EQ(PreviousDay({2023, 3, 1}), (xml::TDate{2023, 2, 28}));
  EXPECT_EQ(PreviousDay({2020, 6, 15}), (xml::TDate{2020, 6, 14}));
}

}  // namespace
}  // namespace vexa::tiss::validation

/*
 * Checks the TXmlUtils conversions between XML text and numbers, dates and times in both
 * directions, then the searches over a small tree and the two operations that rewrite a whole XML
 * text. Tables pair each input with its value, and an input to be refused goes through ErrorOf,
 * which turns the exception into its message so that the wording is compared too. Expected dates
 * and times depend on a zone, so the tables pass fixed ones and do not follow the machine's. One
 * test changes the process's TZ variable and has to put it back for the tests after it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "xml/HandBuiltTree.h"
#include "xml/XmlExceptions.h"
#include "xml/XmlUtils.h"

using namespace vexa::xml;
using namespace vexa::xml::testing;

namespace {

// Brasília time, without daylight saving.
const TTimeZone kBrasilia = TTimeZone::FixedOffset(-180);
// FixedOffset counts in minutes and OffsetAt, used further down, in seconds: Brasília is -180 here
// and -3 * 3600 there.
const TTimeZone kUtc = TTimeZone::FixedOffset(0);

// Runs `read`, drops its value and returns the conversion error's message. A text accepted by
// mistake yields "no error", which then shows in the failed comparison; an exception of another
// type is not caught and fails the test.
template <class TRead>
std::string ErrorOf(TRead read) {
  try {
    read();
  } catch (const EXmlConversionError& e) {
    return e.what();
  }
  return "no error";
}

TEST(ConversionTest, StrToInt) {
  struct Case {
    const char* text;
    // Empty when the text must be refused.
    std::optional<int> value;
  };
  // The two limits of int are read, and 2147483648, one past the upper limit, is an error instead
  // of wrapping round. A single sign is allowed, but it needs digits after it, and blanks are not
  // trimmed on either side.
  const Case cases[] = {
      {"12", 12},
      {"-7", -7},
      {"+5", 5},
      {"007", 7},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", {}},
      {"12.0", {}},
      {"", {}},
      {" 1", {}},
      {"1 ", {}},
      {"+-1", {}},
      {"-+1", {}},
      {"--1", {}},
      {"0x10", {}},
      {"1e3", {}},
      {"+", {}},
      {"-", {}},
  };
  for (const auto& c : cases) {
    if (c.value) {
      EXPECT_EQ(TXmlUtils::StrToInt(c.text), *c.value) << c.text;
    } else {
      // The message quotes the text exactly as passed, so " 1" appears with its blank.
      EXPECT_EQ(ErrorOf([&] { TXmlUtils::StrToInt(c.text); }),
                std::string("Erro ao converter o texto \"") + c.text + "\" para valor numérico.");
    }
  }
}

TEST(ConversionTest, StrToFloat) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // Either side of the point may lack digits (".5", "5."), but not both ("."). The decimal comma
  // and the words "inf" and "nan" are refused, and 1e999, too large for a double, is an error and
  // not infinity.
  const Case cases[] = {
      {"1.5", 1.5}, {"1e3", 1000}, {"-2.5E-2", -0.025}, {".5", 0.5},   {"5.", 5},
      {"+1", 1},    {"0", 0},      {"1,5", {}},         {"", {}},      {"inf", {}},
      {"nan", {}},  {"1e", {}},    {"1.2.3", {}},       {" 1", {}},    {"1e999", {}},
      {"e5", {}},   {".", {}},     {"1 000", {}},       {"0x1p3", {}},
  };
  for (const auto& c : cases) {
    if (c.value) {
      // An exact comparison: the conversion must give the very double the compiler makes of the
      // literal.
      EXPECT_EQ(TXmlUtils::StrToFloat(c.text), *c.value) << c.text;
    } else {
      EXPECT_EQ(ErrorOf([&] { TXmlUtils::StrToFloat(c.text); }),
                std::string("Erro ao converter o texto \"") + c.text + "\" para valor numérico.");
    }
  }
}

TEST(ConversionTest, NumbersToText) {
  EXPECT_EQ(TXmlUtils::IntToStr(0), "0");
  EXPECT_EQ(TXmlUtils::IntToStr(-45), "-45");
  EXPECT_EQ(TXmlUtils::IntToStr(INT_MIN), "-2147483648");

  struct Case {
    double value;
    const char* text;
  };
  // At most 15 significant digits are written, so 0.1 + 0.2, which is 0.30000000000000004 as a
  // double, becomes "0.3". The exponent form begins where the whole part would need a 16th digit
  // (1E15) and below 0.00001 (9.9E-6).
  const Case cases[] = {
      {0, "0"},
      {1.5, "1.5"},
      {100, "100"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {-12345.678, "-12345.678"},
      {999999999999999, "999999999999999"},
      {1e15, "1E15"},
      {123456789012345678.0, "1.23456789012346E17"},
      {0.00001, "0.00001"},
      {0.0000099, "9.9E-6"},
      {-2.5e-7, "-2.5E-7"},
      {1234.5e-3, "1.2345"},
  };
  for (const auto& c : cases) EXPECT_EQ(TXmlUtils::FloatToStr(c.value), c.text) << c.text;
}

TEST(ConversionTest, IsIsoDateTime) {
  struct Case {
    std::string text;
    bool iso;
  };
  // The whole text has to match, so a leading "x" or a trailing line break is refused. Seconds are
  // required and a fraction has at most three digits; StrToDateTime is laxer and reads both
  // "10:20" and a four-digit fraction.
  const Case cases[] = {
      {"2023-07-07T10:20:30", true},
      {"2023-7-7T10:20:30", true},
      {"2023-07-07T10:20:30.123", true},
      {"2023-07-07T10:20:30Z", true},
      {"2023-07-07T10:20:30-03:00", true},
      {"2023-07-07T10:20:30.1234", false},
      {"2023-07-07", false},
      {"2023-07-07T10:20", false},
      {"x2023-07-07T10:20:30", false},
      {"2023-07-07T10:20:30\n", false},
      {"2023-07-07T10:20:30+" + std::string(100, '0'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(TXmlUtils::IsIsoDateTime(c.text), c.iso) << c.text;
}

TEST(ConversionTest, StrToDateTime) {
  struct Case {
    const char* text;
    // A reference, which is sound because the table names only the two constants above, and they
    // outlive it.
    const TTimeZone& zone;
    TDateTime value;
  };
  // A text with an offset is moved into the given zone, and one without is taken as already local.
  // "10:20:30.5+01:00" is 09:20:30.5 in UTC and so 06:20:30.500 in Brasília. The move can cross a
  // day, a month or a year: 01:00 UTC on 1 January is 22:00 on 31 December there. Digits past the
  // milliseconds are cut, .1234 giving 123.
  const Case cases[] = {
      {"2023-07-07T10:20:30", kBrasilia, {{2023, 7, 7}, {10, 20, 30, 0}}},
      {"2023-07-07T13:20:30Z", kBrasilia, {{2023, 7, 7}, {10, 20, 30, 0}}},
      {"2023-07-07T13:20:30Z", kUtc, {{2023, 7, 7}, {13, 20, 30, 0}}},
      {"2023-07-07T10:20:30.5+01:00", kBrasilia, {{2023, 7, 7}, {6, 20, 30, 500}}},
      {"2023-07-07T10:20:30-0300", kBrasilia, {{2023, 7, 7}, {10, 20, 30, 0}}},
      {"2023-07-07T10:20:30-03", kUtc, {{2023, 7, 7}, {13, 20, 30, 0}}},
      {"2023-01-01T01:00:00Z", kBrasilia, {{2022, 12, 31}, {22, 0, 0, 0}}},
      {"2024-02-29T23:30:00-03:00", kUtc, {{2024, 3, 1}, {2, 30, 0, 0}}},
      {"2023-07-07T10:20:30.1234", kBrasilia, {{2023, 7, 7}, {10, 20, 30, 123}}},
      {"2023-07-07T10:20", kBrasilia, {{2023, 7, 7}, {10, 20, 0, 0}}},
      {"2023-07-07", kBrasilia, {{2023, 7, 7}, {}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TXmlUtils::StrToDateTime(c.text, c.zone), c.value) << c.text;
  }
  // The list holds C strings and each becomes a std::string, so that the expected message can be
  // joined with +. An offset needs two digits for its hour: "+3" fails here while "-03" is read
  // above. 29 February fails because 2023 is not a leap year.
  for (const std::string text :
       {"", "x", "2023-07-07 10:20:30", "2023-07-07T25:00:00", "2023-07-07T10:60:00",
        "2023-07-07T10:20:30+", "2023-07-07T10:20:30+3", "2023-02-29T10:00:00",
        "2023-07-07T10:20:30Zjunk", "0000-01-01T00:00:00", "07/07/2023"}) {
    EXPECT_EQ(ErrorOf([&] { TXmlUtils::StrToDateTime(text, kBrasilia); }),
              "Erro ao converter o texto \"" + text + "\" para data/hora.");
  }
}

TEST(ConversionTest, StrToDate) {
  struct Case {
    const char* text;
    const TTimeZone& zone;
    TDate value;
  };
  // A date with an offset counts as midnight in that offset: "2023-07-07Z" is 21:00 on the 6th in
  // Brasília, so the day changes. "2023-07-07-03:00" is 03:00 UTC and stays on the 7th.
  const Case cases[] = {
      {"2023-07-07", kBrasilia, {2023, 7, 7}},
      {"2023-7-7", kBrasilia, {2023, 7, 7}},
      {"2023-07-07T10:20:30", kBrasilia, {2023, 7, 7}},
      {"2023-07-07T01:00:00Z", kBrasilia, {2023, 7, 6}},
      {"2023-07-07-03:00", kUtc, {2023, 7, 7}},
      {"2023-07-07Z", kBrasilia, {2023, 7, 6}},
      // Without a zone the value is already local time; taking it as UTC would move it to the
      // previous day in Brasília.
      {"2023-07-07T01:00", kBrasilia, {2023, 7, 7}},
  };
  for (const auto& c : cases) EXPECT_EQ(TXmlUtils::StrToDate(c.text, c.zone), c.value) << c.text;

  for (const std::string text : {"", "07/07/2023", "2023-13-01", "2023-02-29", "2023-07"}) {
    EXPECT_EQ(ErrorOf([&] { TXmlUtils::StrToDate(text, kBrasilia); }),
              "Erro ao converter o texto \"" + text + "\" para data.");
  }
  EXPECT_EQ(ErrorOf([] { TXmlUtils::StrToDate("2023-02-30T10:00:00"); }),
            "Erro ao converter o texto \"2023-02-30T10:00:00\" para data/hora.")
      << "a full date-time is read as one";
}

TEST(ConversionTest, StrToTime) {
  struct Case {
    const char* text;
    const TTimeZone& zone;
    TTime value;
  };
  // A bare time is moved between zones as well: 01:00 at -03:00 is 04:00 in UTC. The fraction
  // counts by place, so ".050" is 50 ms.
  const Case cases[] = {
      {"10:20:30", kBrasilia, {10, 20, 30, 0}},
      {"10:20", kBrasilia, {10, 20, 0, 0}},
      {"10:20:30.050", kBrasilia, {10, 20, 30, 50}},
      {"2023-07-07T10:20:30", kBrasilia, {10, 20, 30, 0}},
      {"13:20:30Z", kBrasilia, {10, 20, 30, 0}},
      {"01:00:00-03:00", kUtc, {4, 0, 0, 0}},
      {"2023-07-07T13:20:30.250Z", kBrasilia, {10, 20, 30, 250}},
  };
  for (const auto& c : cases) EXPECT_EQ(TXmlUtils::StrToTime(c.text, c.zone), c.value) << c.text;

  // Minutes are required, so "10" alone fails, and a date without a time part is refused with the
  // message for times.
  for (const std::string text : {"", "25:00:00", "10:20:30 ", "abc", "2023-07-07", "10"}) {
    EXPECT_EQ(ErrorOf([&] { TXmlUtils::StrToTime(text, kBrasilia); }),
              "Erro ao converter o texto \"" + text + "\" para hora.");
  }
  // A text in date-time form fails with the date-time message even when only its time was asked
  // for. Hour 24 is out of range.
  EXPECT_EQ(ErrorOf([] { TXmlUtils::StrToTime("2023-07-07T24:00:00"); }),
            "Erro ao converter o texto \"2023-07-07T24:00:00\" para data/hora.");
}

TEST(ConversionTest, AHugeTextFailsWithoutBacktracking) {
  // Every character could begin the time part and the last could be a zone. A matcher that retried
  // or recursed at each one could run very long or exhaust the stack; no time limit is set here,
  // so that would show as a hang or a crash.
  const std::string text = std::string(100000, 'T') + "Z";
  EXPECT_THROW(TXmlUtils::StrToDateTime(text), EXmlConversionError);
  EXPECT_THROW(TXmlUtils::StrToTime(text), EXmlConversionError);
}

TEST(ConversionTest, TheProcessZoneFollowsTZ) {
  const char* saved = std::getenv("TZ");
  // Copied before the first setenv, which may invalidate the string getenv pointed to. After that
  // `saved` only tells whether the variable was set.
  const std::string previous = saved ? saved : "";
  // POSIX counts the offset in TZ westwards, so "BRT3" is three hours behind UTC. The number below
  // is 2023-07-07T13:20:30Z in Unix seconds, the same instant as the text converted after it.
  setenv("TZ", "BRT3", 1);
  EXPECT_EQ(TTimeZone::Process().OffsetAt(1688736030), -3 * 3600);
  EXPECT_EQ(TXmlUtils::StrToDateTime("2023-07-07T13:20:30Z"),
            (TDateTime{{2023, 7, 7}, {10, 20, 30, 0}}));
  // One hour ahead of UTC, and two from the last Sunday of March to the last Sunday of October.
  // Process() has to notice this second change, so it cannot keep the zone found by an earlier
  // call.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  EXPECT_EQ(TTimeZone::Process().OffsetAt(1688736030), 2 * 3600) << "summer time in July";
  EXPECT_EQ(TTimeZone::Process().OffsetAt(1673049600), 1 * 3600) << "January";
  // A variable that was unset is removed and not set to empty, because the C library treats an
  // empty TZ differently from a missing one.
  if (saved) {
    setenv("TZ", previous.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
}

TEST(ConversionTest, ValuesToText) {
  EXPECT_EQ(TXmlUtils::DateToStr({2023, 7, 7}), "2023-07-07");
  EXPECT_EQ(TXmlUtils::DateToStr({999, 1, 2}), "0999-01-02");
  // The 999 ms are dropped and not rounded up, so the seconds stay at 03.
  EXPECT_EQ(TXmlUtils::DateTimeToStr({{2023, 7, 7}, {9, 5, 3, 999}}), "2023-07-07T09:05:03")
      << "no fraction, no zone";
  EXPECT_EQ(TXmlUtils::TimeToStr({10, 20, 30, 0}), "10:20:30");
  // Three digits, so that 50 ms does not read back as 500 ms.
  EXPECT_EQ(TXmlUtils::TimeToStr({10, 20, 30, 50}), "10:20:30.050");
  // The written times carry no offset, so reading them back gives the same value whatever the
  // process's zone.
  for (const TTime time : {TTime{10, 20, 30, 50}, TTime{0, 0, 0, 5}, TTime{23, 59, 59, 999}}) {
    EXPECT_EQ(TXmlUtils::StrToTime(TXmlUtils::TimeToStr(time)), time);
  }
}

// root
//   ans:cabecalho       ans:versaoPadrao "4.01.00", <!-- c -->, ans:Padrao "x"
//   Padrao "y"
//   ans:outro           ans:registroANS "123456"
class DomHelpersTest : public ::testing::Test {
 protected:
  // The names are chosen so that the searches disagree: "Padrao" ends ans:versaoPadrao, which
  // comes first, while the exact names "ans:Padrao" and "Padrao" belong to two later elements.
  void SetUp() override {
    root = AddElement(doc, "root");
    auto header = AddElement(root, "ans:cabecalho");
    versao = AddElement(header, "ans:versaoPadrao", "4.01.00");
    // Stands between elements to show that the scan and the joined values pass over it.
    Add<TXmlComment>(header, "c");
    ansPadrao = AddElement(header, "ans:Padrao", "x");
    padrao = AddElement(root, "Padrao", "y");
    registro = AddElement(AddElement(root, "ans:outro"), "ans:registroANS", "123456");
  }
  IXmlDocumentNodePtr doc = NewDocument();
  IXmlTagNodePtr root, versao, ansPadrao, padrao, registro;
};

TEST_F(DomHelpersTest, NodesScanVisitsTheElementsBelowInOrder) {
  std::vector<std::string> names;
  // Each element comes before its children, and the children before the next sibling. Neither the
  // starting node nor the comment is reported.
  TXmlUtils::NodesScan(root,
                       [&](const IXmlNodePtr& node, bool&) { names.push_back(node->Name()); });
  EXPECT_EQ(names, (std::vector<std::string>{"ans:cabecalho", "ans:versaoPadrao", "ans:Padrao",
                                             "Padrao", "ans:outro", "ans:registroANS"}));
  names.clear();
  // Setting `stop` ends the whole scan, not just the current branch: four more elements would
  // follow the second one.
  TXmlUtils::NodesScan(root, [&](const IXmlNodePtr& node, bool& stop) {
    names.push_back(node->Name());
    stop = names.size() == 2;
  });
  EXPECT_EQ(names.size(), 2u);
  // A null start is an empty scan, so the callback must not run.
  TXmlUtils::NodesScan(nullptr, [&](const IXmlNodePtr&, bool&) { ADD_FAILURE(); });
}

// FindFirstNode compares the whole name with its prefix, FindFirstNodeEndsWith the end of it, and
// FindFirstLikeNode any part. Each returns the first match in scan order or null.
TEST_F(DomHelpersTest, FindFirst) {
  EXPECT_EQ(TXmlUtils::FindFirstNodeEndsWith(root, "Padrao"), versao);
  EXPECT_EQ(TXmlUtils::FindFirstNodeEndsWith(root, "registroANS"), registro);
  EXPECT_EQ(TXmlUtils::FindFirstNodeEndsWith(root, "padrao"), nullptr) << "letter case counts";
  EXPECT_EQ(TXmlUtils::FindFirstNode(root, "Padrao"), padrao);
  EXPECT_EQ(TXmlUtils::FindFirstNode(root, "ans:Padrao"), ansPadrao);
  EXPECT_EQ(TXmlUtils::FindFirstNode(root, "root"), nullptr) << "the node itself is not below";
  EXPECT_EQ(TXmlUtils::FindFirstLikeNode(root, "Padr"), versao);
  EXPECT_EQ(TXmlUtils::FindFirstLikeNode(root, "outro"), registro->Parent());
  EXPECT_EQ(TXmlUtils::FindFirstNode(nullptr, "Padrao"), nullptr);
}

TEST_F(DomHelpersTest, ConcatenateNodesValues) {
  // The values are joined in document order with no separator: "4.01.00", "x", "y" and "123456".
  EXPECT_EQ(TXmlUtils::ConcatenateNodesValues(root), "4.01.00xy123456");
  EXPECT_EQ(TXmlUtils::ConcatenateNodesValues(padrao), "") << "only the elements below count";
  EXPECT_EQ(TXmlUtils::ConcatenateNodesValues(nullptr), "");
}

}  // namespace

namespace {

TEST(RemoveNamespacesTest, ElementNamesLoseTheirPrefix) {
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
      "<!-- before -->\r\n"
      "<ans:mensagemTISS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\" "
      "xmlns:ds=\"urn:ds\">\r\n"
      "  <ans:cabecalho ds:id=\"1\"><ans:a:b>S\u00e3o &amp; 1</ans:a:b></ans:cabecalho>\r\n"
      "  <ds:Signature><![CDATA[x<y]]></ds:Signature>\r\n"
      "  <plain/>\r\n"
      "</ans:mensagemTISS>";
  // Only the part up to the first colon goes, so ans:a:b becomes a:b, and attributes and xmlns
  // declarations keep their prefixes. The text is also written anew: indented, declared as UTF-8,
  // and with "ã" as the reference &#227;.
  EXPECT_EQ(TXmlUtils::RemoveNamespaces(xml),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<!-- before -->\r\n"
            "<mensagemTISS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\" "
            "xmlns:ds=\"urn:ds\">\r\n"
            "  <cabecalho ds:id=\"1\">\r\n"
            "    <a:b>S&#227;o &amp; 1</a:b>\r\n"
            "  </cabecalho>\r\n"
            "  <Signature><![CDATA[x<y]]></Signature>\r\n"
            "  <plain/>\r\n"
            "</mensagemTISS>");
  // Unlike the writer with a forced encoding, this adds a declaration where there was none.
  EXPECT_EQ(TXmlUtils::RemoveNamespaces("<a:r/>"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r/>");
  EXPECT_THROW(TXmlUtils::RemoveNamespaces("<a:r>"), EBindingException);
}

TEST(IndentXMLTest, PrettyPrintsKeepingTheDeclaredEncoding) {
  // Here the declared encoding stays, where RemoveNamespaces replaces it with UTF-8. Lines end in
  // CR LF, with none after the last.
  EXPECT_EQ(TXmlUtils::IndentXML(
                "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><a>1</a><!--c--><b/></r>"),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
            "<r>\r\n  <a>1</a>\r\n  <!--c-->\r\n  <b/>\r\n</r>");
  EXPECT_THROW(TXmlUtils::IndentXML("<r>"), EXmlException);
}

}  // namespace

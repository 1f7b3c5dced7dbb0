#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Sanitizers.h"
#include "xml/Xml.h"
#include "xml/XmlBuilder.h"
#include "xml/XmlErrorText.h"
#include "xml/XmlSchema.h"
#include "xml/XmlTextPages.h"
#include "xml/XmlWriter.h"

using namespace vexa::xml;

namespace {

const std::filesystem::path kSchemas = std::filesystem::path(ZEZ_FIXTURES_DIR) / "xml/schemas";
using TReader = TTextPages::TReader;

// Some megabytes of items, so that both readers read them in several pieces, on lines or on one
// line; schema errors near the start, in the middle and in the last items.
std::string Items(std::string_view lineBreak) {
  // Some 800 pages for the two readers to pass at once; under ThreadSanitizer, which runs them
  // some ten times slower, a tenth of them keeps the two side by side as long.
  constexpr int kItems = ZEZ_THREAD_SANITIZER ? 3'000 : 30'000;
  std::string xml =
      fmt::format("<?xml version=\"1.0\"?>{}<itens xmlns=\"urn:zez:itens\">", lineBreak);
  for (int i = 1; i <= kItems; ++i) {
    const bool wrong = i == 3 || i == kItems / 2 || i == kItems - 5 || i == kItems;
    xml += fmt::format("{}  <item obs=\"ação {}\"><numero>{}</numero><valor>{}</valor>", lineBreak,
                       i, i, wrong ? "abc" : "12.50");
    if (i > 1) xml += fmt::format("<anterior>{}</anterior>", i == kItems - 2 ? 0 : i - 1);
    xml += "</item>";
  }
  return xml + fmt::format("{}</itens>{}", lineBreak, lineBreak);
}

void ExpectSameErrors(const std::vector<TXmlTextError>& errors,
                      const std::vector<TXmlTextError>& expected) {
  ASSERT_EQ(errors.size(), expected.size());
  for (std::size_t i = 0; i < errors.size(); ++i) {
    EXPECT_EQ(errors[i].Reason, expected[i].Reason) << i;
    EXPECT_EQ(errors[i].SrcText, expected[i].SrcText) << i;
    EXPECT_EQ(errors[i].Line, expected[i].Line) << i;
    EXPECT_EQ(errors[i].Column, expected[i].Column) << i;
    EXPECT_EQ(errors[i].FilePos, expected[i].FilePos) << i;
  }
}

std::size_t PageSize() {
  return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Whether every whole page of text before `end` reads zeros and every byte from `end` on is
// still there.
bool GoneUpTo(const std::string& text, const std::string& original, std::size_t end) {
  const auto address = reinterpret_cast<std::uintptr_t>(text.data());
  const std::size_t firstPage = (PageSize() - address % PageSize()) % PageSize();
  const std::size_t lastPage = end - (address + end) % PageSize();
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool gone = at >= firstPage && at < lastPage;
    if (text[at] != (gone ? '\0' : original[at])) return false;
  }
  return true;
}

TEST(TextPages, PagesGoOnlyBehindBothReadersAndOnlyFromTheLastShare) {
  const std::string original(64 * PageSize(), 'a');
  auto text = std::make_shared<const std::string>(original);
  auto otherShare = text;
  TTextPages pages(std::move(text));
  pages.Passed(TReader::Build, 40 * PageSize());
  pages.Passed(TReader::Check, 20 * PageSize());
  EXPECT_EQ(pages.Text(), original) << "another share lives";
  otherShare.reset();
#if defined(__linux__)
  pages.Passed(TReader::Check, 10 * PageSize());
  EXPECT_EQ(pages.Text(), original) << "a place before the one told changes nothing";
  pages.Passed(TReader::Check, 30 * PageSize());
  EXPECT_TRUE(GoneUpTo(pages.Text(), original, 30 * PageSize())) << "behind the check";
  pages.Passed(TReader::Check, original.size());
  EXPECT_TRUE(GoneUpTo(pages.Text(), original, 40 * PageSize())) << "behind the build";
  pages.Passed(TReader::Build, original.size());
  EXPECT_TRUE(GoneUpTo(pages.Text(), original, original.size()));
#endif
  EXPECT_EQ(pages.PassedBy(TReader::Check), original.size());
}

// The tree's build and the schema check of one text that goes behind both, in every order: the
// build ends before the check begins, the check before the build begins, or both at once. The
// check's errors and the tree are those of a text kept whole, and the text has gone.
TEST(TextPages, TheCheckBesideTheBuildFindsTheSameErrorsWhateverEndsFirst) {
  const TXmlSchemaPtr schemas[] = {TXmlSchema::FromFile(kSchemas / "itens.xsd"),
                                   TXmlSchema::FromFile(kSchemas / "itens-referidos.xsd")};
  enum class TOrder { BuildFirst, CheckFirst, AtOnce };
  for (const std::string_view lineBreak : {"\n", ""}) {
    const std::string xml = Items(lineBreak);
    const std::string tree = TXmlMappingWriter().Write(TXmlMappingBuilder().GetXml(xml), true);
    for (const TXmlSchemaPtr& schema : schemas) {
      const auto expected = schema->Validate(xml);
      ASSERT_EQ(expected.size(), schema == schemas[0] ? 4u : 5u) << schema->FileName();
      for (const TOrder order : {TOrder::BuildFirst, TOrder::CheckFirst, TOrder::AtOnce}) {
        SCOPED_TRACE(
            fmt::format("{} {}", schema->FileName().filename().string(), static_cast<int>(order)));
        TTextPages pages(std::make_shared<const std::string>(xml));
        std::vector<TXmlTextError> errors;
        const std::function<void()> check = [&] { errors = schema->Validate(pages); };
        IXmlDocumentNodePtr document;
        const std::function<void()> build = [&] {
          TXmlTextError error;
          document = TXmlMappingBuilder().TryGetXml(pages.Text(), error, [&](std::size_t passed) {
            pages.Passed(TReader::Build, passed);
          });
          pages.Passed(TReader::Build, xml.size());
        };
        if (order == TOrder::AtOnce) {
          std::thread checking(check);
          build();
          checking.join();
        } else if (order == TOrder::BuildFirst) {
          build();
          check();
        } else {
          check();
          build();
        }
        ExpectSameErrors(errors, expected);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(TXmlMappingWriter().Write(document, true), tree);
#if defined(__linux__)
        EXPECT_TRUE(GoneUpTo(pages.Text(), xml, xml.size()));
#endif
      }
    }
  }
}

TEST(TextPages, ASharedTextStaysWholeWhileAnotherShareLives) {
  const TXmlSchemaPtr schema = TXmlSchema::FromFile(kSchemas / "itens.xsd");
  const std::string xml = Items("");
  const auto expected = schema->Validate(xml);
  const auto text = std::make_shared<const std::string>(xml);
  TXml shared(text);
  shared.CheckSchemaAhead(schema);
  shared.ValidateReleasingText(schema);
  EXPECT_EQ(*text, xml);
  EXPECT_TRUE(shared.XmlErrors().empty());
  EXPECT_EQ(shared.DocumentNode()->DocumentElement()->LocalName(), "itens");
  // The document tells the schema's reasons in Portuguese.
  std::vector<TXmlTextError> portuguese = expected;
  for (TXmlTextError& error : portuguese) error.Reason = XmlErrorText(error);
  ExpectSameErrors(shared.SchemaErrors(schema), portuguese);
}

}  // namespace

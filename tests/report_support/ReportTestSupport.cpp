/*
 * Helpers that turn fixtures into something a report test can compare. Fixture text is converted
 * to UTF-8, optionally edited as plain text (elements repeated or numbered), then parsed and
 * bound. On the output side, pages, form records and spreadsheet packages are reduced to strings,
 * lists and maps. The edits work by text search on exact tags, not on a parsed tree, so they
 * depend on how the fixture spells its elements.
 */
#include "ReportTestSupport.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <map>
#include <memory>
#include <regex>

#include "platform/Files.h"
#include "platform/Windows1252.h"
#include "tiss/bindings/VersionRegistry.h"
#include "xml/XmlSchema.h"

namespace vexa::test {

double TFixedMetrics::WidthMm(std::string_view text, const reports::page::TFont& font) const {
  std::size_t characters = 0;
  // Continuation bytes of UTF-8 (10xxxxxx) are skipped, so characters are counted and not bytes:
  // "ção" has 5 bytes but counts 3, and at 8 pt measures 3 * 0.2 * 8 = 4.8 mm.
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  return static_cast<double>(characters) * 0.2 * font.SizePt;
}

double TFixedMetrics::LineHeightMm(const reports::page::TFont& font) const {
  return 0.45 * font.SizePt;
}

reports::TReportSettings FixedSettings() {
  reports::TReportSettings settings;
  settings.Metrics = std::make_shared<TFixedMetrics>();
  return settings;
}

std::filesystem::path ReportFixture(const std::string& name) {
  return std::filesystem::path(ZEZ_FIXTURES_DIR) / name;
}

std::vector<std::string> SchemaErrors(const std::string& text, const std::string& version) {
  // Keeps a schema per version for the life of the process. `schema` is a reference into the map,
  // so the assignment below also fills the cache, and later calls skip the load.
  static std::map<std::string, xml::TXmlSchemaPtr> schemas;
  auto& schema = schemas[version];
  if (!schema) {
    // The replace turns all dots into underscores, the one of the extension too, so the last four
    // characters are then put back: "tissV4.01.00.xsd" becomes "tissV4_01_00_xsd", then
    // "tissV4_01_00.xsd". The folder keeps the version with its dots.
    std::string file = "tissV" + version + ".xsd";
    std::replace(file.begin(), file.end(), '.', '_');
    file.replace(file.size() - 4, 4, ".xsd");
    schema = xml::TXmlSchema::FromFile(std::filesystem::path(ZEZ_SCHEMA_DIR) / version / file);
  }
  std::vector<std::string> errors;
  for (const auto& error : schema->Validate(text)) {
    errors.push_back(fmt::format("{}:{} {}", error.Line, error.Column, error.Reason));
  }
  return errors;
}

std::vector<std::string> FieldMismatches(const std::vector<reports::forms::TFormRecord>& pages,
                                         const std::vector<TFieldCase>& cases) {
  std::vector<std::string> mismatches;
  for (const TFieldCase& c : cases) {
    // Pages are counted from 0 in the cases and from 1 in the messages. Skipping the case here
    // keeps the lookup below within the vector.
    if (c.Page >= pages.size()) {
      mismatches.push_back(fmt::format("no page {}", c.Page + 1));
      continue;
    }
    const auto value = pages[c.Page].find(c.Field);
    // An absent field and an empty one look the same here, so a case expecting "" passes for both.
    const std::string actual = value == pages[c.Page].end() ? "" : value->second;
    if (actual != c.Value) {
      mismatches.push_back(fmt::format("page {} {}: \"{}\" instead of \"{}\"", c.Page + 1, c.Field,
                                       actual, c.Value));
    }
  }
  return mismatches;
}

TBoundFile BindText(const std::string& text) {
  TBoundFile bound;
  bound.Xml = xml::TXml::Create(text);
  bound.Arquivo = tiss::binding::ArquivoTissFactory().GetNewArquivoTiss(bound.Xml);
  return bound;
}

TBoundFile BindFile(const std::filesystem::path& fileName) {
  // The conversion has to come before the parsing, as BindText takes its text in UTF-8.
  return BindText(platform::windows1252::ToUtf8(platform::ReadRegularFile(fileName)));
}

std::string FixtureText(const std::string& name) {
  return platform::windows1252::ToUtf8(platform::ReadRegularFile(ReportFixture(name)));
}

namespace {

// Where the element of that name that starts at or after `from` begins and ends.
std::pair<std::size_t, std::size_t> ElementAt(std::string_view text, std::string_view name,
                                              std::size_t from) {
  // The start tag must match exactly: an element written with attributes is not found.
  const std::string start = "<" + std::string(name) + ">";
  const std::string end = "</" + std::string(name) + ">";
  const std::size_t begin = text.find(start, from);
  if (begin == std::string_view::npos) return {std::string_view::npos, std::string_view::npos};
  // Ends just past the first closing tag after the start, so the closing tag must be there and the
  // element must not contain another of its own name.
  return {begin, text.find(end, begin) + end.size()};
}

}  // namespace

std::string FirstElement(std::string_view text, std::string_view name) {
  const auto [begin, end] = ElementAt(text, name, 0);
  return begin == std::string_view::npos ? std::string()
                                         : std::string(text.substr(begin, end - begin));
}

std::string Repeated(std::string_view text, std::string_view name,
                     const std::vector<std::string>& copies) {
  const auto [begin, firstEnd] = ElementAt(text, name, 0);
  if (begin == std::string_view::npos) return std::string(text);
  std::size_t end = firstEnd;
  // Moves `end` on to the last element of that name. Whatever stands between the first and the
  // last, other elements included, is replaced with them.
  for (auto next = ElementAt(text, name, end); next.first != std::string_view::npos;
       next = ElementAt(text, name, end)) {
    end = next.second;
  }
  std::string joined;
  for (const std::string& copy : copies) joined += copy;
  return std::string(text.substr(0, begin)) + joined + std::string(text.substr(end));
}

std::string Numbered(std::string_view text, std::string_view name, std::string_view prefix) {
  std::string result(text);
  const std::string start = "<" + std::string(name) + ">";
  int number = 0;
  // The text changes length as it is edited, but only after the tag at `at`, so going on from at +
  // 1 finds the next element and not this one again.
  for (std::size_t at = result.find(start); at != std::string::npos;
       at = result.find(start, at + 1)) {
    const std::size_t content = at + start.size();
    // The content is taken to end at the next '<', which is why the element may hold text only; a
    // child element would end it early.
    const std::size_t close = result.find('<', content);
    result.replace(content, close - content, std::string(prefix) + std::to_string(++number));
  }
  return result;
}

std::string GuiaComEquipes(const std::string& fixture, std::string_view procedimento,
                           std::string_view membro, const std::vector<int>& equipes) {
  // Built from the inside out: the first procedure is copied with its members multiplied, then the
  // copies replace the guide's procedures. With `equipes` {2, 1} there are two procedures, of two
  // members and of one; an entry of 0 leaves a procedure without members.
  const std::string base = FixtureText(fixture);
  const std::string primeiro = FirstElement(base, procedimento);
  const std::string primeiroMembro = FirstElement(primeiro, membro);
  std::vector<std::string> procedimentos;
  for (const int membros : equipes) {
    procedimentos.push_back(
        Repeated(primeiro, membro,
                 std::vector<std::string>(static_cast<std::size_t>(membros), primeiroMembro)));
  }
  return Repeated(base, procedimento, procedimentos);
}

std::vector<std::string> RowValues(const std::map<std::string, std::string>& record,
                                   const std::string& field, int rows) {
  std::vector<std::string> values;
  // The field must contain {k}, as replace throws std::out_of_range for a position of npos. For
  // row 2, "Campo48_{k}" becomes "Campo48_2".
  const std::size_t at = field.find("{k}");
  for (int row = 1; row <= rows; ++row) {
    std::string name = field;
    name.replace(at, 3, std::to_string(row));
    const auto value = record.find(name);
    // Rows without a value are skipped, so a position in the result need not be the row's number.
    if (value != record.end() && !value->second.empty()) values.push_back(value->second);
  }
  return values;
}

std::vector<reports::page::TPage> AllPages(const reports::page::TPageDocument& document) {
  std::vector<reports::page::TPage> pages;
  for (int p = 0; p < document.PageCount(); ++p) pages.push_back(document.Page(p));
  return pages;
}

std::vector<std::string> PageTexts(const reports::page::TPage& page) {
  std::vector<std::string> texts;
  for (const auto& item : page.Items) {
    if (const auto* text = std::get_if<reports::page::TText>(&item)) texts.push_back(text->Text);
  }
  return texts;
}

std::string ZipEntry(const std::filesystem::path& file, const char* name) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
  // An archive that cannot be opened gives the same empty string as a missing entry.
  if (!archive) return {};
  std::string content;
  if (zip_file_t* entry = zip_fopen(archive, name, 0)) {
    char buffer[4096];
    zip_int64_t n;
    // zip_fread returns 0 at the end and -1 on an error, so `n` must be signed; either value ends
    // the loop.
    while ((n = zip_fread(entry, buffer, sizeof buffer)) > 0)
      content.append(buffer, static_cast<std::size_t>(n));
    zip_fclose(entry);
  }
  zip_close(archive);
  return content;
}

std::map<std::string, std::string> SheetCells(const std::filesystem::path& file) {
  std::vector<std::string> strings;
  const std::string shared = ZipEntry(file, "xl/sharedStrings.xml");
  // Cells refer to shared strings by position, so the order of this list matters. Only entries
  // made of a single <t> are matched.
  const std::regex si("<si><t[^>]*>([^<]*)</t></si>");
  for (auto it = std::sregex_iterator(shared.begin(), shared.end(), si);
       it != std::sregex_iterator(); ++it) {
    strings.push_back((*it)[1]);
  }
  std::map<std::string, std::string> cells;
  const std::string sheet = ZipEntry(file, "xl/worksheets/sheet1.xml");
  // The groups are the reference, the other attributes and the raw value. A cell with no value
  // does not match and is absent from the map.
  const std::regex c(R"re(<c r="([A-Z]+\d+)"([^>]*)><v>([^<]*)</v></c>)re");
  for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), c); it != std::sregex_iterator();
       ++it) {
    const std::string value = (*it)[3];
    const bool isShared = (*it)[2].str().find("t=\"s\"") != std::string::npos;
    // With t="s" the value is a 0-based index into the shared strings, and one beyond the list
    // makes `at` throw. Other values stay as the sheet's XML writes them.
    cells[(*it)[1]] = isShared ? strings.at(std::stoul(value)) : value;
  }
  return cells;
}

}  // namespace vexa::test

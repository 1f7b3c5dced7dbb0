#include "ReportTestSupport.h"

#include <zip.h>

#include <regex>

#include "platform/Files.h"
#include "platform/Windows1252.h"
#include "tiss/bindings/VersionRegistry.h"

namespace vexa::test {

double TFixedMetrics::WidthMm(std::string_view text, const reports::page::TFont& font) const {
  std::size_t characters = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  return static_cast<double>(characters) * 0.2 * font.SizePt;
}

double TFixedMetrics::LineHeightMm(const reports::page::TFont& font) const {
  return 0.45 * font.SizePt;
}

std::filesystem::path ReportFixture(const std::string& name) {
  return std::filesystem::path(ZEZ_FIXTURES_DIR) / name;
}

TBoundFile BindText(const std::string& text) {
  TBoundFile bound;
  bound.Xml = xml::TXml::Create(text);
  bound.Arquivo = tiss::binding::ArquivoTissFactory().GetNewArquivoTiss(bound.Xml);
  return bound;
}

TBoundFile BindFile(const std::filesystem::path& fileName) {
  return BindText(platform::windows1252::ToUtf8(platform::ReadRegularFile(fileName)));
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
  if (!archive) return {};
  std::string content;
  if (zip_file_t* entry = zip_fopen(archive, name, 0)) {
    char buffer[4096];
    zip_int64_t n;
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
  const std::regex si("<si><t[^>]*>([^<]*)</t></si>");
  for (auto it = std::sregex_iterator(shared.begin(), shared.end(), si);
       it != std::sregex_iterator(); ++it) {
    strings.push_back((*it)[1]);
  }
  std::map<std::string, std::string> cells;
  const std::string sheet = ZipEntry(file, "xl/worksheets/sheet1.xml");
  const std::regex c(R"re(<c r="([A-Z]+\d+)"([^>]*)><v>([^<]*)</v></c>)re");
  for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), c); it != std::sregex_iterator();
       ++it) {
    const std::string value = (*it)[3];
    const bool isShared = (*it)[2].str().find("t=\"s\"") != std::string::npos;
    cells[(*it)[1]] = isShared ? strings.at(std::stoul(value)) : value;
  }
  return cells;
}

}  // namespace vexa::test

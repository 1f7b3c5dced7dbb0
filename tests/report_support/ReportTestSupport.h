#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "reports/page/PageModel.h"
#include "reports/page/TextMetrics.h"
#include "tiss/model/BindingInterfaces.h"
#include "xml/Xml.h"

// What the report tests share: a fixed font measure, the fixtures bound, page texts.
namespace vexa::test {

// Every character 0.2 mm per point of the font wide, lines 0.45 mm per point apart: 8 pt text
// runs 1.6 mm a character.
class TFixedMetrics final : public reports::page::ITextMetrics {
 public:
  double WidthMm(std::string_view text, const reports::page::TFont& font) const override;
  double LineHeightMm(const reports::page::TFont& font) const override;
};

std::filesystem::path ReportFixture(const std::string& name);

// The file parsed and bound; the document is kept alive with the binding.
struct TBoundFile {
  xml::IXmlPtr Xml;
  tiss::binding::IArquivoTissPtr Arquivo;
};
TBoundFile BindFile(const std::filesystem::path& fileName);
TBoundFile BindText(const std::string& text);

// The texts of a page, in the order they were laid down.
std::vector<std::string> PageTexts(const reports::page::TPage& page);

// An entry of a zip package (an .xlsx), empty when absent.
std::string ZipEntry(const std::filesystem::path& file, const char* name);
// The cells of the package's first sheet by reference ("A1"), shared strings resolved.
std::map<std::string, std::string> SheetCells(const std::filesystem::path& file);

}  // namespace vexa::test

#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "reports/forms/FormReport.h"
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

// Report settings that measure text with TFixedMetrics.
reports::TReportSettings FixedSettings();

std::filesystem::path ReportFixture(const std::string& name);

// The file parsed and bound; the document is kept alive with the binding.
struct TBoundFile {
  xml::IXmlPtr Xml;
  tiss::binding::IArquivoTissPtr Arquivo;
};
TBoundFile BindFile(const std::filesystem::path& fileName);
TBoundFile BindText(const std::string& text);

// Every page of the document, drawn up.
std::vector<reports::page::TPage> AllPages(const reports::page::TPageDocument& document);

// The texts of a page, in the order they were laid down.
std::vector<std::string> PageTexts(const reports::page::TPage& page);

// The page records of every guide of the batch, as the form of that class makes them.
template <class TFormulario>
std::vector<reports::forms::TFormRecord> FormPages(const std::string& text) {
  const TBoundFile bound = BindText(text);
  return TFormulario("lote.xml", bound.Arquivo, reports::forms::kTodasAsGuias, FixedSettings())
      .CriarDTOs();
}

// The text of a fixture (a Windows-1252 file) in UTF-8.
std::string FixtureText(const std::string& name);

// Test batches made from a fixture by repeating its elements. Element names are qualified as
// the text writes them ("ans:equipeSadt").
// The first element of that name, start tag to end tag; empty when there is none.
std::string FirstElement(std::string_view text, std::string_view name);
// The text with the span from the first element of that name to the end of the last one
// replaced by the copies, in order (none takes the elements out); unchanged when there is no
// such element.
std::string Repeated(std::string_view text, std::string_view name,
                     const std::vector<std::string>& copies);
// The text with the content of every element of that name (a text-only element) replaced by
// the prefix and its 1-based position: "M1", "M2" ...
std::string Numbered(std::string_view text, std::string_view name, std::string_view prefix);

// The non-empty values of a page record's rows 1 to `rows` of a field spelt with {k}
// ("Campo48_{k}"), in row order.
std::vector<std::string> RowValues(const std::map<std::string, std::string>& record,
                                   const std::string& field, int rows);

// The fixture's guide with a procedure (element `procedimento`) per entry of `equipes`, each
// with that many team members (element `membro`): copies of its first procedure and member.
std::string GuiaComEquipes(const std::string& fixture, std::string_view procedimento,
                           std::string_view membro, const std::vector<int>& equipes);

// The errors of the ANS schema of that version on the text, "line:column reason" each.
std::vector<std::string> SchemaErrors(const std::string& text,
                                      const std::string& version = "4.01.00");

// The value of a field of one page record; empty when the record lacks it.
struct TFieldCase {
  std::size_t Page;
  const char* Field;
  const char* Value;
};
// The cases that the pages do not meet, "page 1 Campo07: \"x\" instead of \"y\"" each.
std::vector<std::string> FieldMismatches(const std::vector<reports::forms::TFormRecord>& pages,
                                         const std::vector<TFieldCase>& cases);

// An entry of a zip package (an .xlsx), empty when absent.
std::string ZipEntry(const std::filesystem::path& file, const char* name);
// The cells of the package's first sheet by reference ("A1"), shared strings resolved.
std::map<std::string, std::string> SheetCells(const std::filesystem::path& file);

}  // namespace vexa::test

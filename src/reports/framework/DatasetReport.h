#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "reports/framework/Report.h"

// A report that lists records under banded column headings, on one worksheet laid out as the
// listing templates are: the title in A1, the groups from row 3 (name, then "description:" in
// A and the value in D), the band and column headings, then one row per record with every
// other row shaded; the headings repeat at the top of every printed page.
namespace vexa::reports {

struct TListingColumn {
  std::string Heading;
  // In the worksheet; on a folded page, the share of its paper line.
  double WidthMm = 20;
  page::THorizontalAlign Align = page::THorizontalAlign::Left;
  sheet::TNumberFormat Format = sheet::TNumberFormat::General;
  // Worksheet columns the column covers (merged), sharing its width.
  int Span = 1;
  // For a column of codes (guide numbers, passwords, card numbers), the longest that the
  // schema allows: the column is never narrower than that many digits at the records' type,
  // so that a code never breaks across lines; the other columns give up the width.
  int CodeLength = 0;
};

struct TListingBand {
  std::string Caption;
  int FirstColumn = 0;
  int LastColumn = 0;
};

enum class TRowShading { OddRows, EveryRecord };

struct TListingLayout {
  std::string Title;
  page::TPageSize Size = page::kA4Landscape;
  std::vector<TListingBand> Bands = {};
  std::vector<TListingColumn> Columns = {};
  TRowShading Shading = TRowShading::OddRows;
  // The detail rows under each record (headings, then one row per detail), from this
  // worksheet column on, each cell one column wide.
  std::vector<TListingColumn> DetailColumns = {};
  int DetailFirstColumn = 1;
  // A listing wider than the page folds on paper: every record prints as stacked lines, each
  // holding the bands listed for it, their columns stretched to the page's width; the details
  // print under it, from the end of the first column, with widths of their own. Empty: the
  // paper shows the worksheet as it is.
  std::vector<std::vector<int>> PaperLines = {};
};

struct TListingRecord {
  std::vector<sheet::TCellValue> Values;
  std::vector<std::vector<sheet::TCellValue>> Details;
};

// A listing's records, each made when the worksheet or a page takes it: all of them at once would
// stand beside the rows they are made of, which the report keeps anyway. Asked from any thread.
class IListingRecords {
 public:
  virtual ~IListingRecords() = default;
  virtual std::size_t RecordCount() const = 0;
  virtual TListingRecord Record(std::size_t index) const = 0;
  // The details of the record at that position (its Details' size), counted without making it.
  virtual std::size_t DetailCount(std::size_t /*index*/) const { return 0; }
};

// The worksheet of a listing; its heading rows are the repeated rows of its print setup.
sheet::TSheet ListingSheet(const TListingLayout& layout, const std::vector<TGrupo>& grupos,
                           const IListingRecords& records, const page::ITextMetrics& metrics);

class TDatasetReport : public TReportBase {
 public:
  // The records are shared with the pages, which make their cells again as they are drawn.
  TDatasetReport(const std::filesystem::path& fileName, tiss::binding::IArquivoTiss* arquivoTiss,
                 TReportSettings settings, std::shared_ptr<const IListingRecords> records);

 protected:
  virtual const TListingLayout& Layout() const = 0;

 private:
  TReportContent Build() final;

  std::shared_ptr<const IListingRecords> FRecords;
};

}  // namespace vexa::reports

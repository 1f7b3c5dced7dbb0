/*
 * Turns a list of sheets into one workbook through libxlsxwriter. WriteXlsx opens the workbook on
 * a temporary path and passes the sheets one by one to WriteSheet, which sets up paper, columns,
 * rows and repeated rows before it writes the cells. The sheets share one TFormats, so equal
 * styles give one format across the workbook, and one TCellSteps, so the progress runs once from
 * start to end. Library errors go through Check and leave as EXlsxWriteError; a cancel leaves as
 * false. Once opened, the workbook is closed on every way out, because the close is also what
 * frees it.
 */
#include "reports/sheet/XlsxWriter.h"

#include <fmt/format.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/Files.h"

namespace vexa::reports::sheet {
namespace {

// Width units of a spreadsheet column: about one digit of the default font.
constexpr double kMmPerWidthUnit = 1.9;
// Row heights go to the library in points: 10 mm becomes about 28.35.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr uint8_t kPaperA4 = 9;

// Null for General: the caller then sets no number format and the cell keeps the spreadsheet's
// default. Quantity shows two to four decimals, so 1.5 reads 1.50 and 1.23456 reads 1.2346.
const char* NumberFormatText(TNumberFormat format) {
  switch (format) {
    case TNumberFormat::Integer:
      return "#,##0";
    case TNumberFormat::Amount:
      return "#,##0.00";
    case TNumberFormat::Quantity:
      return "#,##0.00##";
    case TNumberFormat::Date:
      return "dd/mm/yyyy";
    case TNumberFormat::General:
      break;
  }
  return nullptr;
}

// Packs the colour as 0xRRGGBB: 253, 226, 226 gives 0xFDE2E2.
uint32_t Rgb(page::TColor color) {
  return (uint32_t{color.R} << 16) | (uint32_t{color.G} << 8) | color.B;
}

uint8_t Alignment(page::THorizontalAlign align) {
  switch (align) {
    case page::THorizontalAlign::Left:
      return LXW_ALIGN_LEFT;
    case page::THorizontalAlign::Center:
      return LXW_ALIGN_CENTER;
    case page::THorizontalAlign::Right:
      return LXW_ALIGN_RIGHT;
  }
  // Reached only by a value outside the enumeration.
  return LXW_ALIGN_LEFT;
}

// One format object per distinct style, owned by the workbook.
class TFormats {
 public:
  // Keeps a plain pointer: the formats handed out die with the workbook and must not be used after
  // its close.
  explicit TFormats(lxw_workbook* workbook) : FWorkbook(workbook) {}

  lxw_format* For(const TCellStyle& style) {
    // The style itself is the key, so its ordering must tell apart all that the calls below read;
    // two styles that compare equal get the same format.
    auto found = FFormats.find(style);
    if (found != FFormats.end()) return found->second;
    lxw_format* format = workbook_add_format(FWorkbook);
    format_set_font_name(format, "DejaVu Sans");
    format_set_font_size(format, style.Font.SizePt);
    if (style.Font.Bold) format_set_bold(format);
    if (style.Font.Italic) format_set_italic(format);
    if (style.TextColor != page::kBlack) format_set_font_color(format, Rgb(style.TextColor));
    if (style.Fill) {
      format_set_pattern(format, LXW_PATTERN_SOLID);
      format_set_bg_color(format, Rgb(*style.Fill));
    }
    if (const char* number = NumberFormatText(style.Format)) format_set_num_format(format, number);
    format_set_align(format, Alignment(style.Align));
    // The library keeps horizontal and vertical alignment apart, so this second call adds to the
    // first and does not replace it.
    format_set_align(format, style.Wrap ? LXW_ALIGN_VERTICAL_TOP : LXW_ALIGN_VERTICAL_CENTER);
    if (style.Wrap) format_set_text_wrap(format);
    if (style.Border) format_set_border(format, LXW_BORDER_THIN);
    FFormats.emplace(style, format);
    return format;
  }

 private:
  lxw_workbook* FWorkbook;
  std::map<TCellStyle, lxw_format*> FFormats;
};

// The library's errors of its own files: the system's reason (a full disk, the file-size
// limit) is in errno then.
bool IsFileError(lxw_error error) {
  switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
      return true;
    default:
      return false;
  }
}

void Check(lxw_error error, const std::filesystem::path& fileName) {
  if (error == LXW_NO_ERROR) return;
  // Read before anything else: the calls that build the message may change errno.
  const int systemError = errno;
  std::string reason = lxw_strerror(error);
  // A zero errno means the system gave no reason, and the library's own text stands alone.
  if (IsFileError(error) && systemError != 0)
    reason += fmt::format(" ({})", std::strerror(systemError));
  throw EXlsxWriteError(
      fmt::format("Não foi possível gravar \"{}\": {}", fileName.string(), reason));
}

// The text as a spreadsheet cell holds it: at most 32,767 UTF-16 units, a longer one cut with
// the mark at its end.
std::string CellText(const std::string& text) {
  constexpr std::size_t kMaxUnits = 32767;
  constexpr std::string_view kMark = "…";
  // Trace for 32,768 plain letters: keep stops at 32,766 bytes, the last letter takes units past
  // the limit, and the result is 32,766 letters and the mark, 32,767 units. A text of exactly
  // 32,767 letters comes back whole.
  std::size_t units = 0;
  std::size_t keep = 0;  // bytes of the text that fit with the mark after them
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length of the UTF-8 sequence, so a cut falls between characters.
    // Four-byte characters lie beyond the 16-bit range and take two UTF-16 units.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    units += length == 4 ? 2 : 1;
    if (units > kMaxUnits) return text.substr(0, keep) + std::string(kMark);
    i += length;
    // The minimum matters when the text ends in the middle of a sequence: i then points past its
    // end.
    if (units <= kMaxUnits - 1) keep = std::min(i, text.size());
  }
  return text;
}

void WriteValue(lxw_worksheet* worksheet, const TCell& cell, lxw_format* format,
                const std::filesystem::path& fileName) {
  const auto row = static_cast<lxw_row_t>(cell.Row);
  const auto column = static_cast<lxw_col_t>(cell.Column);
  if (const auto* text = std::get_if<std::string>(&cell.Value)) {
    Check(worksheet_write_string(worksheet, row, column, CellText(*text).c_str(), format),
          fileName);
  } else if (const auto* number = std::get_if<double>(&cell.Value)) {
    // A spreadsheet number is finite: anything else is written as its text.
    if (std::isfinite(*number)) {
      Check(worksheet_write_number(worksheet, row, column, *number, format), fileName);
    } else {
      Check(worksheet_write_string(worksheet, row, column,
                                   DisplayText(cell.Value, cell.Style->Format).c_str(), format),
            fileName);
    }
  } else if (const auto* date = std::get_if<xml::TDate>(&cell.Value)) {
    // The time is midnight, so the cell holds a whole day.
    lxw_datetime value{date->Year, date->Month, date->Day, 0, 0, 0};
    Check(worksheet_write_datetime(worksheet, row, column, &value, format), fileName);
  } else {
    // A cell without a value is still written, since its fill and border come with the format.
    Check(worksheet_write_blank(worksheet, row, column, format), fileName);
  }
}

// The cells written so far, told to the progress when their percent moves; a cancel is asked
// for before each cell.
class TCellSteps {
 public:
  // The progress is kept by reference and must outlive this object.
  TCellSteps(const TOutputProgress& progress, std::size_t total)
      : FProgress(progress), FTotal(static_cast<int>(total)) {}

  bool Canceled() const { return FProgress.Canceled && FProgress.Canceled(); }

  void Done() {
    ++FDone;
    // Done runs once per counted cell, so the total is not zero here. The long long product holds
    // where an int would overflow, from about 21 million cells. With 250 cells the first two give
    // 0 and tell nothing; the third gives 1 and is told.
    const long long percent = FDone * 100LL / FTotal;
    if (percent == FPercent) return;
    FPercent = percent;
    if (FProgress.OnStep) FProgress.OnStep(FDone, FTotal);
  }

 private:
  const TOutputProgress& FProgress;
  int FTotal;
  int FDone = 0;
  long long FPercent = 0;
};

// False when cancelled.
bool WriteSheet(lxw_workbook* workbook, TFormats& formats, const TSheet& sheet,
                const std::filesystem::path& fileName, TCellSteps& steps) {
  lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.Name.c_str());
  // The library returns null for a name a sheet cannot have, such as one too long or already used
  // in the workbook.
  if (!worksheet) {
    throw EXlsxWriteError(fmt::format("Nome de planilha inválido: \"{}\"", sheet.Name));
  }
  worksheet_set_paper(worksheet, kPaperA4);
  if (sheet.Print.Size.Landscape()) {
    worksheet_set_landscape(worksheet);
  } else {
    worksheet_set_portrait(worksheet);
  }
  for (std::size_t c = 0; c < sheet.Columns.size(); ++c) {
    const auto column = static_cast<lxw_col_t>(c);
    // Widths go from millimetres to digits: a 38 mm column becomes 20 units wide.
    Check(worksheet_set_column(worksheet, column, column,
                               sheet.Columns[c].WidthMm / kMmPerWidthUnit, nullptr),
          fileName);
  }
  for (std::size_t r = 0; r < sheet.Rows.size(); ++r) {
    if (sheet.Rows[r].HeightMm) {
      Check(worksheet_set_row(worksheet, static_cast<lxw_row_t>(r),
                              *sheet.Rows[r].HeightMm * kPointsPerMm, nullptr),
            fileName);
    }
  }
  // A negative first row means that no rows repeat.
  if (sheet.Print.RepeatFirstRow >= 0) {
    Check(worksheet_repeat_rows(worksheet, static_cast<lxw_row_t>(sheet.Print.RepeatFirstRow),
                                static_cast<lxw_row_t>(sheet.Print.RepeatLastRow)),
          fileName);
  }
  for (const TCell& cell : sheet.Cells) {
    if (steps.Canceled()) return false;
    lxw_format* format = formats.For(*cell.Style);
    // The merge comes first: it writes an empty text in its first cell, which WriteValue then
    // replaces. The other way round the value would be lost. A merge spans columns of one row.
    if (cell.LastColumn > cell.Column) {
      Check(worksheet_merge_range(worksheet, static_cast<lxw_row_t>(cell.Row),
                                  static_cast<lxw_col_t>(cell.Column),
                                  static_cast<lxw_row_t>(cell.Row),
                                  static_cast<lxw_col_t>(cell.LastColumn), "", format),
            fileName);
    }
    WriteValue(worksheet, cell, format, fileName);
    steps.Done();
  }
  return true;
}

}  // namespace

bool WriteXlsx(const std::vector<TSheet>& sheets, const std::filesystem::path& fileName,
               const TOutputProgress& progress) {
  std::size_t cells = 0;
  // Counted over all sheets beforehand, so that the percent does not start again with each sheet.
  for (const TSheet& sheet : sheets) cells += sheet.Cells.size();
  TCellSteps steps(progress, cells);
  // The library writes only to a path: the safe write's temporary file, beside the target,
  // and the library's own scratch files in the same folder, never in a folder that others share.
  return platform::WriteFileSafelyThrough(fileName, [&](const std::filesystem::path& temporary) {
    // The option takes a non-const char pointer, hence a named string whose buffer lives longer
    // than the workbook.
    std::string folder = temporary.parent_path().string();
    lxw_workbook_options options{};
    options.tmpdir = folder.data();
    lxw_workbook* workbook = workbook_new_opt(temporary.c_str(), &options);
    if (!workbook) {
      throw EXlsxWriteError(fmt::format("Não foi possível criar \"{}\"", fileName.string()));
    }
    bool written = true;
    try {
      TFormats formats(workbook);
      for (const TSheet& sheet : sheets) {
        // After a cancel the remaining sheets are skipped without being added.
        written = written && WriteSheet(workbook, formats, sheet, fileName, steps);
      }
    } catch (...) {
      // Frees the workbook; its result is dropped so that the first error is the one reported.
      workbook_close(workbook);
      throw;
    }
    errno = 0;  // so that a reason found after the close is the close's own
    const lxw_error closed = workbook_close(workbook);
    // Asked before the close's result, so that a cancelled write ends as a cancel and not as an
    // error.
    if (!written) return false;
    Check(closed, fileName);
    return true;
  });
}

}  // namespace vexa::reports::sheet

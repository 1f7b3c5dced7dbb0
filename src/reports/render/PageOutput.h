#pragma once

#include <filesystem>
#include <stdexcept>

#include "reports/page/OutputProgress.h"
#include "reports/page/PageModel.h"

class QPagedPaintDevice;
class QPrinter;

// Pages of a document onto paged devices: the PDF file and the printer. These read only the
// immutable document, so they run on any thread while the window shows the same document.
namespace vexa::reports::render {

// The device could not be opened: a file that cannot be written, a printer that is gone.
class EPageOutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The steps are the pages being output.
using TPageProgress = TOutputProgress;

// Pages firstPage (1-based) to firstPage + count - 1, or to the end for a negative count,
// clamped to the document. False when cancelled before the last page; EPageOutputError when the
// device does not open.
bool PaintPages(QPagedPaintDevice& device, const page::TPageDocument& document, int firstPage,
                int count, const TPageProgress& progress);

// Writes the whole document as a PDF file, replacing it through the safe write. False when
// cancelled; then, as on a failure (platform::EFileError), the file is as it was.
bool ExportToPdf(const page::TPageDocument& document, const std::filesystem::path& fileName,
                 const TPageProgress& progress = {});

// Prints the pages to the printer as chosen (page range and all), in full-page mode.
bool PrintPages(QPrinter& printer, const page::TPageDocument& document, int firstPage, int count,
                const TPageProgress& progress);

}  // namespace vexa::reports::render

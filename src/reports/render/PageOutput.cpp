#include "reports/render/PageOutput.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

#include "platform/Files.h"
#include "reports/render/PageRenderer.h"

namespace vexa::reports::render {
namespace {

constexpr double kMmPerInch = 25.4;

QPageLayout LayoutOf(const page::TPageDocument& document) {
  const page::TPageSize& size = document.Size();
  const bool landscape = size.Landscape();
  const QSizeF portrait =
      landscape ? QSizeF(size.HeightMm, size.WidthMm) : QSizeF(size.WidthMm, size.HeightMm);
  return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

}  // namespace

bool PaintPages(QPagedPaintDevice& device, const page::TPageDocument& document, int firstPage,
                int count, const TPageProgress& progress) {
  const int pages = document.PageCount();
  const int first = std::clamp(firstPage, 1, std::max(pages, 1));
  const int last = count < 0 ? pages : std::min(pages, first + count - 1);
  const int total = std::max(0, last - first + 1);
  QPainter painter;
  if (!painter.begin(&device)) throw EPageOutputError("O dispositivo de saída não pôde ser aberto");
  const double dotsPerMm = device.logicalDpiX() / kMmPerInch;
  bool canceled = false;
  for (int p = first; p <= last; ++p) {
    if (progress.Canceled && progress.Canceled()) {
      canceled = true;
      break;
    }
    if (p > first) device.newPage();
    // Drawn up, painted and let go: the pages are never all held at once.
    PaintPage(painter, document.Page(p - 1), dotsPerMm);
    if (progress.OnPage) progress.OnPage(p - first + 1, total);
  }
  painter.end();
  return !canceled;
}

bool ExportToPdf(const page::TPageDocument& document, const std::filesystem::path& fileName,
                 const TPageProgress& progress) {
  // Made in memory and written whole: a failed or cancelled export leaves the file as it was.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(QString::fromStdString(document.Title()));
    writer.setCreator(QStringLiteral("ZezovedUROZ"));
    writer.setPageLayout(LayoutOf(document));
    if (!PaintPages(writer, document, 1, -1, progress)) return false;
  }
  const QByteArray& bytes = buffer.data();
  platform::WriteFileSafely(
      fileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  return true;
}

void ExportToPdf(IReport& report, const std::filesystem::path& fileName) {
  ExportToPdf(*report.Document(), fileName);
}

bool PrintPages(QPrinter& printer, const page::TPageDocument& document, int firstPage, int count,
                const TPageProgress& progress) {
  printer.setFullPage(true);
  printer.setPageLayout(LayoutOf(document));
  printer.setDocName(QString::fromStdString(document.Title()));
  return PaintPages(printer, document, firstPage, count, progress);
}

}  // namespace vexa::reports::render

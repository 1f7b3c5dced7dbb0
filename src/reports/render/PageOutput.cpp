#include "reports/render/PageOutput.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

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

// The PDF writer's output, handed on to the safe write in pieces of a fixed size. The writer
// does not look at what a write returns, so the first failure is kept here: it stops the pages
// and is raised once the writer is done.
class TSinkDevice final : public QIODevice {
 public:
  explicit TSinkDevice(const platform::TByteSink& sink) : FSink(sink) { open(WriteOnly); }

  bool isSequential() const override { return true; }
  bool Failed() const { return static_cast<bool>(FFailure); }

  // The rest of the bytes, then the first failure, if any.
  void Finish() {
    Pass();
    if (FFailure) std::rethrow_exception(FFailure);
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }

  qint64 writeData(const char* data, qint64 size) override {
    if (FFailure) return -1;
    FPending.append(data, static_cast<std::size_t>(size));
    if (FPending.size() >= kPieceSize) Pass();
    return FFailure ? -1 : size;
  }

 private:
  static constexpr std::size_t kPieceSize = std::size_t{256} << 10;

  void Pass() {
    if (FFailure || FPending.empty()) return;
    try {
      FSink(FPending);
    } catch (...) {
      FFailure = std::current_exception();
    }
    FPending.clear();
  }

  const platform::TByteSink& FSink;
  std::string FPending;
  std::exception_ptr FFailure;
};

// Prepares the pages from first to last (1-based) on a thread of its own, a few ahead of the
// painter: the drawing up and the placing of the texts run beside the PDF writer's drawing and
// compression, which stay on the painter's thread.
class TPagesAhead {
 public:
  TPagesAhead(const page::TPageDocument& document, int first, int last, int fontDpi,
              double dotsPerMm)
      : FDocument(document),
        FFirst(first),
        FLast(last),
        FThread([this, fontDpi, dotsPerMm] { Prepare(fontDpi, dotsPerMm); }) {}

  ~TPagesAhead() {
    {
      const std::lock_guard lock(FMutex);
      FStopped = true;
    }
    FChanged.notify_all();
    FThread.join();
  }

  TPagesAhead(const TPagesAhead&) = delete;
  TPagesAhead& operator=(const TPagesAhead&) = delete;

  // The next page, once prepared; what the preparing raised, raised here.
  TPreparedPage Next() {
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [&] { return !FReady.empty() || FFailure; });
    if (FReady.empty()) std::rethrow_exception(FFailure);
    TPreparedPage page = std::move(FReady.front());
    FReady.pop_front();
    FChanged.notify_all();
    return page;
  }

 private:
  static constexpr std::size_t kAhead = 2;

  void Prepare(int fontDpi, double dotsPerMm) {
    try {
      // Qt's fonts stay on the thread that made them.
      TPagePreparer preparer(fontDpi, dotsPerMm);
      for (int p = FFirst; p <= FLast; ++p) {
        {
          std::unique_lock lock(FMutex);
          FChanged.wait(lock, [&] { return FStopped || FReady.size() < kAhead; });
          if (FStopped) return;
        }
        // Drawn up, prepared, painted and let go: the pages are never all held at once.
        TPreparedPage page = preparer.Prepare(FDocument.Page(p - 1));
        const std::lock_guard lock(FMutex);
        FReady.push_back(std::move(page));
        FChanged.notify_all();
      }
    } catch (...) {
      const std::lock_guard lock(FMutex);
      FFailure = std::current_exception();
      FChanged.notify_all();
    }
  }

  const page::TPageDocument& FDocument;
  const int FFirst;
  const int FLast;
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::deque<TPreparedPage> FReady;
  std::exception_ptr FFailure;
  bool FStopped = false;
  // Last, so that it starts once the rest is made.
  std::thread FThread;
};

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
  {
    TPagesAhead ahead(document, first, last, device.logicalDpiY(), dotsPerMm);
    for (int p = first; p <= last; ++p) {
      if (progress.Canceled && progress.Canceled()) {
        canceled = true;
        break;
      }
      const TPreparedPage page = ahead.Next();
      if (p > first) device.newPage();
      PaintPreparedPage(painter, page);
      if (progress.OnStep) progress.OnStep(p - first + 1, total);
    }
  }
  painter.end();
  return !canceled;
}

bool ExportToPdf(const page::TPageDocument& document, const std::filesystem::path& fileName,
                 const TPageProgress& progress) {
  // Each page goes to the temporary file as it is painted; a failed or cancelled export leaves
  // the file as it was.
  return platform::WriteFileSafelyInPieces(fileName, [&](const platform::TByteSink& sink) {
    TSinkDevice device(sink);
    bool finished = false;
    {
      QPdfWriter writer(&device);
      writer.setTitle(QString::fromStdString(document.Title()));
      writer.setCreator(QStringLiteral("ZezovedUROZ"));
      writer.setPageLayout(LayoutOf(document));
      const TPageProgress stopOnFailure{
          progress.OnStep,
          [&] { return device.Failed() || (progress.Canceled && progress.Canceled()); }};
      finished = PaintPages(writer, document, 1, -1, stopOnFailure);
    }
    device.Finish();
    return finished;
  });
}

bool PrintPages(QPrinter& printer, const page::TPageDocument& document, int firstPage, int count,
                const TPageProgress& progress) {
  printer.setFullPage(true);
  printer.setPageLayout(LayoutOf(document));
  printer.setDocName(QString::fromStdString(document.Title()));
  return PaintPages(printer, document, firstPage, count, progress);
}

}  // namespace vexa::reports::render

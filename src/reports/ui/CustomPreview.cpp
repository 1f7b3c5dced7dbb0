/*
 * Shows a report's pages in a scrolled view with a tool bar, a panel of thumbnails and strips that
 * tell how printing and exporting go. The document shown is shared with the view and the thumbnail
 * model, and SetDocument replaces it in all three before ApplyZoom lays the pages out again.
 * ApplyZoom sets the view's size and returns to the page that was on top; ShowPageNumbers then
 * brings the page box, the arrows and the thumbnail in line with the scroll position. Pages are
 * drawn on workers, and a generation count rejects drawings that have gone stale. Output jobs also
 * run on workers, while a count of running jobs keeps most commands disabled.
 */
#include "reports/ui/CustomPreview.h"

#include <QAbstractListModel>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <map>
#include <set>

#include "platform/qt/QtExecutor.h"
#include "reports/render/PageRenderer.h"
#include "reports/ui/PreviewZoom.h"

namespace vexa::reports::ui {

namespace {

// The space above the first page, between pages and below the last one; PageTop, PageAt and
// SetZoom must agree on it.
constexpr int kGapPx = 14;
constexpr double kMmPerInch = 25.4;
// At 96 dots per inch an A4 page, 210 mm wide, gives a picture 79 pixels wide.
constexpr double kThumbnailZoom = 0.1;

// Rounds to the nearest pixel: 210 mm at 96 dots per inch is 793.7 and gives 794. The view's
// layout and RenderPage both take their size from here, so an image fills exactly the area kept
// for it.
QSize PagePixels(const page::TPageDocument& document, double dotsPerMm) {
  return QSize(static_cast<int>(document.Size().WidthMm * dotsPerMm + 0.5),
               static_cast<int>(document.Size().HeightMm * dotsPerMm + 0.5));
}

// Draws into a QImage, which Qt lets a thread other than the window's paint on; a QPixmap would
// tie the drawing to the window's thread.
QImage RenderPage(const page::TPageDocument& document, int index, double dotsPerMm) {
  const QSize size = PagePixels(document, dotsPerMm);
  QImage image(size, QImage::Format_RGB32);
  // Qt sizes fonts given in points by the image's own resolution, so it must match the scale drawn
  // at: 3.78 dots per mm is 3780 per metre.
  const int dotsPerMeter = static_cast<int>(dotsPerMm * 1000.0 + 0.5);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  // A new QImage holds undefined pixels until it is filled.
  image.fill(Qt::white);
  QPainter painter(&image);
  render::PaintPage(painter, document.Page(index), dotsPerMm);
  return image;
}

// The tool bar's pictures, packed into the program (from the Breeze theme) so that the preview
// looks the same on every desktop.
QIcon Icon(const char* path) {
  // "actions/22/zoom-in" becomes ":/preview/actions/22/zoom-in.svg".
  return QIcon(QStringLiteral(":/preview/%1.svg").arg(QLatin1String(path)));
}

}  // namespace

// The page numbers and, drawn only when the panel shows them, the small pictures of the pages.
class TThumbnailModel final : public QAbstractListModel {
 public:
  TThumbnailModel(page::TPageDocumentPtr document, double dotsPerMm, QObject* parent)
      : QAbstractListModel(parent), FDocument(std::move(document)), FDotsPerMm(dotsPerMm) {}

  QSize IconSize() const { return PagePixels(*FDocument, FDotsPerMm); }

  // Another document, or the same to be drawn again.
  void SetDocument(page::TPageDocumentPtr document) {
    // The pictures are dropped inside the reset, so the list cannot fetch an old one for the new
    // pages. The reset also clears the list's current row, which ShowPageNumbers sets again.
    beginResetModel();
    FDocument = std::move(document);
    FIcons.clear();
    endResetModel();
  }

  int rowCount(const QModelIndex& parent) const override {
    // A flat list: an entry has no children.
    return parent.isValid() ? 0 : FDocument->PageCount();
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole) return QString::number(index.row() + 1);
    if (role != Qt::DecorationRole) return {};
    // The list asks for a picture when it paints the entry. It is drawn here at once, on the
    // calling thread, and served from the map afterwards.
    auto cached = FIcons.find(index.row());
    if (cached == FIcons.end()) {
      // The panel shows a dozen at a time; a few screens of them are kept.
      if (FIcons.size() >= kKeptIcons) FIcons.erase(FIcons.begin());
      cached = FIcons
                   .emplace(index.row(),
                            QPixmap::fromImage(RenderPage(*FDocument, index.row(), FDotsPerMm)))
                   .first;
    }
    return cached->second;
  }

 private:
  static constexpr std::size_t kKeptIcons = 64;
  page::TPageDocumentPtr FDocument;
  double FDotsPerMm;
  // Mutable because data() is const and fills it on demand.
  mutable std::map<int, QPixmap> FIcons;
};

// The pages one under the other, drawn at the preview's zoom. A page is laid out and drawn on a
// worker when it comes into view, and only the pages around the view are kept.
class TPagesView final : public QWidget {
 public:
  TPagesView(page::TPageDocumentPtr document, platform::IExecutorPtr executor, QWidget* parent)
      : QWidget(parent), FDocument(std::move(document)), FExecutor(std::move(executor)) {}

  // The caller sets the zoom next, which lays the new pages out.
  void SetDocument(page::TPageDocumentPtr document) {
    // The view's size still fits the old page count until SetZoom runs.
    FDocument = std::move(document);
    Refresh();
  }
  // Forgets the pages drawn, and those on their way, so that they are drawn again.
  void Refresh() {
    FCache.clear();
    // Drawings under way carry the old number and are rejected when they end. Their pages stay in
    // FPending until then, so they are not asked for twice.
    ++FGeneration;
    update();
  }

  // Static, so that the preview can use the same scale for its thumbnails and its fit before or
  // without a view. At 96 dots per inch this is about 3.78.
  static double ScreenDotsPerMm(const QWidget* widget) {
    return widget->logicalDpiX() / kMmPerInch;
  }
  double DotsPerMm() const { return ScreenDotsPerMm(this) * FZoom; }
  QSize PageSize() const { return PagePixels(*FDocument, DotsPerMm()); }
  // With pages 1123 pixels high the first starts at 14 and the second at 1151.
  int PageTop(int index) const { return kGapPx + index * (PageSize().height() + kGapPx); }
  // The page whose area holds the height y (0-based).
  int PageAt(int y) const {
    const int pitch = PageSize().height() + kGapPx;
    const int count = FDocument->PageCount();
    // Each page's area reaches to the middle of the gaps around it. With a pitch of 1137, a height
    // of 1143 is still page 0 and 1144 is page 1. Heights outside the pages give the nearest one,
    // and an empty document gives 0.
    return std::clamp((y - kGapPx / 2) / std::max(pitch, 1), 0, std::max(count - 1, 0));
  }

  void SetZoom(double zoom, int viewportWidth) {
    FZoom = zoom;
    // The images kept were drawn for the old scale and no longer fit their areas.
    FCache.clear();
    ++FGeneration;
    const QSize page = PageSize();
    const int count = FDocument->PageCount();
    // At least as wide as the viewport, so that paintEvent can centre the page in it; a wider page
    // brings the horizontal scroll bar.
    resize(std::max(viewportWidth, page.width() + 2 * kGapPx),
           kGapPx + count * (page.height() + kGapPx));
    update();
  }

  // True when the page is drawn and kept, as the view shows it.
  bool PageDrawn(int index) const { return FCache.count(index) > 0; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(128, 134, 142));
    // PageAt answers 0 for an empty document, so without this a page that does not exist would be
    // asked for.
    if (FDocument->PageCount() == 0) return;
    const QSize page = PageSize();
    const int left = (width() - page.width()) / 2;
    // Only the pages that touch the area to repaint are visited, however long the document is.
    const int first = PageAt(event->rect().top());
    const int last = PageAt(event->rect().bottom());
    for (int i = first; i <= last; ++i) {
      const QRect area(left, PageTop(i), page.width(), page.height());
      // The page's shadow, three pixels down and right, which the page then covers in part.
      painter.fillRect(area.translated(3, 3), QColor(70, 70, 70));
      const auto cached = FCache.find(i);
      if (cached != FCache.end()) {
        painter.drawImage(area.topLeft(), cached->second);
      } else {
        // White paper stands in for the page until its drawing ends and calls update().
        painter.fillRect(area, Qt::white);
        Request(i);
      }
    }
    // Painting pages 4 and 5 keeps 2 to 7. The end of a request reads the same range to tell
    // whether its page is still wanted.
    FKeptFirst = first - kKeptAround;
    FKeptLast = last + kKeptAround;
    std::erase_if(FCache, [&](const auto& entry) {
      return entry.first < FKeptFirst || entry.first > FKeptLast;
    });
  }

 private:
  static constexpr int kKeptAround = 2;

  void Request(int index) {
    // A page already on its way is not asked for again, however often the view repaints meanwhile.
    if (!FPending.insert(index).second) return;
    // Shared by the two functions below: the worker fills it and the end moves it into the cache.
    auto image = std::make_shared<QImage>();
    FExecutor->Run(
        [document = FDocument, index, dotsPerMm = DotsPerMm(), image] {
          try {
            *image = RenderPage(*document, index, dotsPerMm);
          } catch (...) {
            // A page that cannot be drawn stays blank.
          }
        },
        [alive = std::weak_ptr<char>(FLifetime), this, index, generation = FGeneration, image] {
          // Nothing of the view may be touched before this check, since `this` may be gone.
          if (!alive.lock()) return;
          // Taken out before the checks below, whatever becomes of the image: a page left in the
          // set could never be requested again.
          FPending.erase(index);
          // A page drawn for pages since changed is asked for again at the next paint.
          if (generation != FGeneration) {
            update();
            return;
          }
          // Scrolled away while it was drawn: the image is dropped, and a later paint asks for the
          // page anew.
          if (index < FKeptFirst || index > FKeptLast) return;
          // An image left null by a failed drawing is stored too, so that the page is not tried
          // again at every paint.
          FCache.emplace(index, std::move(*image));
          update();
        });
  }

  page::TPageDocumentPtr FDocument;
  platform::IExecutorPtr FExecutor;
  double FZoom = 1.0;
  // Raised whenever the images drawn so far stop being valid: another document, another zoom or a
  // refresh.
  int FGeneration = 0;
  // These first values let the opening pages in until paintEvent sets the range.
  int FKeptFirst = 0;
  int FKeptLast = kKeptAround;
  std::map<int, QImage> FCache;
  std::set<int> FPending;
  // The worker's ends hold a weak reference: a view gone meanwhile drops them.
  std::shared_ptr<char> FLifetime = std::make_shared<char>();
};

// Without a parent the preview runs in a modal dialog, and the call returns null once that is
// closed. With one it becomes a child that covers the parent, and is returned while still open.
TFCustomPreview* TFCustomPreview::Display(IReportPtr report, QWidget* parent,
                                          std::shared_ptr<IPreviewDialogs> dialogs,
                                          TPreviewUsageLog log) {
  if (!dialogs) dialogs = std::make_shared<TQtPreviewDialogs>();
  if (!parent) {
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Pré-Visualizar"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* preview =
        new TFCustomPreview(std::move(report), std::move(dialogs), &dialog, std::move(log));
    layout->addWidget(preview);
    // Close() deletes a preview that sits in a dialog; its end is what closes the dialog and lets
    // exec() return.
    connect(preview, &QObject::destroyed, &dialog, &QDialog::accept);
    dialog.resize(1100, 800);
    dialog.exec();
    return nullptr;
  }
  auto* preview =
      new TFCustomPreview(std::move(report), std::move(dialogs), parent, std::move(log));
  preview->setWindowFlags(Qt::Widget);
  // Taken once from the parent's present size.
  preview->setGeometry(parent->rect());
  preview->show();
  preview->raise();
  return preview;
}

// FDocument is made from FReport, so FReport must stay declared before it in the class: members
// are initialised in the order of their declaration.
TFCustomPreview::TFCustomPreview(IReportPtr report, std::shared_ptr<IPreviewDialogs> dialogs,
                                 QWidget* parent, TPreviewUsageLog log)
    : QWidget(parent),
      FReport(std::move(report)),
      FDocument(FReport->Document()),
      FDialogs(std::move(dialogs)),
      FLog(std::move(log)) {
  setWindowTitle(QStringLiteral("Pré-Visualizar"));
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildToolBar();
  // The tool bar and the strips add themselves to the layout, so the order of these calls is their
  // order on screen, above the pages.
  BuildStrips();

  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  BuildThumbnails();
  body->addWidget(FSidePanel);
  FScroll = new QScrollArea(this);
  FScroll->setBackgroundRole(QPalette::Dark);
  FView = new TPagesView(FDocument, FExecutor, FScroll);
  FScroll->setWidget(FView);
  FScroll->setAlignment(Qt::AlignHCenter);
  // The fit follows the room the pages have: the window's size and the thumbnails panel.
  FScroll->viewport()->installEventFilter(this);
  body->addWidget(FScroll, 1);
  layout->addLayout(body, 1);
  connect(FScroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { ShowPageNumbers(); });

  HideStrips();
  // These calls come last because they reach into the tool bar, the view and the thumbnails, which
  // must all exist by now.
  SetCommandsEnabled(true);
  ApplyZoom();
  ShowPageNumbers();
}

// Left to Qt, the strips would be deleted by the base class's destructor, when this class's
// members are already gone.
TFCustomPreview::~TFCustomPreview() {
  // The workers stop at their next step and are awaited before anything of the window goes.
  for (TOutputStrip* strip : {FPrint.Strip, FPdf.Strip, FExcel}) delete strip;
}

void TFCustomPreview::BuildToolBar() {
  auto* bar = new QToolBar(this);
  bar->setIconSize(QSize(22, 22));
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  layout()->addWidget(bar);
  // Actions added as commands go into FCommands and are disabled while a job runs. Print stays out
  // of that list: StartJob disables it only during its own job, so it can be started beside an
  // export.
  auto add = [&](const QString& text, const QIcon& icon, auto slot, bool command = true) {
    QAction* action = bar->addAction(icon, text);
    action->setToolTip(text);
    connect(action, &QAction::triggered, this, slot);
    if (command) FCommands.append(action);
    return action;
  };
  FPrint.Action = add(
      QStringLiteral("Imprimir"), Icon("actions/22/document-print"), [this] { Print(); }, false);
  bar->addSeparator();
  FPdf.Action = add(QStringLiteral("Exportar para PDF"), Icon("mimetypes/22/application-pdf"),
                    [this] { ExportToPdf(); });
  add(QStringLiteral("Exportar para Excel"), Icon("mimetypes/22/x-office-spreadsheet"),
      [this] { ExportToExcel(); });
  bar->addSeparator();
  add(QStringLiteral("Ampliar"), Icon("actions/22/zoom-in"), [this] { SetZoom(ZoomIn(FZoom)); });
  FZoomBox = new QComboBox(bar);
  FZoomBox->setEditable(true);
  FZoomBox->setToolTip(QStringLiteral("Zoom"));
  FZoomBox->addItems({"25%", "50%", "75%", "100%", "150%", "200%", "Ajustar à Largura",
                      "Ajustar à Altura", "Página Inteira"});
  FZoomBox->setMinimumWidth(150);
  // A typed zoom is applied, never added to the list.
  FZoomBox->setInsertPolicy(QComboBox::NoInsert);
  bar->addWidget(FZoomBox);
  connect(FZoomBox->lineEdit(), &QLineEdit::returnPressed, this, [this] { ApplyTypedZoom(); });
  // Sent only when the user picks an entry, so the text that ApplyZoom writes into the box does
  // not come back here.
  connect(FZoomBox, &QComboBox::activated, this, [this](int index) {
    // In step with the first six entries of the box; the three after them are the fits, at 6, 7
    // and 8. A change to the list must be made in both places.
    static const double kZooms[] = {0.25, 0.5, 0.75, 1, 1.5, 2};
    if (index < 6) {
      SetZoom(kZooms[index]);
    } else if (index == 6) {
      FitWidth();
    } else if (index == 7) {
      FitHeight();
    } else {
      FitPage();
    }
  });
  add(QStringLiteral("Reduzir"), Icon("actions/22/zoom-out"), [this] { SetZoom(ZoomOut(FZoom)); });
  add(QStringLiteral("Zoom 100%"), Icon("actions/22/zoom-original"), [this] { SetZoom(1.0); });
  add(QStringLiteral("Ver Página Inteira"), Icon("actions/22/zoom-fit-page"),
      [this] { FitPage(); });
  add(QStringLiteral("Ajustar à Largura da Página"), Icon("actions/22/zoom-fit-width"),
      [this] { FitWidth(); });
  bar->addSeparator();
  // A checkable action hands its new state to the slot, which is where the `on` of these slots
  // comes from.
  auto check = [&](const QString& text, const char* icon, auto slot) {
    QAction* action = add(text, Icon(icon), slot);
    action->setCheckable(true);
    return action;
  };
  FThumbnailsAction = check(QStringLiteral("Exibir/Ocultar Miniaturas"), "actions/22/view-preview",
                            [this](bool on) { ShowThumbnails(on); });
  check(QStringLiteral("Exibir/Ocultar Linhas do Grid"), "actions/22/format-border-set-all",
        [this](bool on) { ShowGridLines(on); });
  check(QStringLiteral("Exibir/Ocultar Títulos"), "actions/22/table",
        [this](bool on) { ShowHeadings(on); });
  add(QStringLiteral("Recalcular"), Icon("actions/22/view-refresh"), [this] { Recalcular(); });
  bar->addSeparator();
  FFirstAction =
      add(QStringLiteral("Primeira Página"), Icon("actions/22/go-first"), [this] { ShowPage(1); });
  FPreviousAction = add(QStringLiteral("Página Anterior"), Icon("actions/22/go-previous"),
                        [this] { ShowPage(FirstPageShown() - 1); });
  FPageBox = new QLineEdit(bar);
  FPageBox->setToolTip(QStringLiteral("Número da Página"));
  FPageBox->setMaximumWidth(48);
  FPageBox->setAlignment(Qt::AlignCenter);
  bar->addWidget(FPageBox);
  // Sent on Return and also when the box loses the focus.
  connect(FPageBox, &QLineEdit::editingFinished, this, [this] { GoToTypedPage(); });
  FTotalPages = new QLabel(bar);
  FTotalPages->setContentsMargins(6, 0, 6, 0);
  bar->addWidget(FTotalPages);
  FNextAction = add(QStringLiteral("Próxima Página"), Icon("actions/22/go-next"),
                    [this] { ShowPage(FirstPageShown() + 1); });
  FLastAction = add(QStringLiteral("Última Página"), Icon("actions/22/go-last"),
                    [this] { ShowPage(PageCount()); });
  // Takes the free width and pushes the close button to the right end.
  auto* spacer = new QWidget(bar);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  bar->addWidget(spacer);
  // Added past the helper, so it is not a command and stays usable while a job runs.
  QAction* close = bar->addAction(Icon("actions/22/window-close"), QStringLiteral("Fechar"));
  connect(close, &QAction::triggered, this, [this] { Close(); });
}

// Makes a progress strip for each kind of output, and error and success strips for printing and
// PDF. The spreadsheet export has no such pair: it reports through dialogs. The constructor hides
// them all afterwards.
void TFCustomPreview::BuildStrips() {
  auto strip = [this](const QColor& colour) {
    auto* frame = new QFrame(this);
    // Without it the frame would not paint the palette's colour.
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, colour);
    frame->setPalette(palette);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(10, 4, 10, 4);
    layout()->addWidget(frame);
    return frame;
  };
  auto closeButton = [](QFrame* frame) {
    auto* button = new QPushButton(QStringLiteral("Fechar"), frame);
    frame->layout()->addWidget(button);
    connect(button, &QPushButton::clicked, frame, &QWidget::hide);
  };
  auto progress = [this](const QString& caption) {
    auto* frame = new TOutputStrip(caption, this);
    layout()->addWidget(frame);
    return frame;
  };
  FPrint.ErrorPrefix = QStringLiteral("Erro ao imprimir: ");
  FPrint.Strip = progress(QStringLiteral("Imprimindo..."));
  FPdf.ErrorPrefix = QStringLiteral("Erro ao exportar para PDF: ");
  FPdf.Strip = progress(ExportCaption(render::TExportKind::Pdf));
  FExcel = progress(ExportCaption(render::TExportKind::Xlsx));
  // Fills in the two members that StartJob uses to show a failure, so it must run for each
  // TJobStrip before its first job.
  auto error = [&](TJobStrip& kind) {
    kind.ErrorStrip = strip(QColor(253, 226, 226));
    kind.ErrorLabel = new QLabel(kind.ErrorStrip);
    kind.ErrorStrip->layout()->addWidget(kind.ErrorLabel);
    // The cast holds because the strip helper gives its frames a QHBoxLayout.
    static_cast<QHBoxLayout*>(kind.ErrorStrip->layout())->addStretch(1);
    closeButton(kind.ErrorStrip);
  };
  error(FPdf);
  error(FPrint);
  auto ok = [&](const QString& text) {
    QFrame* frame = strip(QColor(224, 242, 226));
    frame->layout()->addWidget(new QLabel(text, frame));
    static_cast<QHBoxLayout*>(frame->layout())->addStretch(1);
    return frame;
  };
  FPrint.OkStrip = ok(QStringLiteral("Impressão finalizada com sucesso"));
  closeButton(FPrint.OkStrip);
  FPdf.OkStrip = ok(QStringLiteral("Arquivo PDF criado com sucesso"));
  auto* open = new QPushButton(QStringLiteral("Abrir arquivo gerado"), FPdf.OkStrip);
  FPdf.OkStrip->layout()->addWidget(open);
  // The name is read at the click, so the button opens the file of the latest PDF export.
  connect(open, &QPushButton::clicked, this, [this] { AbrirArquivoGerado(FPdfFileName); });
  closeButton(FPdf.OkStrip);
}

void TFCustomPreview::BuildThumbnails() {
  FSidePanel = new QWidget(this);
  auto* column = new QVBoxLayout(FSidePanel);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new QLabel(QStringLiteral("  Miniaturas"), FSidePanel));
  FThumbnails = new QListView(FSidePanel);
  // One column of pages, scrolled up and down only.
  FThumbnails->setViewMode(QListView::IconMode);
  FThumbnails->setFlow(QListView::TopToBottom);
  FThumbnails->setWrapping(false);
  FThumbnails->setMovement(QListView::Static);
  FThumbnails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FThumbnails->setSpacing(6);
  // Every page has the same size: the list lays out thousands of pages without drawing them.
  FThumbnails->setUniformItemSizes(true);
  FThumbnailModel = new TThumbnailModel(
      FDocument, TPagesView::ScreenDotsPerMm(this) * kThumbnailZoom, FThumbnails);
  FThumbnails->setModel(FThumbnailModel);
  const QSize iconSize = FThumbnailModel->IconSize();
  FThumbnails->setIconSize(iconSize);
  // For a picture 79 pixels wide: 79 + 12 + 8, and the scroll bar's width on top.
  FThumbnails->setFixedWidth(iconSize.width() + 2 * FThumbnails->spacing() + 8 +
                             style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  column->addWidget(FThumbnails, 1);
  // Connected after setModel, which gives the list a new selection model.
  connect(FThumbnails->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            const int row = current.row();
            // The row is -1 when nothing is current. A row that is already the page shown is left
            // alone, so the view does not jump to that page's top.
            if (row >= 0 && row + 1 != FirstPageShown()) ShowPage(row + 1);
          });
  FSidePanel->hide();
}

void TFCustomPreview::SetDocument(page::TPageDocumentPtr document) {
  FDocument = std::move(document);
  FView->SetDocument(FDocument);
  // Must come before ApplyZoom, which ends by selecting a row of this model.
  FThumbnailModel->SetDocument(FDocument);
  ApplyZoom();
}

void TFCustomPreview::ShowGridLines(bool on) {
  // The options are kept, since a later toggle of the other one and the exports use them too.
  FPrintOptions.GridLines = on;
  SetDocument(FReport->Document(FPrintOptions));
}

void TFCustomPreview::ShowHeadings(bool on) {
  FPrintOptions.Headings = on;
  SetDocument(FReport->Document(FPrintOptions));
}

void TFCustomPreview::Recalcular() {
  // The listings hold no formulas: their values are final, so the pages are drawn again.
  FView->Refresh();
  FThumbnailModel->SetDocument(FDocument);
  // The thumbnail list lost its current row in the reset above; this selects it again. Zoom and
  // scroll position stay as they are.
  ShowPageNumbers();
}

void TFCustomPreview::ShowThumbnails(bool on) {
  // The panel takes its width from the pages, whose viewport is resized; eventFilter then renews a
  // fit in force.
  FSidePanel->setVisible(on);
}

void TFCustomPreview::HideStrips() {
  for (QFrame* frame : {static_cast<QFrame*>(FPrint.Strip), static_cast<QFrame*>(FPdf.Strip),
                        static_cast<QFrame*>(FExcel), FPdf.ErrorStrip, FPrint.ErrorStrip,
                        FPrint.OkStrip, FPdf.OkStrip}) {
    frame->hide();
  }
}

// Counts the jobs that hold the commands disabled. With an export and a print running the count is
// 2: the first to end brings it to 1 and nothing is enabled, the second brings it to 0. The floor
// at zero absorbs the constructor's opening call, which has no disabling call before it.
void TFCustomPreview::SetCommandsEnabled(bool enable) {
  FDisabledCount = std::max(0, FDisabledCount + (enable ? -1 : 1));
  if (enable && FDisabledCount > 0) return;
  for (QAction* action : FCommands) action->setEnabled(enable);
  // The loop has just enabled the page arrows as well; this disables again those that lead nowhere
  // from the page shown.
  if (enable) ShowPageNumbers();
}

int TFCustomPreview::PageCount() const {
  return FDocument->PageCount();
}

// Counted from 1; 0 when there are no pages.
int TFCustomPreview::FirstPageShown() const {
  if (PageCount() == 0) return 0;
  return FView->PageAt(FScroll->verticalScrollBar()->value()) + 1;
}

void TFCustomPreview::ShowPage(int page) {
  if (PageCount() == 0) return;
  const int index = std::clamp(page, 1, PageCount()) - 1;
  // Half a gap above the page is where PageAt starts to count it, so FirstPageShown gives this
  // page back. Near the end the scroll bar may stop sooner and an earlier page stays on top.
  FScroll->verticalScrollBar()->setValue(FView->PageTop(index) - kGapPx / 2);
  // Needed even so: the scroll bar sends no signal when its value does not change.
  ShowPageNumbers();
}

void TFCustomPreview::ShowPageNumbers() {
  const int first = FirstPageShown();
  FPageBox->setText(QString::number(first));
  FTotalPages->setText(QStringLiteral("de %1").arg(PageCount()));
  const bool idle = FDisabledCount == 0;
  FFirstAction->setEnabled(idle && first > 1);
  FPreviousAction->setEnabled(idle && first > 1);
  FNextAction->setEnabled(idle && first < PageCount());
  FLastAction->setEnabled(idle && first < PageCount());
  // With no pages both sides are -1 and no row is selected.
  if (FThumbnails->currentIndex().row() != first - 1) {
    // Otherwise the new row would call ShowPage and scroll the view to the top of a page the user
    // is only scrolling through.
    const QSignalBlocker block(FThumbnails->selectionModel());
    FThumbnails->setCurrentIndex(FThumbnails->model()->index(first - 1, 0));
  }
  // The thumbnail of the page shown stays in sight.
  FThumbnails->scrollTo(FThumbnails->currentIndex());
}

void TFCustomPreview::GoToTypedPage() {
  bool ok = false;
  const int page = FPageBox->text().trimmed().toInt(&ok);
  if (ok) ShowPage(page);
  // Runs for a bad number as well: it replaces what was typed with the page really shown.
  ShowPageNumbers();
}

void TFCustomPreview::SetZoom(double zoom) {
  // A zoom chosen outright ends the fit, so a resize no longer changes it.
  FFit = TFit::None;
  FZoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  ApplyZoom();
}

void TFCustomPreview::FitWidth() {
  // The fit is remembered and not just applied: eventFilter works it out again when the viewport
  // changes size.
  FFit = TFit::Width;
  ApplyZoom();
}

void TFCustomPreview::FitHeight() {
  FFit = TFit::Height;
  ApplyZoom();
}

void TFCustomPreview::FitPage() {
  FFit = TFit::Page;
  ApplyZoom();
}

void TFCustomPreview::ApplyZoom() {
  // Read before the zoom changes, because the same scroll position would then fall on another
  // page.
  const int page = FirstPageShown();
  const double dotsPerMm = TPagesView::ScreenDotsPerMm(this);
  // Room for the vertical scroll bar, so that fitting the width never needs a horizontal one.
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Measured from the scroll area, whose size does not change when a scroll bar comes or goes. An
  // area 1000 pixels wide with a 16-pixel bar leaves 1000 - 28 - 16 - 4 = 952 for the page.
  const QSize view = FScroll->size() - QSize(2 * kGapPx + scrollBar + 4, 2 * kGapPx + 4);
  const double width = FitZoom(view.width(), FDocument->Size().WidthMm, dotsPerMm);
  const double height = FitZoom(view.height(), FDocument->Size().HeightMm, dotsPerMm);
  switch (FFit) {
    case TFit::Width:
      FZoom = width;
      break;
    case TFit::Height:
      FZoom = height;
      break;
    case TFit::Page:
      // The smaller of the two, so that the page fits both ways.
      FZoom = std::min(width, height);
      break;
    case TFit::None:
      break;
  }
  FView->SetZoom(FZoom, FScroll->viewport()->width());
  FZoomBox->setEditText(QString::fromStdString(ZoomText(FZoom)));
  // FirstPageShown is 0 for a document without pages, hence the minimum of 1.
  ShowPage(std::max(page, 1));
}

bool TFCustomPreview::eventFilter(QObject* watched, QEvent* event) {
  // The viewport has its new size only once the scroll area has laid it out.
  if (watched == FScroll->viewport() && event->type() == QEvent::Resize && FFit != TFit::None) {
    ApplyZoom();
  }
  // The event is only watched, and the base class decides whether it goes on to the viewport.
  return QWidget::eventFilter(watched, event);
}

void TFCustomPreview::ApplyTypedZoom() {
  if (const std::optional<double> zoom = TypedZoom(FZoomBox->currentText().toStdString())) {
    SetZoom(*zoom);
  } else {
    // Text that is no zoom is replaced with the zoom in force.
    FZoomBox->setEditText(QString::fromStdString(ZoomText(FZoom)));
  }
}

void TFCustomPreview::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (FPageBox->hasFocus()) {
      // In the page box Escape only undoes the typing.
      ShowPageNumbers();
    } else {
      Close();
    }
    // Not passed on, so a dialog around the preview does not act on the same key.
    return;
  }
  QWidget::keyPressEvent(event);
}

void TFCustomPreview::Close() {
  // An export the user can no longer see is not left to replace its file later: it stops,
  // and the old file stays as it was.
  CancelPdf();
  CancelExcel();
  // Embedded in another widget, the preview is only hidden and its owner may show it again. In a
  // dialog or on its own it is deleted once control is back in the event loop, as it may be inside
  // one of its own slots now.
  if (parentWidget() && !qobject_cast<QDialog*>(parentWidget())) {
    hide();
  } else {
    deleteLater();
  }
}

bool TFCustomPreview::PageDrawn(int page) const {
  // Pages count from 1 here and from 0 in the view.
  return FView->PageDrawn(page - 1);
}

bool TFCustomPreview::JobsRunning() const {
  return FPrint.Strip->Running() || FPdf.Strip->Running() || FExcel->Running();
}

// Names the PDF export first should both run; a print is no export and gives nothing.
std::optional<render::TExportKind> TFCustomPreview::RunningExport() const {
  if (FPdf.Strip->Running()) return render::TExportKind::Pdf;
  if (FExcel->Running()) return render::TExportKind::Xlsx;
  return std::nullopt;
}

// The end of the job keeps a reference to `job`, so it must be a member of the preview and not a
// local. Strips of the previous run are hidden first, so that an old result is not taken for the
// new one.
void TFCustomPreview::StartJob(TJobStrip& job, TOutputJob::TWork work) {
  SetCommandsEnabled(false);
  job.Action->setEnabled(false);
  job.OkStrip->hide();
  job.ErrorStrip->hide();
  job.Strip->Start(FExecutor, std::move(work), [this, &job](bool ok, const QString& message) {
    if (ok) {
      job.OkStrip->show();
    } else {
      job.ErrorLabel->setText(job.ErrorPrefix + message);
      job.ErrorStrip->show();
    }
    SetCommandsEnabled(true);
    // Done apart from SetCommandsEnabled, because the print action is not in FCommands.
    job.Action->setEnabled(true);
  });
}

void TFCustomPreview::Print() {
  // Shared with the worker, which still needs the printer after this method has returned.
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  const std::optional<TPageRange> range = FDialogs->ChoosePrinter(this, *printer, PageCount());
  // No range means that the user gave up; the usage is logged only after this.
  if (!range) return;
  if (FLog.Imprimir) FLog.Imprimir(FReport->Name());
  // The worker draws from the immutable pages, never from what the window is painting.
  StartJob(FPrint, [printer, document = FDocument, range](const render::TPageProgress& progress) {
    return render::PrintPages(*printer, *document, range->FirstPage, range->PageCount, progress);
  });
}

void TFCustomPreview::ExportToPdf() {
  const QString fileName = FDialogs->AskPdfFileName(this);
  if (fileName.isEmpty()) return;
  if (FLog.ExportarParaPDF) FLog.ExportarParaPDF(FReport->Name());
  // Set before the job starts, for the button of the success strip.
  FPdfFileName = fileName;
  // The pages as shown: laid out with the print options chosen.
  StartJob(FPdf, ExportWork(render::TExportKind::Pdf, FReport, FPrintOptions,
                            std::filesystem::path(fileName.toStdString())));
}

void TFCustomPreview::ExportToExcel() {
  const QString fileName = FDialogs->AskSpreadsheetFileName(this);
  if (fileName.isEmpty()) return;
  if (FLog.ExportarParaExcel) FLog.ExportarParaExcel(FReport->Name());
  // Written on a worker from the report's finished sheets; the window keeps drawing meanwhile.
  // A cancel is the user's own choice and says nothing; the old file stays as it was.
  SetCommandsEnabled(false);
  // Started directly and not through StartJob, because FExcel is a bare strip without error and
  // success strips.
  FExcel->Start(
      FExecutor,
      ExportWork(render::TExportKind::Xlsx, FReport, FPrintOptions,
                 std::filesystem::path(fileName.toStdString())),
      [this, fileName](bool ok, const QString& message) {
        // Comes before the returns below: each end must undo the one disabling call above, or the
        // commands would stay disabled.
        SetCommandsEnabled(true);
        if (FExcel->Canceled()) return;
        if (!ok) {
          FDialogs->ShowError(
              this,
              QStringLiteral("Não foi possível exportar o arquivo %1: %2").arg(fileName, message));
        } else if (FDialogs->AskOpenGeneratedFile(this)) {
          AbrirArquivoGerado(fileName);
        }
      },
      ExportSteps(render::TExportKind::Xlsx));
}

void TFCustomPreview::CancelPrint() {
  FPrint.Strip->Cancel();
}

void TFCustomPreview::CancelPdf() {
  // Close calls this and CancelExcel whether an export is running or not.
  FPdf.Strip->Cancel();
}

void TFCustomPreview::CancelExcel() {
  FExcel->Cancel();
}

void TFCustomPreview::AbrirArquivoGerado(const QString& fileName) {
  // The answer may come when the preview is already deleted; the QPointer is null then and nothing
  // is shown.
  FDialogs->OpenFile(fileName, [self = QPointer<TFCustomPreview>(this), fileName] {
    if (!self) return;
    self->FDialogs->ShowError(self, QStringLiteral("Não há programa no sistema para abrir o "
                                                   "arquivo %1. Ele foi gravado e pode ser "
                                                   "aberto por outro programa.")
                                        .arg(fileName));
  });
}

}  // namespace vexa::reports::ui

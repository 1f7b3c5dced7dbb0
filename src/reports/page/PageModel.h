#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The page model every report produces: pages of positioned boxes, lines, texts and images, in
// millimetres from the page's top-left corner. A document never changes once made, so the
// screen, the printer and the PDF writer may read it at the same time from any thread; its pages
// may be drawn up only when asked for, so that a listing of thousands of pages never holds them
// all.
namespace vexa::reports::page {

struct TRectMm {
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
  double Right() const { return X + Width; }
  double Bottom() const { return Y + Height; }
};

struct TColor {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  auto operator<=>(const TColor&) const = default;
};

inline constexpr TColor kBlack{0, 0, 0};
inline constexpr TColor kWhite{255, 255, 255};

enum class THorizontalAlign { Left, Center, Right };
enum class TVerticalAlign { Top, Middle, Bottom };

struct TFont {
  double SizePt = 8;
  bool Bold = false;
  bool Italic = false;
  auto operator<=>(const TFont&) const = default;
};

// A filled and/or outlined rectangle.
struct TBox {
  TRectMm Rect;
  std::optional<TColor> Fill;
  std::optional<TColor> Border;
  double BorderWidthMm = 0.2;
};

struct TLine {
  double X1 = 0;
  double Y1 = 0;
  double X2 = 0;
  double Y2 = 0;
  TColor Color = kBlack;
  double WidthMm = 0.2;
};

// Text inside a rectangle. Without WordWrap the text stays on one line and is clipped to the
// rectangle; with it, lines break at the text's line breaks, then between words, and stand in
// the rectangle as VAlign puts them (the builder has already fitted the text to the rectangle).
struct TText {
  TRectMm Rect;
  std::string Text;
  TFont Font;
  THorizontalAlign HAlign = THorizontalAlign::Left;
  TVerticalAlign VAlign = TVerticalAlign::Middle;
  TColor Color = kBlack;
  bool WordWrap = false;
};

// A picture of the program's resources, by name ("logo"), scaled into the rectangle keeping
// its proportions.
struct TImage {
  TRectMm Rect;
  std::string ResourceName;
};

using TPageItem = std::variant<TBox, TLine, TText, TImage>;

struct TPage {
  std::vector<TPageItem> Items;
};

struct TPageSize {
  double WidthMm = 210;
  double HeightMm = 297;
  bool Landscape() const { return WidthMm > HeightMm; }
};

inline constexpr TPageSize kA4Portrait{210, 297};
inline constexpr TPageSize kA4Landscape{297, 210};

class TPageDocument {
 public:
  // Draws up the page of that index (from 0); called from any thread, at the same time.
  using TPageMaker = std::function<TPage(int index)>;

  TPageDocument(std::string title, TPageSize size, int pageCount, TPageMaker makePage);

  const std::string& Title() const { return FTitle; }
  const TPageSize& Size() const { return FSize; }
  int PageCount() const { return FPageCount; }
  // A page of 0 to PageCount() - 1, drawn up anew each time when the document makes its pages
  // on demand.
  TPage Page(int index) const;

 private:
  std::string FTitle;
  TPageSize FSize;
  int FPageCount = 0;
  TPageMaker FMakePage;
};
// Pages made beforehand, handed out as a document's maker.
TPageDocument::TPageMaker StoredPages(std::vector<TPage> pages);

using TPageDocumentPtr = std::shared_ptr<const TPageDocument>;

}  // namespace vexa::reports::page

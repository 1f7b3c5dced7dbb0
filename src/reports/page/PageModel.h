#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The page model every report produces: pages of positioned boxes, lines, texts and images, in
// millimetres from the page's top-left corner. A document is built once and never changes, so
// the screen, the printer and the PDF writer may read it at the same time from any thread.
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
// rectangle; with it, lines break between words (the builder has already sized the rectangle).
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

struct TPageDocument {
  std::string Title;
  TPageSize Size;
  std::vector<TPage> Pages;
};
using TPageDocumentPtr = std::shared_ptr<const TPageDocument>;

}  // namespace vexa::reports::page

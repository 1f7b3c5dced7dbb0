#pragma once

#include <memory>

#include "reports/page/TextMetrics.h"

class QFont;
class QImage;

// The measure of the fonts the renderer draws with (DejaVu Sans), taken at the PDF writer's
// resolution so that lines break where they will print. Needs a QGuiApplication.
namespace vexa::reports::render {

// The font of a page item, in points, without hinting (the same shapes on screen and paper),
// kerning or ligatures.
QFont ReportFont(const page::TFont& font);

// A device of that resolution for the fonts alone: a font sized on it measures and lays out as
// on the device.
QImage FontDevice(int dotsPerInch);

// May be asked from any thread at the same time.
class TQtTextMetrics final : public page::ITextMetrics {
 public:
  TQtTextMetrics();
  ~TQtTextMetrics() override;

  double WidthMm(std::string_view text, const page::TFont& font) const override;
  double LineHeightMm(const page::TFont& font) const override;

 private:
  struct TMeasured;
  std::unique_ptr<TMeasured> FMeasured;
};

}  // namespace vexa::reports::render

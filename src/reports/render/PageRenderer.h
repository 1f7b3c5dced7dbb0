#pragma once

#include "reports/page/PageModel.h"

class QPainter;

// Draws one page of the page model with a QPainter on any device: the screen, an image, the
// PDF writer or a printer. The painter's device resolution decides the scale.
namespace vexa::reports::render {

// dotsPerMm maps the page's millimetres to the device's coordinates, from its top-left corner.
void PaintPage(QPainter& painter, const page::TPage& page, double dotsPerMm);

}  // namespace vexa::reports::render

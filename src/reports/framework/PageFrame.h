#pragma once

#include <chrono>

#include "reports/framework/Report.h"

// The shared page header and footer: the program's logo on the left and "Gerado em <date> às
// <time>" over "Página n de m" on the right; the rights notice and the web address below.
namespace vexa::reports {

inline constexpr const char* kLogoResource = "logo";

void AddPageFrame(page::TPageDocument& document, const TPageFooter& footer,
                  std::chrono::system_clock::time_point generatedAt);

}  // namespace vexa::reports

#pragma once

#include <chrono>
#include <string>

#include "reports/framework/Report.h"

// The shared page header and footer: the program's logo on the left and "Gerado em <date> às
// <time>" over "Página n de m" on the right; the rights notice and the web address below.
namespace vexa::reports {

inline constexpr const char* kLogoResource = "logo";

class TPageFrame {
 public:
  TPageFrame(page::TPageSize size, TPageFooter footer,
             std::chrono::system_clock::time_point generatedAt);
  // Adds the header and footer of the page at index (from 0) among count pages.
  void Add(page::TPage& page, int index, int count) const;

 private:
  page::TPageSize FSize;
  TPageFooter FFooter;
  std::string FGenerated;
};

}  // namespace vexa::reports

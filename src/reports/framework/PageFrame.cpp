/*
 * Draws the frame that pages share by appending an image, texts and lines to a page's item list.
 * The constructor formats the generation time once, so every page a frame completes carries the
 * same stamp. Add then works out positions in millimetres from the stored page size and the side
 * margin, and changes nothing but the page it is given.
 */
#include "reports/framework/PageFrame.h"

#include <fmt/format.h>

#include <ctime>

namespace vexa::reports {
namespace {

using namespace page;

constexpr double kSideMm = 10;
constexpr double kHeaderTopMm = 8;
constexpr double kLogoHeightMm = 13;
constexpr double kFooterHeightMm = 5;
constexpr TColor kFrameText{90, 90, 90};
constexpr TColor kRuleColor{0, 84, 147};

struct TStamp {
  std::string Date;
  std::string Time;
};

// std::tm counts months from 0 and years from 1900, hence the two additions: month 0 prints as 01
// and year 100 as 2000. localtime_r fills the struct passed to it, so concurrent calls share no
// buffer.
TStamp LocalStamp(std::chrono::system_clock::time_point moment) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  std::tm local{};
  localtime_r(&seconds, &local);
  return {fmt::format("{:02}/{:02}/{:04}", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900),
          fmt::format("{:02}:{:02}:{:02}", local.tm_hour, local.tm_min, local.tm_sec)};
}

}  // namespace

TPageFrame::TPageFrame(TPageSize size, TPageFooter footer,
                       std::chrono::system_clock::time_point generatedAt)
    : FSize(size), FFooter(std::move(footer)) {
  const TStamp stamp = LocalStamp(generatedAt);
  FGenerated = fmt::format("Gerado em {} às {}", stamp.Date, stamp.Time);
}

void TPageFrame::Add(TPage& page, int index, int count) const {
  const double width = FSize.WidthMm;
  const double height = FSize.HeightMm;
  const double right = width - kSideMm;
  const TFont small{7};
  std::vector<TPageItem>& items = page.Items;
  items.push_back(TImage{{kSideMm, kHeaderTopMm, 60, kLogoHeightMm}, kLogoResource});
  items.push_back(TText{{right - 90, kHeaderTopMm + 1, 90, 5},
                        FGenerated,
                        small,
                        THorizontalAlign::Right,
                        TVerticalAlign::Middle,
                        kFrameText});
  items.push_back(TText{{right - 90, kHeaderTopMm + 6, 90, 5},
                        fmt::format("Página {} de {}", index + 1, count),
                        small,
                        THorizontalAlign::Right,
                        TVerticalAlign::Middle,
                        kFrameText});
  // The rule lies at 8 + 13 + 1.5 = 22.5 mm, above the body area, which starts at kTopMarginMm,
  // about 26.2 mm.
  items.push_back(TLine{kSideMm, kHeaderTopMm + kLogoHeightMm + 1.5, right,
                        kHeaderTopMm + kLogoHeightMm + 1.5, kRuleColor, 0.4});

  // The footer stays inside the bottom margin: on a page 210 mm high its texts start at 210 - 20 +
  // 8 = 198 mm and its rule at 197 mm, both below the body's end at 190 mm.
  const double footerTop = height - TReportBase::kBottomMarginMm + 8;
  items.push_back(TLine{kSideMm, footerTop - 1, right, footerTop - 1, kRuleColor, 0.2});
  items.push_back(TText{{kSideMm, footerTop, width / 2, kFooterHeightMm},
                        FFooter.RightsNotice,
                        small,
                        THorizontalAlign::Left,
                        TVerticalAlign::Middle,
                        kFrameText});
  if (!FFooter.WebAddress.empty()) {
    items.push_back(TText{{width / 2, footerTop, right - width / 2, kFooterHeightMm},
                          FFooter.WebAddress,
                          small,
                          THorizontalAlign::Right,
                          TVerticalAlign::Middle,
                          kFrameText});
  }
}

}  // namespace vexa::reports

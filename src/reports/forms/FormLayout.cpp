#include "reports/forms/FormLayout.h"

#include <fmt/format.h>

#include <charconv>

#include "reports/forms/FormLayoutTexts.h"

namespace vexa::reports::forms {
namespace {

using namespace page;

constexpr TColor kFormLine{70, 70, 70};
constexpr TColor kBandFill{214, 222, 232};
constexpr TColor kTitleText{90, 90, 90};
constexpr double kLeft = 12;
constexpr double kRight = 285;

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

double Number(std::string_view text, int lineNumber) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw EFormLayoutError(fmt::format("line {}: \"{}\" is not a number", lineNumber, text));
  }
  return value;
}

THorizontalAlign Align(std::string_view text, int lineNumber) {
  if (text == "left") return THorizontalAlign::Left;
  if (text == "center") return THorizontalAlign::Center;
  if (text == "right") return THorizontalAlign::Right;
  throw EFormLayoutError(fmt::format("line {}: unknown alignment \"{}\"", lineNumber, text));
}

}  // namespace

TFormLayout ParseFormLayout(std::string_view text) {
  TFormLayout layout;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line =
        text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const auto fields = SplitTabs(line);
    if (fields[0] == "title" && fields.size() == 2) {
      layout.Title = fields[1];
    } else if (fields[0] == "section" && fields.size() == 4) {
      layout.Sections.push_back(
          {Number(fields[1], lineNumber), Number(fields[2], lineNumber), std::string(fields[3])});
    } else if (fields[0] == "box" && fields.size() == 9) {
      layout.Boxes.push_back({static_cast<int>(Number(fields[1], lineNumber)),
                              std::string(fields[2]),
                              fields[3] == "-" ? std::string() : std::string(fields[3]),
                              {Number(fields[4], lineNumber), Number(fields[5], lineNumber),
                               Number(fields[6], lineNumber), Number(fields[7], lineNumber)},
                              Align(fields[8], lineNumber)});
    } else {
      throw EFormLayoutError(fmt::format("line {}: not a title, section or box", lineNumber));
    }
  }
  return layout;
}

const TFormLayout& FormLayout(std::string_view name) {
  static const std::map<std::string, TFormLayout, std::less<>> layouts = [] {
    std::map<std::string, TFormLayout, std::less<>> parsed;
    for (const auto& [layoutName, text] : kFormLayoutTexts) {
      parsed.emplace(layoutName, ParseFormLayout(text));
    }
    return parsed;
  }();
  const auto found = layouts.find(name);
  if (found == layouts.end()) {
    throw EFormLayoutError(fmt::format("no form layout \"{}\"", name));
  }
  return found->second;
}

TPage FormPage(const TFormLayout& layout, const TFormRecord& record) {
  TPage page;
  page.Items.push_back(TImage{{kLeft, 12, 55, 12}, "logo"});
  page.Items.push_back(TText{{90, 12, 117, 14},
                             layout.Title,
                             {16, true},
                             THorizontalAlign::Center,
                             TVerticalAlign::Middle});
  for (const TFormSection& section : layout.Sections) {
    page.Items.push_back(
        TBox{{kLeft, section.Y, kRight - kLeft, section.Height}, kBandFill, std::nullopt});
    page.Items.push_back(TText{
        {kLeft + 2, section.Y, kRight - kLeft - 4, section.Height}, section.Caption, {8, true}});
  }
  for (const TFormBox& box : layout.Boxes) {
    page.Items.push_back(TBox{box.Rect, std::nullopt, kFormLine, 0.25});
    page.Items.push_back(TText{{box.Rect.X + 1.2, box.Rect.Y + 0.6, box.Rect.Width - 2.4, 3.4},
                               box.Title,
                               {6},
                               THorizontalAlign::Left,
                               TVerticalAlign::Top,
                               kTitleText});
    if (box.Field.empty()) continue;
    const auto value = record.find(box.Field);
    if (value == record.end() || value->second.empty()) continue;
    const bool tall = box.Rect.Height > 14;
    page.Items.push_back(
        TText{{box.Rect.X + 1.5, box.Rect.Y + 4.2, box.Rect.Width - 3, box.Rect.Height - 5},
              value->second,
              {10},
              box.Align,
              tall ? TVerticalAlign::Top : TVerticalAlign::Middle,
              kBlack,
              tall});
  }
  return page;
}

}  // namespace vexa::reports::forms

#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "reports/page/PageModel.h"

// A paper guide form as data: its title, section bands and numbered boxes, each with the field
// of the page record that fills it. The layouts live in resources/forms/ and are built into the
// program.
namespace vexa::reports::forms {

struct TFormBox {
  int Number = 0;
  std::string Title;
  // The page-record field ("Campo07"); empty for a box left blank (a signature).
  std::string Field;
  page::TRectMm Rect;
  page::THorizontalAlign Align = page::THorizontalAlign::Left;
};

struct TFormSection {
  double Y = 0;
  double Height = 0;
  std::string Caption;
};

struct TFormLayout {
  std::string Title;
  std::vector<TFormSection> Sections;
  std::vector<TFormBox> Boxes;
};

class EFormLayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the tab-separated layout text; EFormLayoutError names the line of a malformed entry.
TFormLayout ParseFormLayout(std::string_view text);

// The built-in layout of that name ("consulta"); EFormLayoutError when there is none.
const TFormLayout& FormLayout(std::string_view name);

// One page of the form: field -> value; absent fields print empty.
using TFormRecord = std::map<std::string, std::string>;

// The form drawn with one record.
page::TPage FormPage(const TFormLayout& layout, const TFormRecord& record);

}  // namespace vexa::reports::forms

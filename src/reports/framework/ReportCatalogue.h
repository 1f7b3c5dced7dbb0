#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "reports/framework/Report.h"
#include "xml/XmlMessage.h"

// Every report the program makes of a file, in one table: its name (the tools' REPORT), its
// caption, whether it applies to a bound file and how it is made. The document window's print
// menu and `tiss-report` both make their reports from here.
namespace vexa::reports {

// What a report is made of.
struct TReportSource {
  std::filesystem::path FileName;
  tiss::binding::IArquivoTissPtr ArquivoTiss;
  // The messages shown of the file's validation: the messages report prints them.
  std::vector<xml::IXmlMessagePtr> Messages;
  // The guide a form prints: its element's id, or every guide of the batch (-1).
  int64_t GuiaNodeId = -1;
  TReportSettings Settings;
};

struct TReportKind {
  std::string_view Name;
  std::string_view Caption;
  // Raises EReportNotApplicable when the file has nothing for the report.
  IReportPtr (*Make)(const TReportSource& source);
  // The report reads the bound file when it runs (the forms); otherwise it has all it prints
  // once made, and the file's tree may go.
  bool ReadsFileWhenRun = false;
};

std::span<const TReportKind> ReportKinds();
// Nothing for a name the catalogue lacks.
const TReportKind* FindReportKind(std::string_view name);
// The report of that name made of the source; EReportNotApplicable when it does not apply.
IReportPtr MakeReport(std::string_view name, const TReportSource& source);
bool Applies(std::string_view name, const TReportSource& source);

}  // namespace vexa::reports

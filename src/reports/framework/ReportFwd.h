#pragma once

#include <memory>

// The report's names, for headers that only hand reports on.
namespace vexa::reports {

class IReport;
using IReportPtr = std::shared_ptr<IReport>;
struct TReportSettings;

}  // namespace vexa::reports

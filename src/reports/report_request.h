#pragma once
// The parameters of the next report. One per station, filled by the report menus or the scheduler right before
// they build a report; values stay from one report to the next until something sets them again.

#include <optional>
#include <string>

#include "base/calendar.h"

namespace tribolog {

struct ReportRequest {
    std::optional<Date> ReportDate;       // daily, exception and certification reports; none = "no date"
    std::optional<Date> ReportStartDate;  // individual log
    std::optional<Date> ReportStopDate;
    int ReportMonth = 0;             // 1..12 for the monthly and vacation reports; 0 = cancelled
    int ReportYear = 0;              // attendance report: the year whose tests are marked
    std::string ReportWorkGroup;     // empty = all work groups
    std::string ReportEmployeeName;  // individual log: FullName, empty = everybody
    int ReportEmployeeIndex = 0;     // row of the one employee, -1 = everybody
    TimeOfDay ExceptionWindowStart{0, 0, 0};
    TimeOfDay ExceptionWindowEnd{23, 59, 59};
    std::string ViewerMacroName;  // print macro the report window offers, empty = none
};

// The date a missing request date stands for (the old "date 0", 30 December 1899), so nothing in a log matches it.
inline constexpr Date kNoReportDate{1899, 12, 30};

}  // namespace tribolog

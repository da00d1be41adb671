#pragma once
// The employee page's chart, drawn by the server as SVG (no script, nothing fetched): wrist, left heel and right
// heel resistance of each test over the chosen period on a logarithmic megohm scale, the employee's own limits as
// dashed lines, failed readings ringed in red.

#include <string>
#include <vector>

#include "base/calendar.h"
#include "station/employee_record.h"
#include "web/employee_view.h"

namespace tribolog {
class DateFormats;
}

namespace tribolog::web {

// `tests` are the employee's tests from `from` to `to` (both included), in log order. UTF-8 SVG markup.
std::string ResistanceChartSvg(const std::vector<PeriodTest>& tests, const EmployeeRecord& employee, const Date& from,
                               const Date& to, const DateFormats& formats);

}  // namespace tribolog::web

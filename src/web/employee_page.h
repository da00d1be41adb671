#pragma once
// One person's tests over a chosen period: a notice when a strap wears out, the chart and the table.

#include <string>

#include "web/employee_view.h"

namespace tribolog {
class DateFormats;
}

namespace tribolog::web {

std::string RenderEmployeePage(const EmployeeView& view, const DateFormats& formats, const std::string& company);

}  // namespace tribolog::web

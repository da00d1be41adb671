#pragma once
// The Reports page: a form for any of the eight reports, and the report made from it, shown as the station's report
// window shows it, with both files to download.

#include <optional>
#include <string>

#include "station/employee_table.h"
#include "web/report_runner.h"

namespace tribolog::web {

// The form's fields as the request gave them (Windows-1252), to fill the form in again.
struct ReportForm {
    std::string kind, date, from, to, month, year, workGroup, employee;
    // The query that asks for the same report ("kind=daily&date=...").
    std::string Query() const;
};

// `output` is the report made, `error` why none could be made; both absent for the empty form.
std::string RenderReportsPage(const ReportForm& form, const EmployeeTable& table, const ReportOutput* output,
                              const std::string& error, const std::string& company);

}  // namespace tribolog::web

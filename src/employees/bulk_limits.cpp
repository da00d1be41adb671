/*
 * Applies one set of limits and strap requirements to the whole employee table. The window's texts
 * start from the first employee, are turned back into numbers when the user confirms, and are
 * written row by row through member pointers, so one loop serves all four limits and another both
 * straps. The table is reloaded before the change and again after the save.
 */
#include "employees/bulk_limits.h"

#include <cmath>

#include "base/text_util.h"
#include "employees/employee_editor.h"
#include "employees/employee_file.h"
#include "station/station_context.h"

namespace tribolog {

namespace {

// As the employee editor shows a limit: "0.75", "10" or "DipSw".
std::string LimitText(float value) {
    return EditorLimitText(value);
}

// The text is converted once and then compared exactly with each row. With "DipSw" the value is
// -1: a row holding -1 stays unmarked, while one holding 0 becomes -1 and is marked, although both
// show as "DipSw".
void ApplyLimit(EmployeeTable& table, bool change, const std::string& text, float EmployeeRecord::*field) {
    if (!change) return;
    const float value = LimitFromText(text);
    for (EmployeeRecord& record : table.rows) {
        if (record.*field != value) {
            record.*field = value;
            record.UpdateFlag = true;
        }
    }
}

void ApplyRequired(EmployeeTable& table, bool change, bool required, int EmployeeRecord::*field) {
    if (!change) return;
    // True is stored as -1. A row holding another nonzero value, such as 1, is therefore rewritten
    // and marked too.
    const int value = required ? -1 : 0;
    for (EmployeeRecord& record : table.rows) {
        if (record.*field != value) {
            record.*field = value;
            record.UpdateFlag = true;
        }
    }
}

}  // namespace

BulkLimits InitialBulkLimits(const EmployeeTable& table) {
    const EmployeeRecord first = table.rows.empty() ? EmployeeRecord() : table.rows.front();
    BulkLimits limits;
    limits.WristHiText = LimitText(first.WristMax);
    limits.WristLowText = LimitText(first.WristMin);
    limits.FootHiText = LimitText(first.FootMax);
    limits.FootLowText = LimitText(first.FootMin);
    limits.WristRequired = first.WristRequired != 0;
    limits.FootRequired = first.FootRequired != 0;
    return limits;
}

void UseDefaultComboTesterLimits(BulkLimits& limits) {
    limits.WristHiText = limits.WristLowText = limits.FootHiText = limits.FootLowText = kDipSwText;
    limits.WristRequired = limits.FootRequired = true;
}

float LimitFromText(std::string_view text) {
    // "DipSw" is no number and ends here as -1, so the text shown for an automatic limit converts
    // back to an automatic limit.
    if (!IsNumberText(text)) return -1;
    const double value = LeadingNumber(text);
    // A number a limit cannot hold counts as no number.
    if (!std::isfinite(value) || std::fabs(value) > 1e30) return -1;
    return static_cast<float>(value);
}

bool ApplyLimitsToAll(StationContext& station, const BulkLimits& limits) {
    if (!station.ui.AskOkCancel(kChangeLimitsQuestion)) return false;
    EmployeeTable& table = station.employees;
    // Reload first when the file changed, so a change another station wrote since the last load is kept.
    ReloadEmployeeFileIfChanged(station.config, table, station.ui, station.clock);
    ApplyLimit(table, limits.ChangeWristHi, limits.WristHiText, &EmployeeRecord::WristMax);
    ApplyLimit(table, limits.ChangeWristLow, limits.WristLowText, &EmployeeRecord::WristMin);
    ApplyLimit(table, limits.ChangeFootHi, limits.FootHiText, &EmployeeRecord::FootMax);
    ApplyLimit(table, limits.ChangeFootLow, limits.FootLowText, &EmployeeRecord::FootMin);
    ApplyRequired(table, limits.ChangeWristRequired, limits.WristRequired, &EmployeeRecord::WristRequired);
    ApplyRequired(table, limits.ChangeFootRequired, limits.FootRequired, &EmployeeRecord::FootRequired);
    SaveEmployeeFile(station.config, table, station.ui);
    LoadEmployeeFile(station.config, table, station.ui, station.clock);
    return true;
}

}  // namespace tribolog

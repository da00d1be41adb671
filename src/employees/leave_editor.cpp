#include "employees/leave_editor.h"

#include "employees/employee_file.h"
#include "employees/employee_update.h"
#include "station/file_util.h"
#include "station/station_context.h"

namespace tribolog {

LeaveEditor::LeaveEditor(StationContext& station) : station_(station) {
    EmployeeTable& table = station.employees;
    const int selected = table.SelectedEmployee;
    int row = selected < 0 ? 0 : selected;
    if (row >= table.EmployeeCount()) return;
    // The reload may move the employee (or drop him): find him again by his name, and put the selection back
    // where the load reset it.
    const std::string fullName = table.rows[static_cast<size_t>(row)].FullName;
    LoadEmployeeFile(station.config, table, station.ui, station.clock);
    int found = -1;
    if (row < table.EmployeeCount() && table.rows[static_cast<size_t>(row)].FullName == fullName) {
        found = row;
    } else {
        for (int i = 0; i < table.EmployeeCount() && found < 0; ++i) {
            if (table.rows[static_cast<size_t>(i)].FullName == fullName) found = i;
        }
    }
    const int restore = selected == row ? found : selected;
    if (restore >= 0 && restore < table.EmployeeCount()) table.SelectedEmployee = restore;
    if (found < 0) return;
    row_ = found;
    employee_ = table.rows[static_cast<size_t>(found)];
    block_ = LeaveStatusBlock::FromRecord(employee_, station.formats);
}

const EmployeeRecord& LeaveEditor::Employee() const { return employee_; }

void LeaveEditor::PressStatusButton(char code) { block_.PressStatusButton(code, station_.clock, station_.formats); }

bool LeaveEditor::Update() { return block_.StampLeaveStatus(station_.ui, station_.clock, station_.formats); }

void LeaveEditor::ShowYearlySummary(const LeaveTextViewer& viewer) const {
    if (viewer) viewer(block_.YearlySummaryText(employee_, station_.clock), kLeaveSummaryCaption,
                       kLeaveSummaryPrintMacro);
}

int LeaveEditor::Ok() {
    if (row_ < 0) return -1;
    const Date today = station_.clock.Today();
    const std::optional<char> letter = StampableStatus(block_.Status);
    const std::string status = letter ? std::string(1, *letter) : std::string("A");
    const Date start = ParseLeaveDate(block_.StartText, station_.formats, today.year).value_or(today);
    const Date stop = ParseLeaveDate(block_.StopText, station_.formats, today.year).value_or(today);
    const std::string attendance = block_.Attendance;
    row_ = UpdateEmployee(station_.config, station_.employees, station_.ui, station_.clock, row_,
                          [&](EmployeeRecord& record) {
                              record.LeaveStatus = status;
                              record.StatusStart = start;
                              record.StatusStop = stop;
                              record.Attendance = attendance;
                          });
    return row_;
}

void LeaveEditor::Help(const LeaveTextViewer& viewer) const {
    const std::string path = ResolvePath(station_.config.AppFile(kLeaveHelpFile));
    std::string text;
    if (!ReadWholeFile(path, text)) {
        station_.ui.ShowMessageBox(" Error opening " + path, "", BoxIcon::Warning);
        return;
    }
    if (viewer) viewer(text, "Help", "");
}

} // namespace tribolog

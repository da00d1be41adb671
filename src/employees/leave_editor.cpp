/*
 * Keeps one employee's leave data apart from the table while it is edited. The constructor reloads
 * the table, finds him and copies his record into the block; the status button, Update and the
 * summary work on that copy, and Ok alone writes it back. His identity is kept beside the row so
 * that Ok can find him again.
 */
#include "employees/leave_editor.h"

#include "base/file_util.h"
#include "employees/employee_file.h"
#include "employees/employee_update.h"
#include "station/station_context.h"

namespace tribolog {

LeaveEditor::LeaveEditor(StationContext& station) : station_(station) {
    EmployeeTable& table = station.employees;
    const int selected = table.SelectedEmployee;
    // Without a selection the first row is opened. An empty table gives no identity, and row_
    // stays -1, which HasEmployee reports.
    const EmployeeIdentity who = EmployeeIdentity::Of(table, selected < 0 ? 0 : selected);
    if (who.IsNone()) return;
    // The reload may move the employee (or drop him): find him again, and put the selection back where the load
    // reset it.
    const EmployeeIdentity selection = EmployeeIdentity::Of(table, selected);
    LoadEmployeeFile(station.config, table, station.ui, station.clock);
    const int found = who.Find(table);
    const int restore = selected == who.row ? found : selection.Find(table);
    if (restore >= 0) table.SelectedEmployee = restore;
    // He was dropped by the reload: row_ is still -1, so the editor must not be shown.
    if (found < 0) return;
    row_ = found;
    who_ = EmployeeIdentity::Of(table, found);
    // A copy and not a reference, because a later load replaces the rows.
    employee_ = table.rows[static_cast<size_t>(found)];
    block_ = LeaveStatusBlock::FromRecord(employee_, station.formats);
}

const EmployeeRecord& LeaveEditor::Employee() const {
    return employee_;
}

void LeaveEditor::PressStatusButton(char code) {
    block_.PressStatusButton(code, station_.clock, station_.formats);
}

bool LeaveEditor::Update() {
    return block_.StampLeaveStatus(station_.ui, station_.clock, station_.formats);
}

void LeaveEditor::ShowYearlySummary(const LeaveTextViewer& viewer) const {
    if (viewer)
        viewer(block_.YearlySummaryText(employee_, station_.clock), kLeaveSummaryCaption, kLeaveSummaryPrintMacro);
}

int LeaveEditor::Ok() {
    if (row_ < 0) return -1;
    const Date today = station_.clock.Today();
    // Only one character is stored: " Vac" becomes "V", while an empty field or one starting with
    // a comma becomes "A".
    const std::optional<char> letter = StampableStatus(block_.Status);
    const std::string status = letter ? std::string(1, *letter) : std::string("A");
    // An unreadable date silently becomes today here; Update is the call that reports it.
    const Date start = ParseLeaveDate(block_.StartText, station_.formats, today.year).value_or(today);
    const Date stop = ParseLeaveDate(block_.StopText, station_.formats, today.year).value_or(today);
    // Ok does not stamp the range itself, so the marks are those that Update has already made.
    const std::string attendance = block_.Attendance;
    // The window was open while events ran: another station's save may have moved him since.
    row_ = UpdateEmployee(station_.config, station_.employees, station_.ui, station_.clock, who_,
                          [&](EmployeeRecord& record) {
                              record.LeaveStatus = status;
                              record.StatusStart = start;
                              record.StatusStop = stop;
                              record.Attendance = attendance;
                          });
    // After a -1, HasEmployee turns false and another Ok does nothing.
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

}  // namespace tribolog

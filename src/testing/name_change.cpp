#include "testing/name_change.h"

#include "employees/employee_file.h"
#include "station/station_context.h"
#include "station/text_util.h"

namespace tribolog {

void ChangeTestedEmployeeName(StationContext& station) {
    UserInterface& ui = station.ui;
    EmployeeTable& table = station.employees;
    int selected = table.SelectedEmployee;
    if (selected < 0 || selected >= table.EmployeeCount()) return;

    if (!ui.AskYesNo("Do you want to change this name?")) return;
    auto answer = ui.InputBox("Please enter your name (Ida Brandt).\nThen press the enter key.", "New Name");
    if (!answer || answer->empty()) {
        ui.ShowMessageBox("No name was entered.");
        return;
    }
    std::string entry = Trim(*answer);
    auto blank = entry.find_last_of(' ');
    std::string first = blank == std::string::npos ? std::string() : Trim(std::string_view(entry).substr(0, blank));
    if (first.empty()) {
        ui.MsgBoxT("No first name found in " + entry);
        return;
    }
    std::string last = Trim(std::string_view(entry).substr(blank + 1));
    std::string fullName = last + ", " + first;
    for (const EmployeeRecord& row : table.rows) {
        if (row.FullName == fullName) {
            ui.ShowMessageBox("The name " + fullName + " is already in use.");
            return;
        }
    }

    const StationConfig& config = station.config;
    Date today = station.clock.Today();
    EmployeeRecord& record = table.rows[static_cast<size_t>(selected)];
    record.FirstName = first;
    record.LastName = last;
    record.FullName = fullName;
    record.WristMin = config.WristRMinDefault;
    record.WristMax = config.WristRMaxDefault;
    record.FootMin = config.FootRMinDefault;
    record.FootMax = config.FootRMaxDefault;
    record.WristRequired = config.WristRequiredDefault;
    record.FootRequired = config.FootRequiredDefault;
    record.LeaveStatus = "A";
    record.StatusStart = today;
    record.StatusStop = today;
    record.Attendance = std::string(kAttendanceLength, 'A');
    record.CertType = "1";
    record.CertExpiration = today;
    record.UpdateFlag = true;
    SaveEmployeeFile(config, table, ui);
    LoadEmployeeFile(config, table, ui, station.clock);
}

}  // namespace tribolog

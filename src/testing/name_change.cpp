/*
 * Asks a tested employee for a new name, splits it into first and last name, and stores it through
 * UpdateEmployee. An unknown employee or a declined question ends it silently; an empty, one-word
 * or already used name ends it with a message, before any record is changed.
 */
#include "testing/name_change.h"

#include "base/text_util.h"
#include "employees/employee_update.h"
#include "station/station_context.h"

namespace tribolog {

void ChangeTestedEmployeeName(StationContext& station, const EmployeeIdentity& who) {
    UserInterface& ui = station.ui;
    EmployeeTable& table = station.employees;
    if (who.Find(table) < 0) return;

    if (!ui.AskYesNo("Do you want to change this name?")) return;
    auto answer = ui.InputBox("Please enter your name (Ida Brandt).\nThen press the enter key.", "New Name");
    if (!answer || answer->empty()) {
        ui.ShowMessageBox("No name was entered.");
        return;
    }
    std::string entry = Trim(*answer);
    // The last blank divides the names: "Ida Maria Brandt" gives "Ida Maria" and "Brandt". A
    // single word has no blank, leaves the first name empty and is refused below.
    auto blank = entry.find_last_of(' ');
    std::string first = blank == std::string::npos ? std::string() : Trim(std::string_view(entry).substr(0, blank));
    if (first.empty()) {
        ui.MsgBoxT("No first name found in " + entry);
        return;
    }
    std::string last = Trim(std::string_view(entry).substr(blank + 1));
    std::string fullName = last + ", " + first;
    // The comparison is exact and covers every row, the employee's own included.
    for (const EmployeeRecord& row : table.rows) {
        if (row.FullName == fullName) {
            ui.ShowMessageBox("The name " + fullName + " is already in use.");
            return;
        }
    }

    const StationConfig& config = station.config;
    const Date today = station.clock.Today();
    // The prompts let events run: the update finds him again wherever a reload has put him, and changes nobody
    // when he has left the file.
    const int row = UpdateEmployee(config, table, ui, station.clock, who, [&](EmployeeRecord& record) {
        record.FirstName = first;
        record.LastName = last;
        ApplyNewRecordDefaults(record, config, today);
    });
    if (row < 0) ui.MsgBoxT(EmployeeGoneMessage(who), 2);
}

}  // namespace tribolog

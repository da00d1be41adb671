#include "employees/leave_year_reset.h"

#include <algorithm>

#include "employees/employee_file.h"
#include "station/station_context.h"

namespace tribolog {

namespace {

// Sets the busy pointer for the lifetime of the object.
class BusyPointer {
public:
    explicit BusyPointer(UserInterface& ui) : ui_(ui) { ui_.SetBusy(true); }
    ~BusyPointer() { ui_.SetBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    UserInterface& ui_;
};

}  // namespace

bool ResetLeaveYear(StationContext& station) {
    UserInterface& ui = station.ui;
    if (!ui.AskYesNoDefaultNo(kResetLeaveQuestion1)) return false;
    if (!ui.AskYesNoDefaultNo(kResetLeaveQuestion2)) return false;

    BusyPointer busy(ui);
    EmployeeTable& table = station.employees;
    // Reload first when the file changed, so a change another station wrote since the last load is kept.
    ReloadEmployeeFileIfChanged(station.config, table, ui, station.clock);
    const size_t keep = static_cast<size_t>(station.clock.Today().DayOfYear());
    for (EmployeeRecord& record : table.rows) {
        std::string attendance = record.Attendance.substr(0, std::min(keep, record.Attendance.size()));
        attendance.resize(static_cast<size_t>(kAttendanceLength), 'A');
        record.Attendance = attendance;
        record.UpdateFlag = true;
    }
    const bool saved = SaveEmployeeFile(station.config, table, ui);
    LoadEmployeeFile(station.config, table, ui, station.clock);
    return saved;
}

}  // namespace tribolog

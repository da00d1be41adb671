#pragma once
// The employee file in memory: at most 5001 rows in file order, plus the load bookkeeping.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "station/employee_index.h"
#include "station/employee_record.h"

namespace tribolog {

struct EmployeeChangeLog;

struct EmployeeTable {
    std::vector<EmployeeRecord> rows;  // rows.size() is EmployeeCount
    int SelectedEmployee = -1;
    std::string NamesFileStamp;
    bool NamesOpenErrorShown = false;
    // Why the last load of the employee file failed (its message), empty after one that worked: for a view that
    // shows it beside the table it kept (the web's pages).
    std::string LoadProblem;
    // True while a load or save of the employee file waits between its attempts (events run meanwhile).
    bool FileBusy = false;
    // Lookups by name, badge and ID number; rebuilt by every load and save (employee_index.h).
    EmployeeIndex index;
    // Called after every load and save: the main window refreshes its name list (RefreshNameList).
    std::function<void(const EmployeeTable&)> onNamesChanged;
    // With a database: where each save queues the fields it changed (employee_change_log.h); else null.
    std::shared_ptr<EmployeeChangeLog> changeLog;

    int EmployeeCount() const { return static_cast<int>(rows.size()); }
    void RebuildIndex() { index.Build(rows); }
};

}  // namespace tribolog

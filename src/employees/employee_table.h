#pragma once
// The employee file in memory: at most 5001 rows in file order, plus the load bookkeeping.

#include <functional>
#include <string>
#include <vector>

#include "employees/employee_record.h"

namespace tribolog {

struct EmployeeTable {
    std::vector<EmployeeRecord> rows; // rows.size() is EmployeeCount
    int SelectedEmployee = -1;
    std::string NamesFileStamp;
    bool NamesOpenErrorShown = false;
    // Called after every load and save: the main window refreshes its name list (RefreshNameList).
    std::function<void(const EmployeeTable&)> onNamesChanged;

    int EmployeeCount() const { return static_cast<int>(rows.size()); }
};

} // namespace tribolog

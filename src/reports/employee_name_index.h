#pragma once
// Finds a test record's employee: the first row, in table order, whose FullName equals "LastName, FirstName"
// without regard to letter case. Built once per report over the employee file's own full-name index, so each
// record costs one hash lookup instead of a scan of the table.

#include <string>
#include <string_view>

#include "employees/employee_index.h"
#include "employees/employee_table.h"

namespace tribolog {

class EmployeeNameIndex {
public:
    explicit EmployeeNameIndex(const EmployeeTable& table);
    // The row of the record's employee, -1 for nobody.
    int Find(std::string_view lastName, std::string_view firstName) const;

private:
    const EmployeeTable& table_;
    EmployeeIndex index_;
    mutable std::string key_;  // reused for every lookup
};

}  // namespace tribolog

#pragma once
// Finds a test record's employee: the first row, in table order, whose FullName equals "LastName, FirstName"
// without regard to letter case. Built once per report, so each record costs one hash lookup.

#include <string>
#include <string_view>
#include <unordered_map>

#include "employees/employee_table.h"

namespace tribolog {

class EmployeeNameIndex {
public:
    explicit EmployeeNameIndex(const EmployeeTable& table);
    // The row of the record's employee, -1 for nobody.
    int Find(std::string_view lastName, std::string_view firstName) const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, Hash, std::equal_to<>> rows_;
    mutable std::string key_; // reused for every lookup
};

} // namespace tribolog

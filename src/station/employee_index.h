#pragma once
// Lookups of the employee table by full name, badge and ID number (letter case ignored), answering exactly what a
// scan in table order answers: the first row that matches, or -1. The table rebuilds it on every load and save;
// on rows that changed size since, a lookup falls back to the scan.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "station/employee_record.h"

namespace tribolog {

class EmployeeIndex {
public:
    void Build(const std::vector<EmployeeRecord>& rows);

    int FindFullName(const std::vector<EmployeeRecord>& rows, std::string_view text) const;
    int FindBadge(const std::vector<EmployeeRecord>& rows, std::string_view text) const;
    int FindIdNumber(const std::vector<EmployeeRecord>& rows, std::string_view text) const;

private:
    using Map = std::unordered_map<std::string, int>;
    int Find(const Map& map, const std::vector<EmployeeRecord>& rows, std::string_view text,
             std::string (*key)(const EmployeeRecord&)) const;

    Map byFullName_;
    Map byBadge_;
    Map byIdNumber_;
    size_t rowCount_ = 0;
    bool built_ = false;
};

}  // namespace tribolog

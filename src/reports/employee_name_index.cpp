#include "reports/employee_name_index.h"

#include "station/text_util.h"

namespace tribolog {

EmployeeNameIndex::EmployeeNameIndex(const EmployeeTable& table) {
    rows_.reserve(table.rows.size() * 2);
    for (int row = 0; row < table.EmployeeCount(); ++row) {
        // emplace keeps the first row of a name that occurs twice.
        rows_.emplace(ToUpper(table.rows[row].FullName), row);
    }
}

int EmployeeNameIndex::Find(std::string_view lastName, std::string_view firstName) const {
    key_.clear();
    for (char c : lastName) key_ += ToUpperChar(c);
    key_ += ", ";
    for (char c : firstName) key_ += ToUpperChar(c);
    auto it = rows_.find(std::string_view(key_));
    return it == rows_.end() ? -1 : it->second;
}

} // namespace tribolog

#include "reports/employee_name_index.h"

namespace tribolog {

EmployeeNameIndex::EmployeeNameIndex(const EmployeeTable& table) : table_(table) {
    index_.BuildFullNames(table.rows);  // a report looks up names only
}

int EmployeeNameIndex::Find(std::string_view lastName, std::string_view firstName) const {
    std::string key;
    key.reserve(lastName.size() + 2 + firstName.size());
    key.append(lastName);
    key += ", ";
    key.append(firstName);
    return index_.FindFullName(table_.rows, key);
}

RecordNameCache::Found RecordNameCache::Find(std::string_view lastName, std::string_view firstName) {
    // Names never hold a comma (it would split the field), so "Last, First" keys each pair apart.
    key_.assign(lastName);
    key_ += ", ";
    key_.append(firstName);
    if (auto it = rows_.find(std::string_view(key_)); it != rows_.end()) return {it->second, false};
    const int row = index_.Find(lastName, firstName);
    rows_.emplace(key_, row);
    return {row, true};
}

}  // namespace tribolog

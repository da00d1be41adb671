#include "reports/employee_name_index.h"

namespace tribolog {

EmployeeNameIndex::EmployeeNameIndex(const EmployeeTable& table) : table_(table) {
    index_.Build(table.rows);
}

int EmployeeNameIndex::Find(std::string_view lastName, std::string_view firstName) const {
    key_.assign(lastName);
    key_ += ", ";
    key_.append(firstName);
    return index_.FindFullName(table_.rows, key_);
}

}  // namespace tribolog

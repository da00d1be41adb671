#include "station/employee_index.h"

#include "base/text_util.h"

namespace tribolog {

namespace {
std::string FullNameOf(const EmployeeRecord& r) {
    return r.FullName;
}
std::string BadgeOf(const EmployeeRecord& r) {
    return r.Badge;
}
std::string IdNumberOf(const EmployeeRecord& r) {
    return r.IdNumber();
}
}  // namespace

void EmployeeIndex::Build(const std::vector<EmployeeRecord>& rows) {
    byFullName_.clear();
    byBadge_.clear();
    byIdNumber_.clear();
    byFullName_.reserve(rows.size());
    byBadge_.reserve(rows.size());
    byIdNumber_.reserve(rows.size());
    // emplace keeps the first row of equal keys, as the scan finds it first.
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        byFullName_.emplace(ToUpper(rows[i].FullName), row);
        byBadge_.emplace(ToUpper(rows[i].Badge), row);
        byIdNumber_.emplace(ToUpper(rows[i].IdNumber()), row);
    }
    rowCount_ = rows.size();
    built_ = true;
}

int EmployeeIndex::Find(const Map& map, const std::vector<EmployeeRecord>& rows, std::string_view text,
                        std::string (*key)(const EmployeeRecord&)) const {
    if (built_ && rowCount_ == rows.size()) {
        auto it = map.find(ToUpper(text));
        if (it == map.end()) return -1;
        if (EqualsIgnoreCase(key(rows[static_cast<size_t>(it->second)]), text)) return it->second;
    }
    // Rows changed since the last build: answer from the rows themselves.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (EqualsIgnoreCase(key(rows[i]), text)) return static_cast<int>(i);
    }
    return -1;
}

int EmployeeIndex::FindFullName(const std::vector<EmployeeRecord>& rows, std::string_view text) const {
    return Find(byFullName_, rows, text, FullNameOf);
}

int EmployeeIndex::FindBadge(const std::vector<EmployeeRecord>& rows, std::string_view text) const {
    return Find(byBadge_, rows, text, BadgeOf);
}

int EmployeeIndex::FindIdNumber(const std::vector<EmployeeRecord>& rows, std::string_view text) const {
    return Find(byIdNumber_, rows, text, IdNumberOf);
}

}  // namespace tribolog

#pragma once
// Finds a test record's employee: the first row, in table order, whose FullName equals "LastName, FirstName"
// without regard to letter case. Built once per report over the employee file's own full-name index, so each
// record costs one hash lookup instead of a scan of the table. Safe to share between the threads of one report.

#include <string>
#include <string_view>
#include <unordered_map>

#include "station/employee_index.h"
#include "station/employee_table.h"

namespace tribolog {

class EmployeeNameIndex {
public:
    explicit EmployeeNameIndex(const EmployeeTable& table);
    // The row of the record's employee, -1 for nobody.
    int Find(std::string_view lastName, std::string_view firstName) const;

private:
    const EmployeeTable& table_;
    EmployeeIndex index_;
};

// The names one reader of the log meets, each looked up once: a log repeats a few thousand names millions of
// times. One per thread.
class RecordNameCache {
public:
    explicit RecordNameCache(const EmployeeNameIndex& index) : index_(index) {}
    struct Found {
        int row;         // -1 for nobody
        bool firstTime;  // the first record of this exact name this cache has seen
    };
    Found Find(std::string_view lastName, std::string_view firstName);

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    const EmployeeNameIndex& index_;
    std::unordered_map<std::string, int, KeyHash, std::equal_to<>> rows_;
    std::string key_;  // reused for every lookup
};

}  // namespace tribolog

#pragma once
// Lookups of the employee table by full name, badge and ID number (letter case ignored), answering exactly what a
// scan in table order answers: the first row that matches, or -1. The table rebuilds it on every load and save;
// on rows that changed size since, a lookup falls back to the scan.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "station/employee_record.h"

namespace tribolog {

class EmployeeIndex {
public:
    void Build(const std::vector<EmployeeRecord>& rows);
    // The full-name lookup alone, for readers that need nothing else; the other lookups then scan.
    void BuildFullNames(const std::vector<EmployeeRecord>& rows);

    int FindFullName(const std::vector<EmployeeRecord>& rows, std::string_view text) const;
    int FindBadge(const std::vector<EmployeeRecord>& rows, std::string_view text) const;
    int FindIdNumber(const std::vector<EmployeeRecord>& rows, std::string_view text) const;

    using Key = std::string_view (*)(const EmployeeRecord&);

private:
    // An open-addressing table of rows by the hash of their key in capitals. The keys stay in the rows, so a load
    // of thousands of rows makes one allocation per lookup and touches little fresh memory.
    class Map {
    public:
        void Build(const std::vector<EmployeeRecord>& rows, Key key);
        // The first row whose key equals `text` without regard to letter case, or -1, answering as a scan in table
        // order would.
        int Find(const std::vector<EmployeeRecord>& rows, std::string_view text, Key key) const;

    private:
        struct Slot {
            uint32_t hash = 0;
            int32_t row = -1;  // -1: empty
        };
        std::vector<Slot> slots_;  // a power of two in size, at most two thirds full
        size_t rowCount_ = 0;
        bool built_ = false;
    };

    // The badge and ID-number maps are built by the first lookup that needs them: a report or a merge loads the
    // employee file and never looks up a badge. Copies of the index share them, as they index the same rows.
    struct LaterMaps {
        std::once_flag built;
        Map byBadge;
        Map byIdNumber;
    };
    const LaterMaps& Later(const std::vector<EmployeeRecord>& rows) const;

    Map byFullName_;
    std::shared_ptr<LaterMaps> later_;  // null: no badge or ID lookups until the next Build
};

}  // namespace tribolog

/*
 * Decides which employee record a finished reading is credited to, going from the surest match to
 * the weakest. The result carries its own copy of the record, so later changes to the table do not
 * alter it.
 */
#include "testing/reading_owner.h"

namespace tribolog {

ReadingOwner FindReadingOwner(const EmployeeTable& table, const EmployeeIdentity& who, const EmployeeRecord& opened) {
    if (const int row = who.Find(table); row >= 0) {
        return {table.rows[static_cast<size_t>(row)], row, ReadingOwner::Change::None};
    }
    // An ID two rows share says nothing about which of them he is.
    int byId = -1;
    // An empty ID matches nobody: the loop does not run and the answer is Gone, not some other row
    // without an ID.
    for (int i = 0; i < table.EmployeeCount() && !opened.Id.empty(); ++i) {
        if (table.rows[static_cast<size_t>(i)].Id != opened.Id) continue;
        if (byId >= 0) {
            // Rows 3 and 8 with the same ID reset byId to -1, so the answer is Gone.
            byId = -1;
            break;
        }
        byId = i;
    }
    if (byId >= 0) return {table.rows[static_cast<size_t>(byId)], byId, ReadingOwner::Change::Renamed};
    return {opened, -1, ReadingOwner::Change::Gone};
}

std::string EmployeeRenamedMessage(const std::string& before, const std::string& after) {
    return "The name " + before + " is now " + after + " in the employee file.";
}

}  // namespace tribolog

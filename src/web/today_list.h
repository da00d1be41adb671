#pragma once
// What the Today page and /api/today show, whichever source it came from (the station folder or the database):
// the day, the employees with their states, the filters asked for.

#include <cstdint>
#include <string>
#include <vector>

#include "base/calendar.h"
#include "station/employee_table.h"
#include "web/today_states.h"

namespace tribolog::web {

class StationMonitor;

// The filters of the address: work group, part of the name, one state, one plant (Windows-1252; empty: all).
struct TodayFilters {
    std::string workGroup, name, state, plant;
};

// An alert of the day: its line on the Today page and, for /api/today, what the line is made of (Windows-1252).
struct TodayAlert {
    std::string line;                 // "07:00 Not passed by 07:00: 2 people: Roe, Rick; Poe, Pam"
    int32_t dueSeconds = 0;           // the second of the day it became due
    std::string plant;                // with the database; empty for a folder
    std::string title;                // what happened
    std::vector<std::string> people;  // everybody it names, in its order
};

struct TodayList {
    Date day;
    std::string dayLabel;  // the long date, Windows-1252
    uint64_t version = 0;  // changes whenever what the list shows may have changed
    const EmployeeTable* table = nullptr;
    // Everybody the filters keep but the state (the counts are theirs); Shown() applies the state.
    std::vector<TodayEntry> entries;
    // Why the employee file could not be read (its message, Windows-1252): the list is then that of the table read
    // before, or empty. Empty when it was read.
    std::string employeeFileProblem;
    bool company = false;                // read from the database: each row has its plant and station
    std::vector<std::string> plants;     // the plants to choose from (company)
    std::vector<std::string> alerts;     // the day's alerts, shown above the list (Windows-1252)
    std::vector<TodayAlert> alertParts;  // the same alerts with their parts, as /api/today gives them
};

// The entries of `list` in the state the filters name (all without one).
std::vector<const TodayEntry*> ShownEntries(const TodayList& list, const TodayFilters& filters);

// The folder's list (call with the monitor's mutex held).
TodayList FolderTodayList(const StationMonitor& monitor, const TodayFilters& filters);

}  // namespace tribolog::web

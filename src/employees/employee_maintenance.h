#pragma once
// Keeping the master employee file and the stations' copies: sorting the file by name without duplicates, and
// sending it to every station directory of NetList.txt (read by ReadStationList, station/station_list.h).

#include <string>

#include "station/employee_table.h"

namespace tribolog {

class UserInterface;
struct StationConfig;

// The comment lines the sort writes (the loader skips these as it skips the writer's).
extern const char* const kSortedNamesCommentLine1;
extern const char* const kSortedNamesCommentLine2;

// Writes the table to the employee file sorted by last and first name (letter case ignored, equal names in table
// order), leaving out later rows with an equal name (letter case ignored) and later rows with an equal Id (letter
// case counting). Asks first unless `ask` is false. The table in memory is not reordered: the caller reloads the
// file. True when the file was written.
// What a sort did: the employees written, the later rows left out as duplicates, and the rows written in another
// place than they stood (among the rows kept).
struct SortedEmployees {
    bool written = false;
    size_t kept = 0, dropped = 0, moved = 0;
    explicit operator bool() const { return written; }
};
SortedEmployees SortEmployeeFile(const StationConfig& config, EmployeeTable& table, UserInterface& ui, bool ask = true);
// "Names.txt sorted: 120 employees, 15 moved, 2 duplicates left out."
std::string SortSummary(const SortedEmployees& sorted);

// Copies Names.txt of `appDir` into every reachable station directory of NetList.txt, keeping its
// last-modified time so the names merge recognises the copy. Every failure is reported for its station and the
// others are still served.
struct SentEmployees {
    bool all = false;      // every station got the file
    size_t employees = 0;  // the employees of the file sent
    size_t stations = 0;   // the stations that got it
    size_t notServed = 0;  // the stations that could not be reached or written
    explicit operator bool() const { return all; }
    // Whether a station list was there to send to (without NetList.txt its message has said why not).
    bool Attempted() const { return stations > 0 || notServed > 0; }
};
SentEmployees DistributeEmployeeFile(const std::string& appDir, UserInterface& ui);
// "Names.txt (120 employees) sent to 3 stations." and, when some were not served, how many.
std::string SendSummary(const SentEmployees& sent);

}  // namespace tribolog

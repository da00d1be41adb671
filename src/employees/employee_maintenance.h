#pragma once
// Keeping the master employee file and the stations' copies: sorting the file by name without duplicates, and
// sending it to every station directory of NetList.txt (read by ReadStationList, station/station_list.h).

#include <string>

#include "station/employee_table.h"
#include "station/station_list.h"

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
bool SortEmployeeFile(const StationConfig& config, EmployeeTable& table, UserInterface& ui, bool ask = true);

// Copies Names.txt of `appDir` into every reachable station directory of NetList.txt, keeping its
// last-modified time so the names merge recognises the copy. Every failure is reported for its station and the
// others are still served. True when every station got the file.
bool DistributeEmployeeFile(const std::string& appDir, UserInterface& ui);

}  // namespace tribolog

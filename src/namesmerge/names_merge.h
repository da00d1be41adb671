#pragma once
// The names merge: reads the central Names.txt, takes over the employees that the stations of NetList.txt added
// or marked as changed, removes duplicate names and IDs, and writes the central file back sorted by name. All
// file names are relative to the working directory given in the options.

#include <memory>
#include <string>
#include <string_view>

#include "namesmerge/names_merge_table.h"

namespace tribolog {

class UserInterface;
class NamesMergeStatus;

struct EmployeeChangeLog;

struct NamesMergeOptions {
    std::string workDir;  // empty for the current directory, else ending with "/"
    bool ignoreErrors = false;
    // With a database: where the central file's changes are queued (employee_change_log.h); else null.
    std::shared_ptr<EmployeeChangeLog> changeLog;
};

struct NamesCommandLine {
    bool ignoreErrors = false;
    bool help = false;
};
// Read as the Combiner reads its command line; "/c" changes nothing, the window always closes by itself.
NamesCommandLine ParseNamesCommandLine(std::string_view text);
std::string NamesHelpText();

enum class ServerNamesRead {
    Complete,
    Missing,     // no central file: the table stays empty and no station is merged
    Incomplete,  // the file exists but was not read whole: it must not be replaced
};

// The merge state of one run.
struct NamesMerge {
    NamesMergeOptions options;
    NamesMergeTable table;
    std::string serverStamp;  // last-modified time of the central file as read; empty when it was not read
};

ServerNamesRead ReadServerNames(NamesMerge& merge, UserInterface& ui, NamesMergeStatus& status);
// False when the station file could not be opened or read whole (rows merged before the error stay).
bool MergeStationNames(NamesMerge& merge, const std::string& path, UserInterface& ui, NamesMergeStatus& status);
void RemoveDuplicateNames(NamesMergeTable& table, UserInterface& ui);
void RemoveDuplicateIds(NamesMergeTable& table, UserInterface& ui);
bool WriteSortedNames(NamesMerge& merge, UserInterface& ui, NamesMergeStatus& status);

// The whole run, status texts included. False when something went wrong (a message said what).
bool RunNamesMerge(const NamesMergeOptions& options, UserInterface& ui, NamesMergeStatus& status);

}  // namespace tribolog

#pragma once
// Whether the central folder has room for a whole log merge: the backups, log1.txt and each merged central log are
// written beside the files they replace, so for a moment both take space. A merge that starts without that room
// fills the disk with copies and leaves every later merge failing too.

#include <optional>
#include <string>
#include <vector>

namespace tribolog {

struct CombinerOptions;

// The bytes a run needs free in the central folder at its fullest moment, given the station logs it will collect.
unsigned long long MergeSpaceNeeded(const CombinerOptions& options, const std::vector<std::string>& stationLogs);

// The message for a central folder without that room; nullopt when there is room (or the free space is unknown).
std::optional<std::string> MergeSpaceShortage(const CombinerOptions& options,
                                              const std::vector<std::string>& stationLogs);

}  // namespace tribolog

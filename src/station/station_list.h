#pragma once
// NetList.txt, the list of station directories the central computer collects from and sends to: one directory a
// line, used exactly as written, empty lines ignored. The log merge, the names merge and the sending of the
// employee file all read it the same way.

#include <string>
#include <vector>

namespace tribolog {

inline constexpr const char* kStationListName = "NetList.txt";

// The station directories of `directory` + "NetList.txt", in file order, empty lines left out. `found` tells
// whether the list exists.
std::vector<std::string> ReadStationList(const std::string& directory, bool* found = nullptr);
// A station directory is reachable when it holds at least one file; an empty, missing or unreadable directory is
// not.
bool StationDirectoryReachable(const std::string& directory);
// `directory` joined with a file name ("/mnt/st1" + "Log.txt" = "/mnt/st1/Log.txt").
std::string StationFilePath(const std::string& directory, const std::string& name);

}  // namespace tribolog

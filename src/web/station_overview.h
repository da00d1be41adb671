#pragma once
// The stations of NetList.txt as the Stations page shows them: whether each folder can be reached, when its last
// test was logged and how large its log is.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/calendar.h"

namespace tribolog::web {

struct StationStatus {
    std::string directory;  // as NetList.txt writes it
    bool reachable = false;
    bool hasLog = false;
    uint64_t logBytes = 0;
    std::optional<DateTime> lastTest;  // the last test record of the log
};

// Every station of `appDir` + "NetList.txt"; `listFound` tells whether the list exists.
std::vector<StationStatus> ReadStationOverview(const std::string& appDir, int currentYear, bool* listFound);
// The date and time of the last test record among the last lines of a log; nullopt when there is none.
std::optional<DateTime> LastTestOfLog(const std::string& logPath, int currentYear);

}  // namespace tribolog::web

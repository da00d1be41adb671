#pragma once
// The stations of NetList.txt as the Stations page shows them: whether each folder can be reached, when its last
// test was logged and how large its log is.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/calendar.h"

namespace tribolog {
class SiteSettings;
struct StationConfig;
}  // namespace tribolog

namespace tribolog::web {

// The tester registered in a station folder's SITE.INI and what its TesterLog.txt says of it.
struct StationTester {
    std::string id;
    std::optional<DateTime> lastVerification;
    std::string result;  // "PASS", "FAIL" or empty
    Date due;
    bool overdue = false;
    bool failed = false;
    std::string problem;  // the station's [tester] settings cannot be used
};

struct StationStatus {
    std::string directory;  // as NetList.txt writes it
    bool reachable = false;
    bool hasLog = false;
    uint64_t logBytes = 0;
    std::optional<DateTime> lastTest;     // the last test record of the log
    std::optional<StationTester> tester;  // none when the station registers no tester
    bool own = false;                     // the folder's own station, not one of NetList.txt
};

// Every station of `appDir` + "NetList.txt"; `listFound` tells whether the list exists. With `today` each station's
// tester is read as well (its SITE.INI and TesterLog.txt, both in the station folder).
std::vector<StationStatus> ReadStationOverview(const std::string& appDir, int currentYear, bool* listFound,
                                               std::optional<Date> today = std::nullopt);
// The tester of one station folder on `today`; nullopt when it registers none.
std::optional<StationTester> ReadStationTester(const std::string& directory, Date today);
// The folder's own station, for a folder without NetList.txt: its tester from `site` and the TesterLog.txt of its
// log folder, its log (`config.LogPath`); nullopt when it registers no tester, as nothing is shown then.
std::optional<StationStatus> ReadOwnStation(const StationConfig& config, const SiteSettings& site, int currentYear,
                                            Date today);
// The date and time of the last test record among the last lines of a log; nullopt when there is none.
std::optional<DateTime> LastTestOfLog(const std::string& logPath, int currentYear);

}  // namespace tribolog::web

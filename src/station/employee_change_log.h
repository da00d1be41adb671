#pragma once
// Who changes the employee file, for the database's record of every change: the program and station that save
// the file, and the folder's queue where each changed field waits (on disk, like the tests) until a sender has it
// in the database. A program sets it on its employee table only with [database] in SITE.INI; without it nothing
// is queued.

#include <memory>
#include <string>

#include "station/record_queue.h"

namespace tribolog {

inline constexpr const char* kEmployeeChangeQueueName = "DbChanges.txt";
inline constexpr const char* kEmployeeChangeQueueAsideName = "DbChanges.sending";
inline constexpr QueueFiles kEmployeeChangeQueueFiles = {kEmployeeChangeQueueName, kEmployeeChangeQueueAsideName,
                                                         ".tribolog-dbchanges.lock", ".tribolog-dbchangesend.lock"};

struct EmployeeChangeLog {
    // `folder` ends with "/"; `program` names the program (and its command); `station` is Windows-1252.
    EmployeeChangeLog(const std::string& folder, std::string programName, std::string stationName)
        : program(std::move(programName)), station(std::move(stationName)), queue(folder, kEmployeeChangeQueueFiles) {}

    std::string program;
    std::string station;
    RecordQueue queue;
};

class SiteSettings;

// The station's name in the database: SITE.INI [database] station=, else the host name (Windows-1252).
std::string DatabaseStationName(const SiteSettings& site);

// The change log of `program` working in `folder` (ending with "/") under these settings; null without
// [database] in SITE.INI.
std::shared_ptr<EmployeeChangeLog> MakeEmployeeChangeLog(const SiteSettings& site, const std::string& folder,
                                                         const std::string& program);

}  // namespace tribolog

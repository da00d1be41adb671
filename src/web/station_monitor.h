#pragma once
// The station folder as the web pages see it: the employee file, every test of the log and today's tally, kept
// current by Refresh (the employee file reloaded when it changed, the log followed, the day started over after
// midnight). Only reads: nothing here writes a file of the station.

#include <cstdint>
#include <mutex>

#include "station/station_context.h"
#include "web/history_by_person.h"
#include "web/log_follower.h"
#include "web/today_states.h"

namespace tribolog::web {

class StationMonitor {
public:
    // `station` has its settings read; the monitor keeps its employee table.
    explicit StationMonitor(StationContext& station);

    // Brings everything up to date; the first call reads the whole log. Call with Mutex() held.
    void Refresh();
    // Guards everything below: the web server answers requests on several threads.
    std::mutex& Mutex() { return mutex_; }

    const StationContext& Station() const { return station_; }
    const TestHistory& History() const { return history_; }
    const TodayTally& Tally() const { return tally_; }
    // Changes whenever what the pages show may have changed (new tests, a new day, a reloaded employee file).
    uint64_t Version() const { return version_; }

private:
    StationContext& station_;
    std::mutex mutex_;
    LogFollower follower_;
    TestHistory history_;
    TodayTally tally_;
    uint64_t version_ = 0;
    bool started_ = false;
};

}  // namespace tribolog::web

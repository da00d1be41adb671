/*
 * Keeps the history, the tally and the version in step with the station folder on each Refresh. A
 * new day or a reloaded employee file rebuilds the tally from the history before new log lines are
 * added, so each line is counted once.
 */
#include "web/station_monitor.h"

#include "employees/employee_file.h"

namespace tribolog::web {

StationMonitor::StationMonitor(StationContext& station)
    : station_(station), follower_(station.config.LogPath), history_(station.clock.Today().year) {}

void StationMonitor::Refresh() {
    const Date today = station_.clock.Today();
    bool rebuild = !started_ || today != tally_.Day();
    started_ = true;
    if (ReloadEmployeeFileIfChanged(station_.config, station_.employees, station_.ui, station_.clock)) rebuild = true;
    if (rebuild) {
        tally_.Rebuild(station_.employees, history_, today);
        ++version_;
    }
    const uint32_t before = history_.RecordCount();
    follower_.Poll(
        [&] {
            // The history is cleared before the rebuild, so that the tally restarts without the
            // old tests.
            history_.Clear();
            tally_.Rebuild(station_.employees, history_, today);
            ++version_;
        },
        [&](std::string_view line) {
            const int person = history_.Add(line);
            if (person >= 0) tally_.Add(history_, person, history_.Tests(person).back());
        });
    if (history_.RecordCount() != before) ++version_;
}

}  // namespace tribolog::web

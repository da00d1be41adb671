/*
 * Builds the day's list from the station folder's monitor and narrows it to one state for display.
 * FolderTodayList leaves the state filter unapplied, so counts taken from its entries still cover
 * every state; ShownEntries applies it afterwards.
 */
#include "web/today_list.h"

#include "web/station_monitor.h"

namespace tribolog::web {

// The pointers lead into `list.entries` and hold only while that vector stays unchanged. A state
// text TodayStateNamed does not know keeps everybody.
std::vector<const TodayEntry*> ShownEntries(const TodayList& list, const TodayFilters& filters) {
    const std::optional<TodayState> state = TodayStateNamed(filters.state);
    std::vector<const TodayEntry*> shown;
    for (const TodayEntry& e : list.entries) {
        if (!state || e.state == *state) shown.push_back(&e);
    }
    return shown;
}

TodayList FolderTodayList(const StationMonitor& monitor, const TodayFilters& filters) {
    const StationContext& station = monitor.Station();
    TodayList list;
    list.day = monitor.Tally().Day();
    list.dayLabel = station.formats.LongDate(list.day);
    list.version = monitor.Version();
    // Not a copy: the entries' row numbers refer to this table.
    list.table = &station.employees;
    list.employeeFileProblem = station.employees.LoadProblem;
    list.entries = TodayEntries(station.employees, monitor.Tally(), filters.workGroup, station.config.IgnoreWorkGroup,
                                filters.name);
    OrderTroubleFirst(list.entries);
    return list;
}

}  // namespace tribolog::web

#include "web/company_view.h"

#include <algorithm>
#include <map>

#include "base/content_hash.h"
#include "base/date_text_cache.h"
#include "reports/log_record_fields.h"
#include "web/compact_log_record.h"

namespace tribolog::web {

namespace {

// A stored test as the log reader reads its line, so codes and readings mean what they mean in the folder.
std::optional<LoggedTest> LoggedTestOf(const StoredTest& t, DateTextCache& dates) {
    TestRecordFields f;
    f.Date = t.date;
    f.Time = t.time;
    f.Wrist = t.wristResult;
    if (t.wristResult != "ComFail") {
        f.Left = t.leftResult;
        f.Right = t.rightResult;
    }
    const std::string readings = t.wristReading + ", " + t.leftReading + ", " + t.rightReading;
    return ReadLoggedTest(f, readings, dates);
}

}  // namespace

Result<void> ReadCompanyDay(CompanyStore& store, const Date& day, const std::string& plant, CompanyDay& out) {
    std::string problem;
    std::optional<StoredDay> stored = store.ReadDay(day, plant, problem);
    if (!stored) return Failure{problem};
    out.plants = std::move(stored->plants);
    out.table.rows.clear();
    out.rowPlant.clear();
    std::map<std::string, std::pair<const EmployeeTable*, int>> offsets;  // each plant's table and first row
    for (const StoredPlant& p : stored->asked) {
        offsets[p.plant] = {p.employees.get(), out.table.EmployeeCount()};
        out.table.rows.insert(out.table.rows.end(), p.employees->rows.begin(), p.employees->rows.end());
        out.rowPlant.insert(out.rowPlant.end(), p.employees->rows.size(), p.plant);
    }
    out.rowStation.assign(out.table.rows.size(), std::string());
    out.tally.Start(out.table, day);
    // A test belongs to the employee of its plant it names, found as the folder's log finds him.
    DateTextCache dates(day.year);
    for (const StoredDayTest& t : stored->tests) {
        auto it = offsets.find(t.test.plant);
        if (it == offsets.end()) continue;
        const int row = it->second.first->index.FindFullName(it->second.first->rows, t.employee);
        if (row < 0) continue;
        const std::optional<LoggedTest> logged = LoggedTestOf(t.test, dates);
        if (!logged) continue;
        out.tally.ApplyToRow(it->second.second + row, *logged);
        out.rowStation[static_cast<size_t>(it->second.second + row)] = t.test.station;
    }
    return {};
}

TodayList CompanyTodayList(const CompanyDay& day, const TodayFilters& filters, const std::string& ignoredGroup,
                           const std::string& dayLabel) {
    TodayList list;
    list.day = day.tally.Day();
    list.dayLabel = dayLabel;
    list.table = &day.table;
    list.company = true;
    list.plants = day.plants;
    list.entries = TodayEntries(day.table, day.tally, filters.workGroup, ignoredGroup, filters.name);
    ContentHash version;
    version.Add(list.dayLabel);
    for (TodayEntry& e : list.entries) {
        const size_t row = static_cast<size_t>(e.row);
        e.plant = day.rowPlant[row];
        e.station = day.rowStation[row];
        const std::string seen = e.plant + '\n' + day.table.rows[row].FullName + '\n' + e.codes + '\n' +
                                 std::to_string(e.lastSeconds) + '\n' + e.station + '\n';
        version.Add(seen);
        version.Add(std::string_view(TodayStateName(e.state)));
    }
    // The page's script asks with the version it shows; a number that fits a double loses nothing in the browser.
    list.version = version.Value() >> 12;
    OrderTroubleFirst(list.entries);
    return list;
}

Result<std::vector<PlantCounts>> ReadCompanyCounts(CompanyStore& store, const Date& day,
                                                   const std::string& ignoredGroup) {
    std::string problem;
    std::optional<StoredDay> stored = store.ReadDay(day, "", problem);
    if (!stored) return Failure{problem};
    // Each plant's shared table judged by a tally of its own: nothing of 100,000 employees is copied.
    std::map<std::string, std::pair<const EmployeeTable*, TodayTally>> tallies;
    for (const StoredPlant& p : stored->asked) tallies[p.plant].first = p.employees.get();
    for (auto& [plant, t] : tallies) t.second.Start(*t.first, day);
    DateTextCache dates(day.year);
    for (const StoredDayTest& t : stored->tests) {
        auto it = tallies.find(t.test.plant);
        if (it == tallies.end()) continue;
        const EmployeeTable& table = *it->second.first;
        const int row = table.index.FindFullName(table.rows, t.employee);
        if (row < 0) continue;
        if (const std::optional<LoggedTest> logged = LoggedTestOf(t.test, dates)) {
            it->second.second.ApplyToRow(row, *logged);
        }
    }
    std::vector<PlantCounts> out;
    for (const std::string& plant : stored->plants) {
        auto it = tallies.find(plant);
        out.push_back({plant, it == tallies.end() ? TodayCounts{}
                                                  : CountStates(TodayEntries(*it->second.first, it->second.second, "",
                                                                             ignoredGroup, ""))});
    }
    return out;
}

Result<std::optional<EmployeeView>> ReadCompanyEmployee(CompanyStore& store, const std::string& fullName,
                                                        const std::string& plant, const Period& period,
                                                        int currentYear) {
    std::string problem;
    std::optional<StoredEmployeeHistory> stored = store.ReadEmployee(fullName, problem);
    if (!stored) return Failure{problem};
    if (stored->records.empty()) return std::optional<EmployeeView>();
    EmployeeView view;
    view.company = true;
    const StoredEmployee* shown = &stored->records.front();
    for (const StoredEmployee& r : stored->records) {
        view.plants.push_back(r.plant);
        if (r.plant == plant) shown = &r;
    }
    view.employee = shown->record;
    view.plant = shown->plant;
    view.period = period;
    std::vector<LoggedTest> all;
    DateTextCache dates(currentYear);
    const long from = period.from.Serial(), to = period.to.Serial();
    for (const StoredTest& t : stored->tests) {
        const std::optional<LoggedTest> logged = LoggedTestOf(t, dates);
        if (!logged) continue;
        all.push_back(*logged);
        if (logged->date >= from && logged->date <= to) {
            view.tests.push_back(*logged);
            view.testPlants.push_back(t.plant);
            view.testStations.push_back(t.station);
        }
    }
    view.trends = RisingTrends(all, view.employee);
    view.changes = std::move(stored->changes);
    return std::optional<EmployeeView>(std::move(view));
}

}  // namespace tribolog::web

#include "web/company_view.h"

#include <algorithm>

#include "base/content_hash.h"
#include "reports/date_text_cache.h"
#include "reports/test_record_fields.h"
#include "web/logged_test.h"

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

bool ReadCompanyDay(CompanyStore& store, const Date& day, const std::string& plant, CompanyDay& out,
                    std::string& problem) {
    std::optional<StoredDay> stored = store.ReadDay(day, plant, problem);
    if (!stored) return false;
    out.plants = std::move(stored->plants);
    out.table.rows.clear();
    out.rowPlant.clear();
    out.rowStation.clear();
    for (StoredEmployee& e : stored->employees) {
        out.table.rows.push_back(std::move(e.record));
        out.rowPlant.push_back(e.plant);
        out.rowStation.push_back(e.tests.empty() ? std::string() : e.tests.back().station);
    }
    out.table.RebuildIndex();
    out.tally.Start(out.table, day);
    DateTextCache dates(day.year);
    for (size_t row = 0; row < stored->employees.size(); ++row) {
        for (const StoredTest& t : stored->employees[row].tests) {
            if (auto logged = LoggedTestOf(t, dates)) out.tally.ApplyToRow(static_cast<int>(row), *logged);
        }
    }
    return true;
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
    std::stable_partition(list.entries.begin(), list.entries.end(),
                          [](const TodayEntry& e) { return e.state == TodayState::NotTested; });
    return list;
}

std::vector<PlantCounts> CountByPlant(const CompanyDay& day, const std::vector<TodayEntry>& entries) {
    std::vector<PlantCounts> out;
    for (const std::string& plant : day.plants) {
        std::vector<TodayEntry> of;
        for (const TodayEntry& e : entries) {
            if (e.plant == plant) of.push_back(e);
        }
        out.push_back({plant, CountStates(of)});
    }
    return out;
}

std::optional<EmployeeView> ReadCompanyEmployee(CompanyStore& store, const std::string& fullName,
                                                const std::string& plant, const Period& period, int currentYear,
                                                std::string& problem) {
    problem.clear();
    std::optional<StoredEmployeeHistory> stored = store.ReadEmployee(fullName, problem);
    if (!stored || stored->records.empty()) return std::nullopt;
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
    return view;
}

}  // namespace tribolog::web

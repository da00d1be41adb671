/*
 * Reads stored employees and tests through CompanyStore and shapes them for the company pages: a
 * day's list, the counts of each plant, and one person's history. ReadCompanyDay fills a
 * CompanyDay, which CompanyTodayList turns into entries with a version; ReadCompanyCounts tallies
 * each plant by itself and can reuse counts kept in a PlantCountsCache. Both pass their tests
 * through DayTestOf, so list and counts judge a test alike. A failed read is passed on as a
 * Failure with the store's message.
 */
#include "web/company_view.h"

#include <algorithm>
#include <map>

#include "base/content_hash.h"
#include "base/side_by_side.h"
#include "web/compact_log_record.h"

namespace tribolog::web {

LoggedTest DayTestOf(const StoredDayTest& t) {
    LoggedTest logged = LoggedTestOf(t.test.record);
    // The array order wrist, left, right must match the numbers of Strap, which index it. Only
    // codes are cleared; the time, resistances and comFail stay as recorded.
    char* codes[3] = {&logged.codes.W, &logged.codes.L, &logged.codes.R};
    for (Strap strap : kStraps) {
        if (!t.Decides(strap)) *codes[static_cast<size_t>(strap)] = '\0';
    }
    return logged;
}

Result<void> ReadCompanyDay(CompanyStore& store, const Date& day, const std::string& plant, CompanyDay& out) {
    Result<StoredDay> stored = store.ReadDayOfPlants(day, plant);
    if (!stored) return Failure{stored.Message()};
    out.plants = std::move(stored.Value().plants);
    out.employees = store.Combined(plant, stored->asked);
    // The employees must be in place before this line, because Table() reads through that pointer.
    // Each row starts with an empty station, which remains for a person without a test that day.
    out.rowStation.assign(out.Table().rows.size(), std::string());
    out.tally.Start(out.Table(), day);
    // A test belongs to the employee of its plant it names, found as the folder's log finds him. Plants are apart
    // in the table, so each plant's day is applied in its own time order.
    for (const StoredPlant& p : stored->asked) {
        const auto d = std::find_if(stored->days.begin(), stored->days.end(),
                                    [&](const auto& pd) { return pd->plant == p.plant; });
        if (d == stored->days.end()) continue;
        const EmployeeTable& table = *p.employees;
        // A row found in a plant's own table counts from 0 there, so the plant's first row in the
        // combined table is added: row 3 of a plant that starts at 40 is row 43.
        const int first = out.employees->firstRow.at(p.plant);
        for (const StoredDayTest& t : (*d)->tests) {
            const int row = table.index.FindFullName(table.rows, t.test.record.name);
            if (row < 0) continue;
            out.tally.ApplyToRow(first + row, DayTestOf(t));
            // Each later test overwrites this, so the last one applied names the station.
            out.rowStation[static_cast<size_t>(first + row)] = t.test.station;
        }
    }
    return {};
}

TodayList CompanyTodayList(const CompanyDay& day, const TodayFilters& filters, const std::string& ignoredGroup,
                           const std::string& dayLabel) {
    TodayList list;
    list.day = day.tally.Day();
    list.dayLabel = dayLabel;
    // Only a pointer is kept, so `day` must outlive the list.
    list.table = &day.Table();
    list.company = true;
    list.plants = day.plants;
    // The plant was already chosen when `day` was read; work group and name narrow the entries
    // here, and filters.state is not applied.
    list.entries = TodayEntries(day.Table(), day.tally, filters.workGroup, ignoredGroup, filters.name);
    ContentHash version;
    version.Add(list.dayLabel);
    for (TodayEntry& e : list.entries) {
        const size_t row = static_cast<size_t>(e.row);
        e.plant = day.RowPlant(row);
        e.station = day.rowStation[row];
        // The line breaks keep neighbouring fields apart, so that two different rows do not join
        // into the same text. Only listed entries are hashed, so another filter can give another
        // version.
        const std::string seen = e.plant + '\n' + day.Table().rows[row].FullName + '\n' + e.codes + '\n' +
                                 std::to_string(e.lastSeconds) + '\n' + e.station + '\n';
        version.Add(seen);
        version.Add(std::string_view(TodayStateName(e.state)));
    }
    // The page's script asks with the version it shows; a number that fits a double loses nothing in the browser.
    list.version = version.Value() >> 12;
    OrderTroubleFirst(list.entries);
    return list;
}

std::optional<TodayCounts> PlantCountsCache::Find(const std::string& plant, const Kept& made) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = kept_.find(plant);
    if (it == kept_.end()) return std::nullopt;
    const Kept& k = it->second;
    // Pointers are compared, not what they point to, so a hit needs the very same day and table
    // objects. The kept entry shares ownership of them, so their addresses cannot be reused for
    // newer data while it stays. Two null days match, which serves a plant without a stored day.
    if (k.day != made.day || k.employees != made.employees || !(k.date == made.date) ||
        k.ignoredGroup != made.ignoredGroup) {
        return std::nullopt;
    }
    return k.counts;
}

// There is one entry a plant: counts for another date or ignored group replace the former ones.
void PlantCountsCache::Keep(const std::string& plant, Kept kept) {
    std::lock_guard<std::mutex> lock(mutex_);
    kept_[plant] = std::move(kept);
}

Result<std::vector<PlantCounts>> ReadCompanyCounts(CompanyStore& store, const Date& day,
                                                   const std::string& ignoredGroup, PlantCountsCache* cache) {
    Result<StoredDay> stored = store.ReadDayOfPlants(day, "");
    if (!stored) return Failure{stored.Message()};
    // Each plant's shared table judged by a tally of its own: nothing of 100,000 employees is copied. Plants are
    // counted side by side, those that did not change taken from the cache.
    std::vector<TodayCounts> plantCounts(stored->asked.size());
    // Each call writes only its own element of plantCounts, which is sized beforehand, so the
    // results need no lock; the cache has its own.
    ForEachSideBySide(stored->asked.size(), kCompanyConnections, [&](size_t i) {
        const StoredPlant& p = stored->asked[i];
        const EmployeeTable& table = *p.employees;
        const auto d = std::find_if(stored->days.begin(), stored->days.end(),
                                    [&](const auto& pd) { return pd->plant == p.plant; });
        // Serves first as the key to look up and, once counted, as the entry to keep. A plant with
        // no stored day carries a null day.
        PlantCountsCache::Kept made{d == stored->days.end() ? nullptr : *d, p.employees, day, ignoredGroup, {}};
        if (cache) {
            if (const std::optional<TodayCounts> kept = cache->Find(p.plant, made)) {
                plantCounts[i] = *kept;
                return;
            }
        }
        TodayTally tally;
        tally.Start(table, day);
        if (d != stored->days.end()) {
            for (const StoredDayTest& t : (*d)->tests) {
                const int row = table.index.FindFullName(table.rows, t.test.record.name);
                if (row >= 0) tally.ApplyToRow(row, DayTestOf(t));
            }
        }
        made.counts = CountStates(TodayEntries(table, tally, "", ignoredGroup, ""));
        // The counts must be copied out before `made` is moved into the cache.
        plantCounts[i] = made.counts;
        if (cache) cache->Keep(p.plant, std::move(made));
    });
    std::map<std::string, TodayCounts> counted;
    for (size_t i = 0; i < stored->asked.size(); ++i) counted[stored->asked[i].plant] = plantCounts[i];
    std::vector<PlantCounts> out;
    // The result follows the order of stored->plants, and a plant that was not counted gets
    // default counts.
    for (const std::string& plant : stored->plants) {
        auto it = counted.find(plant);
        out.push_back({plant, it == counted.end() ? TodayCounts{} : it->second});
    }
    return out;
}

Result<std::optional<EmployeeView>> ReadCompanyEmployee(CompanyStore& store, const std::string& fullName,
                                                        const std::string& plant, const Period& period) {
    Result<StoredEmployeeHistory> stored = store.ReadEmployee(fullName);
    if (!stored) return Failure{stored.Message()};
    // An empty optional inside a success says that no plant lists this name, so the caller can
    // tell it from a failed read.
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
    all.reserve(stored->tests.size());
    const long from = period.from.Serial(), to = period.to.Serial();
    for (StoredTest& t : stored.Value().tests) {
        const LoggedTest& logged = all.emplace_back(LoggedTestOf(t.record));
        // Both ends of the period count. Tests outside it are still kept in `all`, because the
        // trends look at every stored test and a short period must not hide a rising one.
        if (logged.date >= from && logged.date <= to) {
            view.tests.push_back({logged, std::move(t.plant), std::move(t.station)});
        }
    }
    view.trends = RisingTrends(all, view.employee);
    view.changes = std::move(stored.Value().changes);
    return std::optional<EmployeeView>(std::move(view));
}

}  // namespace tribolog::web

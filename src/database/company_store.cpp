#include "database/company_store.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "base/calendar.h"
#include "base/side_by_side.h"
#include "base/text_codec.h"
#include "employees/employee_file.h"

namespace tribolog {

namespace {

// The mirrored columns of an employee, in the order of a line of the employee file after the name.
constexpr const char* kEmployeeColumns =
    "e.plant, e.employee, e.employee_id, e.badge, e.wrist_min, e.wrist_max, e.foot_min, e.foot_max, "
    "e.wrist_required, e.foot_required, e.status, e.status_start, e.status_stop, e.cert_type, e.cert_expiration, "
    "e.cert_warning";
constexpr size_t kEmployeeColumnCount = 16;
// A test's columns as its log line wrote them.
constexpr const char* kTestColumns =
    "t.station, to_char(t.tested_at, 'MM-DD-YYYY'), to_char(t.tested_at, 'HH24:MI:SS'), t.wrist_result, "
    "t.left_result, t.right_result, t.wrist_reading, t.left_reading, t.right_reading";

std::string Text(const std::string& utf8) {
    return Utf8ToCp1252(utf8);
}

// The record the employee file's own line reader makes of the mirrored fields, so a limit, a flag or a date reads
// here exactly as the station reads it. The attendance string is not mirrored: every day reads as at work.
EmployeeRecord RecordOf(const std::vector<std::string>& row, size_t at, const Date& today) {
    const std::string name = Text(row[at + 1]), id = Text(row[at + 2]), badge = Text(row[at + 3]);
    // Last name, first name: a name without a comma gets the reader's own placeholder first name.
    std::string line = name.find(',') == std::string::npos ? name + ", zzz" : name;
    line += ", " + id + (badge != DerivedBadge(id) ? ":" + badge : std::string());
    for (size_t i = 4; i <= 14; ++i) line += ", " + Text(row[at + i]);  // limits, flags, leave, certificate
    line += ", " + std::string(kAttendanceLength, 'A') + ", " + Text(row[at + 15]) + ", , 0";
    std::optional<EmployeeRecord> record = ParseEmployeeLine(line, 0, today);
    EmployeeRecord r = record ? *record : EmployeeRecord{};
    SplitIdAndBadge(r);
    r.FullName = name;
    return r;
}

// The station's column and the eight after it as the test's fields.
StoredTest TestOf(const std::vector<std::string>& row, size_t at, const std::string& plant) {
    return {plant,
            Text(row[at]),
            row[at + 1],
            row[at + 2],
            Text(row[at + 3]),
            Text(row[at + 4]),
            Text(row[at + 5]),
            Text(row[at + 6]),
            Text(row[at + 7]),
            Text(row[at + 8])};
}

// A result the day's tally counts for the strap `letter` ("Wok", "Llo", "Rhi", ...); anything else (a strap not
// used, a communications failure) leaves the strap as it was.
bool Counted(const std::string& result, char letter) {
    return result.size() == 3 && result[0] == letter &&
           (result.compare(1, 2, "ok") == 0 || result.compare(1, 2, "lo") == 0 || result.compare(1, 2, "hi") == 0);
}

// A test's place in the day: its second, then its row number (the order the tests arrived in).
long long OrderKey(long long second, long long id) {
    return (second << 44) | id;
}

// A test of a name's reduced day: a strap's last counted result, or his last test (`last`), which sorts after the
// results of the same test.
struct DayEvent {
    long long key = 0;
    bool last = false;
    StoredDayTest test;
};

// A reduced day as the tests the tally applies in time order: one for each distinct test among his last test and
// each strap's last counted result, carrying only the results that test decides. Names logged in different letter
// case reach the same employee, so their days interleave exactly as their tests did.
void AddDayEvents(const std::string& plant, const std::string& name, const CompanyStore::NameDay& d,
                  const std::string& logDate, std::vector<DayEvent>& events) {
    const size_t first = events.size();
    auto at = [&](long long key) -> DayEvent& {
        for (size_t i = first; i < events.size(); ++i) {
            if (events[i].key == key) return events[i];
        }
        DayEvent& e = events.emplace_back();
        e.key = key;
        e.test.employee = name;
        e.test.test.plant = plant;
        e.test.test.date = logDate;
        const long long s = key >> 44;
        e.test.test.time = FormatHhMmSs(TimeOfDay::FromSeconds(static_cast<int>(s)));
        return e;
    };
    DayEvent& last = at(d.last);
    last.last = true;
    last.test.test.station = d.station;
    std::string StoredTest::*const results[] = {&StoredTest::wristResult, &StoredTest::leftResult,
                                                &StoredTest::rightResult};
    for (int strap = 0; strap < 3; ++strap) {
        if (d.strapKey[strap] >= 0) at(d.strapKey[strap]).test.test.*results[strap] = d.strapResult[strap];
    }
}

// A plant's reduced day as the tests the tally applies, in time order.
std::shared_ptr<const StoredPlantDay> DayEvents(const std::string& plant,
                                                const std::map<std::string, CompanyStore::NameDay>& names,
                                                const std::string& logDate) {
    std::vector<DayEvent> events;
    for (const auto& [employee, d] : names) AddDayEvents(plant, employee, d, logDate, events);
    // The order sorted by number, so 100,000 tests are not moved about.
    std::vector<uint32_t> order(events.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
        return std::tie(events[x].key, events[x].last) < std::tie(events[y].key, events[y].last);
    });
    auto out = std::make_shared<StoredPlantDay>();
    out->plant = plant;
    out->tests.reserve(events.size());
    out->order.reserve(events.size());
    for (uint32_t i : order) {
        out->order.push_back(events[i].key * 2 + (events[i].last ? 1 : 0));
        out->tests.push_back(std::move(events[i].test));
    }
    return out;
}

}  // namespace

void CompanyStore::NameDay::Add(long long key, const std::string& stationName, const std::string& wrist,
                                const std::string& left, const std::string& right) {
    if (key > last) {
        last = key;
        station = stationName;
    }
    // The heels of a communications failure are not read.
    const bool comFail = wrist == "ComFail";
    const std::string* results[3] = {&wrist, comFail ? nullptr : &left, comFail ? nullptr : &right};
    for (int strap = 0; strap < 3; ++strap) {
        if (results[strap] && Counted(*results[strap], "WLR"[strap]) && key > strapKey[strap]) {
            strapKey[strap] = key;
            strapResult[strap] = *results[strap];
        }
    }
}

CompanyStore::CompanyStore(DatabaseSettings settings, size_t connections)
    : settings_(std::move(settings)), connections_(std::max<size_t>(1, connections)) {}

CompanyStore::~CompanyStore() {
    Stop();
}

void CompanyStore::Stop() {
    stopping_ = true;
    std::lock_guard<std::mutex> lock(poolMutex_);
    poolFree_.notify_all();
}

std::unique_ptr<PgConnection> CompanyStore::Take() {
    std::unique_lock<std::mutex> lock(poolMutex_);
    poolFree_.wait(lock, [this] { return stopping_ || !idle_.empty() || taken_ < connections_; });
    if (stopping_) return nullptr;
    ++taken_;
    if (idle_.empty()) return std::make_unique<PgConnection>();
    std::unique_ptr<PgConnection> db = std::move(idle_.back());
    idle_.pop_back();
    return db;
}

void CompanyStore::Give(std::unique_ptr<PgConnection> db) {
    {
        std::lock_guard<std::mutex> lock(poolMutex_);
        --taken_;
        if (db && db->Connected()) idle_.push_back(std::move(db));
    }
    poolFree_.notify_one();
}

Result<PgResult> CompanyStore::Query(const std::string& sql, const std::vector<std::string>& params) {
    // A connection the server dropped (a restart) is opened again once; one that had no answer in time is not
    // tried again, so a hung server costs a page one wait.
    std::string problem;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<PgConnection> db = Take();
        if (!db) return Failure{"the program is stopping"};
        if (!db->Connected()) {
            if (auto connected = db->Connect(settings_, kCompanyStatementTimeout); !connected) {
                Give(nullptr);
                return Failure{connected.Message()};
            }
        }
        PgResult result = db->ExecBounded(sql, params, stopping_);
        const bool connected = db->Connected();
        Give(std::move(db));
        if (result.ok) return result;
        problem = "the database cannot answer: " + result.error;
        if (connected || result.gaveUp) break;
    }
    return Failure{problem};
}

Result<StoredDay> CompanyStore::ReadDay(const Date& day, const std::string& plant) {
    Result<StoredDay> out = ReadDayOfPlants(day, plant);
    if (!out) return out;
    // The plants' days merged in time order.
    std::vector<std::pair<long long, const StoredDayTest*>> all;
    for (const auto& d : out->days) {
        for (size_t i = 0; i < d->tests.size(); ++i) all.emplace_back(d->order[i], &d->tests[i]);
    }
    std::stable_sort(all.begin(), all.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    out.Value().tests.reserve(all.size());
    for (const auto& [order, test] : all) out.Value().tests.push_back(*test);
    return out;
}

Result<StoredDay> CompanyStore::ReadDayOfPlants(const Date& day, const std::string& plant) {
    // One statement: the plants, from a walk along the employees' key (one probe a plant); for each asked plant the
    // count and latest change of its employees and the count of the day's tests (an index range each).
    const std::string sql =
        "WITH RECURSIVE plants(plant) AS ("
        " (SELECT plant FROM tribolog_store.employee_records ORDER BY plant LIMIT 1)"
        " UNION ALL SELECT (SELECT e.plant FROM tribolog_store.employee_records e WHERE e.plant > p.plant"
        " ORDER BY e.plant LIMIT 1) FROM plants p WHERE p.plant IS NOT NULL)"
        " SELECT 'p', plant, NULL, NULL FROM plants WHERE plant IS NOT NULL"
        " UNION ALL SELECT 's', e.plant, count(*)::text || ' ' || max(e.updated_at)::text,"
        " (SELECT count(*) FROM tribolog_store.test_records t WHERE t.plant = e.plant AND t.tested_at >= $1::date"
        " AND t.tested_at < $1::date + 1)::text"
        " FROM tribolog_store.employee_records e WHERE $2::text = '' OR e.plant = $2::text GROUP BY e.plant";
    const std::string dayText = FormatIsoDate(day);
    const std::string logDate = FormatMmDdYyyy(day, "-");
    const Result<PgResult> result = Query(sql, {dayText, Cp1252ToUtf8(plant)});
    if (!result) return Failure{result.Message()};
    StoredDay out;
    std::vector<std::pair<std::string, std::string>> stamps;  // of the asked plants
    std::vector<std::pair<std::string, long long>> counts;    // and the number of their tests of the day
    for (const auto& row : result->rows) {
        if (row[0] == "p") {
            out.plants.push_back(Text(row[1]));
        } else {
            stamps.emplace_back(Text(row[1]), row[2]);
            counts.emplace_back(Text(row[1]), std::stoll(row[3]));
        }
    }
    // The plants whose day has tests not read yet are read further from a copy of their day, without the lock.
    std::map<std::string, PlantDay> changed;
    {
        std::lock_guard<std::mutex> dayLock(dayMutex_);
        for (const auto& [name, count] : counts) {
            auto it = days_.find(name);
            const bool known = it != days_.end() && it->second.day == day;
            if (!known) {
                changed[name] = PlantDay{day, 0, -1, {}, nullptr};
            } else if (it->second.count != count) {
                changed[name] = it->second;
            }
        }
    }
    std::vector<std::string> stale;  // plants whose employees changed since they were read
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        for (const auto& [name, stamp] : stamps) {
            auto it = cache_.find(name);
            if (it == cache_.end() || it->second.stamp != stamp) stale.push_back(name);
        }
    }
    // A plant a task, each its new tests or its employees, side by side on the pool's connections: the first page
    // of a company reads every plant.
    std::vector<std::map<std::string, PlantDay>> single;
    for (auto& [name, d] : changed) single.push_back({{name, std::move(d)}});
    // Each task: a plant's new tests (and the tests that decide its day, made there too) or its employees.
    const size_t tasks = single.size() + stale.size();
    std::vector<Result<void>> done(tasks);
    ForEachSideBySide(tasks, connections_, [&](size_t i) {
        if (i < single.size()) {
            done[i] = ReadNewTests(day, single[i]);
            for (auto& [name, d] : single[i]) d.events = DayEvents(name, d.names, logDate);
        } else {
            done[i] = ReadEmployees(stale[i - single.size()]);
        }
    });
    for (const Result<void>& task : done) {
        if (!task) return Failure{task.Message()};
    }
    changed.clear();
    for (auto& one : single) changed.insert(std::make_move_iterator(one.begin()), std::make_move_iterator(one.end()));
    // Sorted here rather than by the server, whose text order follows its locale and costs more than the statement.
    std::sort(out.plants.begin(), out.plants.end());
    {
        std::lock_guard<std::mutex> dayLock(dayMutex_);
        // A page that read further than another one meanwhile keeps its day; tests are only ever added.
        for (auto& [name, d] : changed) {
            PlantDay& kept = days_[name];
            if (!(kept.day == d.day) || d.count >= kept.count) kept = std::move(d);
        }
        for (const auto& [name, stamp] : stamps) {
            PlantDay& d = days_[name];
            if (!d.events) d.events = DayEvents(name, d.names, logDate);
            out.days.push_back(d.events);
        }
        for (auto it = days_.begin(); it != days_.end();) {
            it = std::find(out.plants.begin(), out.plants.end(), it->first) == out.plants.end() ? days_.erase(it)
                                                                                                : std::next(it);
        }
    }
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        for (const auto& [name, stamp] : stamps) {
            CachedPlant& cached = cache_[name];
            if (!cached.employees) cached.employees = std::make_shared<EmployeeTable>();
            // The stamp read with the tests: a change made meanwhile is found by the next page.
            if (std::find(stale.begin(), stale.end(), name) != stale.end()) cached.stamp = stamp;
            out.asked.push_back({name, cached.employees});
        }
        // Plants that are gone are forgotten.
        for (auto it = cache_.begin(); it != cache_.end();) {
            it = std::find(out.plants.begin(), out.plants.end(), it->first) == out.plants.end() ? cache_.erase(it)
                                                                                                : std::next(it);
        }
    }
    return out;
}

std::shared_ptr<const StoredEmployees> CompanyStore::Combined(const std::string& plant,
                                                              const std::vector<StoredPlant>& asked) {
    std::vector<std::shared_ptr<const EmployeeTable>> parts;
    for (const StoredPlant& p : asked) parts.push_back(p.employees);
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        auto it = combined_.find(plant);
        if (it != combined_.end() && it->second.parts == parts) return it->second.employees;
    }
    auto made = std::make_shared<StoredEmployees>();
    if (asked.size() == 1) {
        made->table = asked.front().employees;
        made->firstRow[asked.front().plant] = 0;
        made->rowPlant.assign(made->table->rows.size(), asked.front().plant);
    } else {
        auto table = std::make_shared<EmployeeTable>();
        for (const StoredPlant& p : asked) {
            made->firstRow[p.plant] = table->EmployeeCount();
            table->rows.insert(table->rows.end(), p.employees->rows.begin(), p.employees->rows.end());
            made->rowPlant.insert(made->rowPlant.end(), p.employees->rows.size(), p.plant);
        }
        made->table = std::move(table);
    }
    std::lock_guard<std::mutex> lock(cacheMutex_);
    CachedCombination& kept = combined_[plant];
    kept.parts = std::move(parts);
    kept.employees = made;
    return made;
}

Result<void> CompanyStore::ReadNewTests(const Date& day, std::map<std::string, PlantDay>& plants) {
    // Tests are only ever added, so a plant's day is the tests already read and those numbered above the highest
    // read. A test numbered lower that was committed late shows as a count that does not add up: that plant's day
    // is then read whole. Counts and tests come from one statement, so they see the same tests.
    const std::string sql =
        "SELECT 'c', p.plant, (SELECT count(*) FROM tribolog_store.test_records t WHERE t.plant = p.plant"
        " AND t.tested_at >= $1::date AND t.tested_at < $1::date + 1)::text, NULL, NULL, NULL, NULL, NULL, NULL"
        " FROM unnest(string_to_array($3, E'\\n')) p(plant)"
        " UNION ALL SELECT 't', t.plant, t.employee, t.station, t.id::text,"
        " floor(date_part('epoch', t.tested_at - $1::date))::bigint::text, t.wrist_result, t.left_result,"
        " t.right_result"
        " FROM tribolog_store.test_records t WHERE t.id > $2::bigint AND t.tested_at >= $1::date"
        " AND t.tested_at < $1::date + 1 AND t.plant = ANY(string_to_array($3, E'\\n'))";
    const std::string dayText = FormatIsoDate(day);
    std::vector<std::string> pending;
    for (const auto& [name, d] : plants) pending.push_back(name);
    for (int pass = 0; pass < 2 && !pending.empty(); ++pass) {
        long long from = -1;
        std::string list;
        for (const std::string& p : pending) {
            PlantDay& d = plants[p];
            if (pass == 1) d = PlantDay{day, 0, -1, {}, nullptr};  // read whole
            from = from < 0 ? d.highest : std::min(from, d.highest);
            list += (list.empty() ? "" : "\n") + Cp1252ToUtf8(p);
        }
        const Result<PgResult> result = Query(sql, {dayText, std::to_string(from), list});
        if (!result) return Failure{result.Message()};
        std::map<std::string, std::pair<long long, PlantDay>> next;  // the count and the day with the new tests
        for (const std::string& p : pending) next[p] = {0, plants[p]};
        for (const auto& row : result->rows) {
            auto it = next.find(Text(row[1]));
            if (it == next.end()) continue;
            PlantDay& d = it->second.second;
            if (row[0] == "c") {
                it->second.first = std::stoll(row[2]);
                continue;
            }
            const long long id = std::stoll(row[4]);
            if (id <= d.highest && pass == 0) continue;  // read before (another plant asked from lower)
            d.names[Text(row[2])].Add(OrderKey(std::stoll(row[5]), id), Text(row[3]), Text(row[6]), Text(row[7]),
                                      Text(row[8]));
            d.highest = std::max(d.highest, id);
            ++d.count;
        }
        pending.clear();
        for (auto& [p, counted] : next) {
            if (counted.second.count == counted.first) {
                plants[p] = std::move(counted.second);
            } else {
                pending.push_back(p);
            }
        }
    }
    return {};
}

Result<void> CompanyStore::ReadEmployees(const std::string& plant) {
    const std::string sql = std::string("SELECT ") + kEmployeeColumns +
                            " FROM tribolog_store.employee_records e WHERE $1::text = '' OR e.plant = $1::text"
                            " ORDER BY e.plant, e.employee";
    const Result<PgResult> result = Query(sql, {Cp1252ToUtf8(plant)});
    if (!result) return Failure{result.Message()};
    std::map<std::string, std::shared_ptr<EmployeeTable>> tables;
    for (const auto& row : result->rows) {
        auto& table = tables[Text(row[0])];
        if (!table) table = std::make_shared<EmployeeTable>();
        table->rows.push_back(RecordOf(row, 0, Date{}));
    }
    std::lock_guard<std::mutex> lock(cacheMutex_);
    for (auto& [name, table] : tables) {
        table->RebuildIndex();
        cache_[name].employees = std::move(table);
    }
    return {};
}

Result<StoredEmployeeHistory> CompanyStore::ReadEmployee(const std::string& fullName) {
    const std::string sql =
        "SELECT 'e' AS kind, e.plant AS sort_key, " + std::string(kEmployeeColumns) +
        " FROM tribolog_store.employee_records e WHERE upper(e.employee) = upper($1)"
        " UNION ALL SELECT 't', to_char(t.tested_at, 'YYYY-MM-DD HH24:MI:SS') || lpad(t.id::text, 20, '0'),"
        " t.plant, " +
        kTestColumns +
        ", NULL, NULL, NULL, NULL, NULL, NULL"
        " FROM tribolog_store.test_records t WHERE upper(t.employee) = upper($1)"
        " UNION ALL SELECT 'c', to_char(c.changed_at, 'YYYY-MM-DD HH24:MI:SS.US') || lpad(c.id::text, 20, '0'),"
        " c.plant, c.field, c.old_value, c.new_value, (c.old_value IS NOT NULL)::text,"
        " (c.new_value IS NOT NULL)::text, to_char(c.changed_at, 'YYYY-MM-DD\"T\"HH24:MI:SSTZH:TZM'), c.program,"
        " c.station,"
        " NULL, NULL, NULL, NULL, NULL, NULL, NULL"
        " FROM tribolog_store.employee_change_rows c WHERE upper(c.employee) = upper($1)"
        " ORDER BY kind, sort_key";
    const Result<PgResult> result = Query(sql, {Cp1252ToUtf8(fullName)});
    if (!result) return Failure{result.Message()};
    StoredEmployeeHistory out;
    for (const auto& row : result->rows) {
        if (row[0] == "e") {
            out.records.push_back({Text(row[2]), RecordOf(row, 2, Date{}), {}});
        } else if (row[0] == "t") {
            out.tests.push_back(TestOf(row, 3, Text(row[2])));
        } else {
            StoredChange c;
            c.plant = Text(row[2]);
            c.field = row[3];
            if (row[6] == "true") c.oldValue = Text(row[4]);
            if (row[7] == "true") c.newValue = Text(row[5]);
            c.changedAt = row[8];
            c.program = Text(row[9]);
            c.station = Text(row[10]);
            out.changes.push_back(std::move(c));
        }
    }
    std::reverse(out.changes.begin(), out.changes.end());
    return out;
}

Result<std::vector<StoredStation>> CompanyStore::ReadStations() {
    // A walk along (plant, station) finds the stations with one probe each; their last test and last delivery
    // are read from the ends of two indexes.
    const std::string sql =
        "WITH RECURSIVE s(plant, station) AS ("
        " (SELECT plant, station FROM tribolog_store.test_records ORDER BY plant, station LIMIT 1)"
        " UNION ALL SELECT n.plant, n.station FROM s CROSS JOIN LATERAL (SELECT t.plant, t.station"
        " FROM tribolog_store.test_records t WHERE (t.plant, t.station) > (s.plant, s.station)"
        " ORDER BY t.plant, t.station LIMIT 1) n)"
        " SELECT s.plant, s.station, to_char(l.tested, 'YYYY-MM-DD HH24:MI:SS'),"
        " to_char(r.received, 'YYYY-MM-DD\"T\"HH24:MI:SSTZH:TZM'), (r.received > now() - interval '1 hour')::text"
        " FROM s CROSS JOIN LATERAL (SELECT max(t.tested_at) AS tested FROM tribolog_store.test_records t"
        " WHERE t.plant = s.plant AND t.station = s.station) l"
        " CROSS JOIN LATERAL (SELECT max(t.received_at) AS received FROM tribolog_store.test_records t"
        " WHERE t.plant = s.plant AND t.station = s.station) r"
        " ORDER BY s.plant, s.station";
    const Result<PgResult> result = Query(sql, {});
    if (!result) return Failure{result.Message()};
    std::vector<StoredStation> out;
    for (const auto& row : result->rows) {
        out.push_back({Text(row[0]), Text(row[1]), row[2], row[3], row[4] == "true"});
    }
    return out;
}

const StoredStationTester* FindStationTester(const std::vector<StoredStationTester>& testers, const std::string& plant,
                                             const std::string& station) {
    for (const StoredStationTester& t : testers) {
        if (t.plant == plant && t.station == station) return &t;
    }
    return nullptr;
}

Result<std::vector<StoredStationTester>> CompanyStore::ReadStationTesters() {
    // Each station's tester with its last verification and its last good one, from the end of the index by tester.
    const std::string sql =
        "SELECT st.plant, st.station, st.tester_id, coalesce(to_char(l.verified_at, 'YYYY-MM-DD HH24:MI:SS'), ''),"
        " CASE WHEN l.passed THEN 'PASS' WHEN NOT l.passed THEN 'FAIL' ELSE '' END,"
        " to_char(coalesce(g.verified_at::date + st.verify_every_days, current_date), 'YYYY-MM-DD'),"
        " (g.verified_at IS NULL OR g.verified_at::date + st.verify_every_days < current_date)::text,"
        " coalesce(NOT l.passed, false)::text"
        " FROM tribolog_store.station_testers st"
        " LEFT JOIN LATERAL (SELECT v.verified_at, v.passed FROM tribolog_store.tester_verification_rows v"
        " WHERE v.plant = st.plant AND v.tester_id = st.tester_id ORDER BY v.verified_at DESC, v.id DESC LIMIT 1) l"
        " ON true"
        " LEFT JOIN LATERAL (SELECT v.verified_at FROM tribolog_store.tester_verification_rows v"
        " WHERE v.plant = st.plant AND v.tester_id = st.tester_id AND v.passed ORDER BY v.verified_at DESC LIMIT 1) g"
        " ON true"
        " ORDER BY st.plant, st.station";
    const Result<PgResult> result = Query(sql, {});
    if (!result) return Failure{result.Message()};
    std::vector<StoredStationTester> out;
    for (const auto& row : result->rows) {
        out.push_back(
            {Text(row[0]), Text(row[1]), Text(row[2]), row[3], row[4], row[5], row[6] == "true", row[7] == "true"});
    }
    return out;
}

}  // namespace tribolog

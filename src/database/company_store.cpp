#include "database/company_store.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "base/calendar.h"
#include "base/side_by_side.h"
#include "base/text_codec.h"
#include "database/sql_columns.h"
#include "employees/employee_file.h"
#include "station/log_record_fields.h"

namespace tribolog {

namespace {

// The mirrored columns of an employee; from wrist_min to cert_expiration in the order of a line of the employee
// file after the name.
constexpr SqlColumns kEmployeeColumns{{
    {"plant", "e.plant"},
    {"employee", "e.employee"},
    {"employee_id", "e.employee_id"},
    {"badge", "e.badge"},
    {"wrist_min", "e.wrist_min"},
    {"wrist_max", "e.wrist_max"},
    {"foot_min", "e.foot_min"},
    {"foot_max", "e.foot_max"},
    {"wrist_required", "e.wrist_required"},
    {"foot_required", "e.foot_required"},
    {"status", "e.status"},
    {"status_start", "e.status_start"},
    {"status_stop", "e.status_stop"},
    {"cert_type", "e.cert_type"},
    {"cert_expiration", "e.cert_expiration"},
    {"cert_warning", "e.cert_warning"},
}};
// A test's columns: the day as Date::Serial counts it and the second of the day, so no date or time text is read.
constexpr SqlColumns kTestColumns{{
    {"plant", "t.plant"},
    {"station", "t.station"},
    {"employee", "t.employee"},
    {"employee_id", "t.employee_id"},
    {"day", "t.tested_at::date - DATE '1970-01-01'"},
    {"second", "floor(extract(epoch FROM t.tested_at::time))::integer"},
    {"wrist_result", "t.wrist_result"},
    {"left_result", "t.left_result"},
    {"right_result", "t.right_result"},
    {"wrist_reading", "t.wrist_reading"},
    {"left_reading", "t.left_reading"},
    {"right_reading", "t.right_reading"},
}};

std::string Text(const std::string& utf8) {
    return Utf8ToCp1252(utf8);
}

// The record the employee file's own line reader makes of the mirrored fields, so a limit, a flag or a date reads
// here exactly as the station reads it. The attendance string is not mirrored: every day reads as at work.
EmployeeRecord RecordOf(const std::vector<std::string>& row, const Date& today) {
    const std::string name = Text(row[kEmployeeColumns["employee"]]), id = Text(row[kEmployeeColumns["employee_id"]]),
                      badge = Text(row[kEmployeeColumns["badge"]]);
    // Last name, first name: a name without a comma gets the reader's own placeholder first name.
    std::string line = name.find(',') == std::string::npos ? name + ", zzz" : name;
    line += ", " + id + (badge != DerivedBadge(id) ? ":" + badge : std::string());
    // Limits, flags, leave, certificate.
    for (size_t i = kEmployeeColumns["wrist_min"]; i <= kEmployeeColumns["cert_expiration"]; ++i) {
        line += ", " + Text(row[i]);
    }
    line += ", " + std::string(kAttendanceLength, 'A') + ", " + Text(row[kEmployeeColumns["cert_warning"]]) + ", , 0";
    std::optional<EmployeeRecord> record = ParseEmployeeLine(line, 0, today);
    EmployeeRecord r = record ? *record : EmployeeRecord{};
    SplitIdAndBadge(r);
    r.FullName = name;
    return r;
}

// A time a log wrote, from its two columns: the day as Date::Serial counts it and the second of the day.
DateTime MomentOf(const std::string& day, const std::string& second) {
    return {Date::FromSerial(std::stol(day)), TimeOfDay::FromSeconds(std::stoi(second))};
}

// A time the server stamped, from its three columns: the day and the second on the server's wall clock, and the
// server's offset from UTC then, in seconds.
ZonedDateTime StampedMomentOf(const std::string& day, const std::string& second, const std::string& offset) {
    return {MomentOf(day, second), std::stoi(offset)};
}

// A test row's status and reading columns are read as the folder's pages read a log line, not as strictly as db
// verify reads them (RecordOfColumns): the table takes rows no station writes (another program's), and the
// company view shows those as the folder's view would show their lines. A status no station writes changes
// nothing of a day, as a strap not used; a reading is any number (ReadingOfField).
void SetResults(TestRecord& record, std::string_view wrist, std::string_view left, std::string_view right) {
    record.comFail = wrist == "ComFail";
    record.straps = {};
    if (record.comFail) return;
    const std::string_view texts[3] = {wrist, left, right};
    for (size_t strap = 0; strap < 3; ++strap) {
        record.straps[strap].status = StatusOfCode(kStraps[strap], texts[strap]).value_or(StrapStatus::NotUsed);
    }
}

// A row of kTestColumns as its test; a communications failure has no strap results.
StoredTest TestOf(const std::vector<std::string>& row) {
    const auto& c = kTestColumns;
    StoredTest t{Text(row[c["plant"]]), Text(row[c["station"]]), {}};
    TestRecord& r = t.record;
    r.name = Text(row[c["employee"]]);
    r.id = Text(row[c["employee_id"]]);
    const DateTime tested = MomentOf(row[c["day"]], row[c["second"]]);
    r.date = tested.date;
    r.time = tested.time;
    SetResults(r, row[c["wrist_result"]], row[c["left_result"]], row[c["right_result"]]);
    if (!r.comFail) {
        const size_t readings[3] = {c["wrist_reading"], c["left_reading"], c["right_reading"]};
        for (size_t strap = 0; strap < 3; ++strap) r.straps[strap].megohms = ReadingOfField(row[readings[strap]]);
    }
    return t;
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
void AddDayEvents(const std::string& plant, const std::string& name, const CompanyStore::NameDay& d, const Date& day,
                  std::vector<DayEvent>& events) {
    const size_t first = events.size();
    auto at = [&](long long key) -> DayEvent& {
        for (size_t i = first; i < events.size(); ++i) {
            if (events[i].key == key) return events[i];
        }
        DayEvent& e = events.emplace_back();
        e.key = key;
        e.test.test.plant = plant;
        e.test.test.record.name = name;
        e.test.test.record.date = day;
        e.test.test.record.time = TimeOfDay::FromSeconds(static_cast<int>(key >> 44));
        return e;
    };
    DayEvent& last = at(d.last);
    last.last = true;
    last.test.test.station = d.station;
    for (size_t strap = 0; strap < 3; ++strap) {
        if (d.strapKey[strap] < 0) continue;
        StoredDayTest& t = at(d.strapKey[strap]).test;
        t.test.record.straps[strap].status = d.strapResult[strap];
        t.decides[strap] = true;
    }
}

// A plant's reduced day as the tests the tally applies, in time order.
std::shared_ptr<const StoredPlantDay> DayEvents(const std::string& plant,
                                                const std::map<std::string, CompanyStore::NameDay>& names,
                                                const Date& day) {
    std::vector<DayEvent> events;
    for (const auto& [employee, d] : names) AddDayEvents(plant, employee, d, day, events);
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

void CompanyStore::NameDay::Add(long long key, const std::string& stationName, const TestRecord& test) {
    if (key > last) {
        last = key;
        station = stationName;
    }
    // A strap not used, and every strap of a communications failure, leaves the strap as it was.
    if (test.comFail) return;
    for (size_t strap = 0; strap < 3; ++strap) {
        if (test.straps[strap].status != StrapStatus::NotUsed && key > strapKey[strap]) {
            strapKey[strap] = key;
            strapResult[strap] = test.straps[strap].status;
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
    static constexpr SqlColumns kColumns{{
        {"plant", "p.plant"},
        {"asked", "s.plant IS NOT NULL"},
        {"employees_stamp", "s.stamp"},
        {"day_tests",
         "CASE WHEN s.plant IS NOT NULL THEN (SELECT count(*) FROM tribolog_store.test_records t"
         " WHERE t.plant = p.plant AND t.tested_at >= $1::date AND t.tested_at < $1::date + 1) END"},
    }};
    const std::string sql =
        "WITH RECURSIVE plants(plant) AS ("
        " (SELECT plant FROM tribolog_store.employee_records ORDER BY plant LIMIT 1)"
        " UNION ALL SELECT (SELECT e.plant FROM tribolog_store.employee_records e WHERE e.plant > p.plant"
        " ORDER BY e.plant LIMIT 1) FROM plants p WHERE p.plant IS NOT NULL),"
        " stamps(plant, stamp) AS (SELECT e.plant, count(*)::text || ' ' || max(e.updated_at)::text"
        " FROM tribolog_store.employee_records e WHERE $2::text = '' OR e.plant = $2::text GROUP BY e.plant)"
        " SELECT " +
        kColumns.SelectList() + " FROM plants p LEFT JOIN stamps s ON s.plant = p.plant WHERE p.plant IS NOT NULL";
    const Result<PgResult> result = Query(sql, {FormatIsoDate(day), Cp1252ToUtf8(plant)});
    if (!result) return Failure{result.Message()};
    StoredDay out;
    std::vector<std::pair<std::string, std::string>> stamps;  // of the asked plants
    std::vector<std::pair<std::string, long long>> counts;    // and the number of their tests of the day
    for (const auto& row : result->rows) {
        std::string name = Text(row[kColumns["plant"]]);
        if (row[kColumns["asked"]] == "t") {
            stamps.emplace_back(name, row[kColumns["employees_stamp"]]);
            counts.emplace_back(name, std::stoll(row[kColumns["day_tests"]]));
        }
        out.plants.push_back(std::move(name));
    }
    // Sorted here rather than by the server, whose text order follows its locale and costs more than the statement;
    // the asked plants in the same order, so a table of several plants holds them plant after plant as listed.
    std::sort(out.plants.begin(), out.plants.end());
    std::sort(stamps.begin(), stamps.end());
    std::sort(counts.begin(), counts.end());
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
            for (auto& [name, d] : single[i]) d.events = DayEvents(name, d.names, day);
        } else {
            done[i] = ReadEmployees(stale[i - single.size()]);
        }
    });
    for (const Result<void>& task : done) {
        if (!task) return Failure{task.Message()};
    }
    changed.clear();
    for (auto& one : single) changed.insert(std::make_move_iterator(one.begin()), std::make_move_iterator(one.end()));
    {
        std::lock_guard<std::mutex> dayLock(dayMutex_);
        // A page that read further than another one meanwhile keeps its day; tests are only ever added.
        for (auto& [name, d] : changed) {
            PlantDay& kept = days_[name];
            if (!(kept.day == d.day) || d.count >= kept.count) kept = std::move(d);
        }
        for (const auto& [name, stamp] : stamps) {
            PlantDay& d = days_[name];
            if (!d.events) d.events = DayEvents(name, d.names, day);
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
    // A row for each new test, with its plant's count; a plant without new tests has one row without a test.
    static constexpr SqlColumns kColumns{{
        {"plant", "p.plant"},
        {"day_tests", "c.tests"},
        {"id", "n.id"},
        {"employee", "n.employee"},
        {"station", "n.station"},
        {"second", "n.second"},
        {"wrist_result", "n.wrist_result"},
        {"left_result", "n.left_result"},
        {"right_result", "n.right_result"},
    }};
    const std::string sql =
        "SELECT " + kColumns.SelectList() +
        " FROM unnest(string_to_array($3, E'\\n')) p(plant)"
        " CROSS JOIN LATERAL (SELECT count(*) AS tests FROM tribolog_store.test_records t WHERE t.plant = p.plant"
        " AND t.tested_at >= $1::date AND t.tested_at < $1::date + 1) c"
        " LEFT JOIN LATERAL (SELECT t.id, t.employee, t.station,"
        " floor(date_part('epoch', t.tested_at - $1::date))::bigint AS second, t.wrist_result, t.left_result,"
        " t.right_result FROM tribolog_store.test_records t WHERE t.plant = p.plant AND t.id > $2::bigint"
        " AND t.tested_at >= $1::date AND t.tested_at < $1::date + 1) n ON true";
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
            if (!list.empty()) list += '\n';
            list += Cp1252ToUtf8(p);
        }
        const Result<PgResult> result = Query(sql, {dayText, std::to_string(from), list});
        if (!result) return Failure{result.Message()};
        std::map<std::string, std::pair<long long, PlantDay>> next;  // the count and the day with the new tests
        for (const std::string& p : pending) next[p] = {0, plants[p]};
        TestRecord results;
        for (const auto& row : result->rows) {
            auto it = next.find(Text(row[kColumns["plant"]]));
            if (it == next.end()) continue;
            it->second.first = std::stoll(row[kColumns["day_tests"]]);
            const std::string& idText = row[kColumns["id"]];
            if (idText.empty()) continue;  // no new test
            PlantDay& d = it->second.second;
            const long long id = std::stoll(idText);
            if (id <= d.highest && pass == 0) continue;  // read before (another plant asked from lower)
            SetResults(results, row[kColumns["wrist_result"]], row[kColumns["left_result"]],
                       row[kColumns["right_result"]]);
            d.names[Text(row[kColumns["employee"]])].Add(OrderKey(std::stoll(row[kColumns["second"]]), id),
                                                         Text(row[kColumns["station"]]), results);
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
    const std::string sql = "SELECT " + kEmployeeColumns.SelectList() +
                            " FROM tribolog_store.employee_records e WHERE $1::text = '' OR e.plant = $1::text"
                            " ORDER BY e.plant, e.employee";
    const Result<PgResult> result = Query(sql, {Cp1252ToUtf8(plant)});
    if (!result) return Failure{result.Message()};
    std::map<std::string, std::shared_ptr<EmployeeTable>> tables;
    for (const auto& row : result->rows) {
        auto& table = tables[Text(row[kEmployeeColumns["plant"]])];
        if (!table) table = std::make_shared<EmployeeTable>();
        table->rows.push_back(RecordOf(row, Date{}));
    }
    std::lock_guard<std::mutex> lock(cacheMutex_);
    for (auto& [name, table] : tables) {
        table->RebuildIndex();
        cache_[name].employees = std::move(table);
    }
    return {};
}

Result<StoredEmployeeHistory> CompanyStore::ReadEmployee(const std::string& fullName) {
    // Three statements side by side on the pool, each of one kind of row: his records by plant, his tests in time
    // order (of the second, then as they arrived), the changes of his records newest first.
    static constexpr SqlColumns kChangeColumns{{
        {"plant", "c.plant"},
        {"field", "c.field"},
        {"old_value", "c.old_value"},
        {"new_value", "c.new_value"},
        {"had_old_value", "c.old_value IS NOT NULL"},
        {"had_new_value", "c.new_value IS NOT NULL"},
        {"changed_day", "c.changed_at::date - DATE '1970-01-01'"},
        {"changed_second", "floor(extract(epoch FROM c.changed_at::time))::integer"},
        {"changed_offset", "extract(timezone FROM c.changed_at)::integer"},
        {"program", "c.program"},
        {"station", "c.station"},
    }};
    const std::string statements[3] = {
        "SELECT " + kEmployeeColumns.SelectList() +
            " FROM tribolog_store.employee_records e WHERE upper(e.employee) = upper($1) ORDER BY e.plant",
        "SELECT " + kTestColumns.SelectList() +
            " FROM tribolog_store.test_records t WHERE upper(t.employee) = upper($1)"
            " ORDER BY date_trunc('second', t.tested_at), t.id",
        "SELECT " + kChangeColumns.SelectList() +
            " FROM tribolog_store.employee_change_rows c WHERE upper(c.employee) = upper($1)"
            " ORDER BY c.changed_at DESC, c.id DESC",
    };
    const std::vector<std::string> params = {Cp1252ToUtf8(fullName)};
    std::vector<Result<PgResult>> results(3, Failure{});
    ForEachSideBySide(3, 3, [&](size_t i) { results[i] = Query(statements[i], params); });
    for (const Result<PgResult>& result : results) {
        if (!result) return Failure{result.Message()};
    }
    StoredEmployeeHistory out;
    for (const auto& row : results[0]->rows) {
        out.records.push_back({Text(row[kEmployeeColumns["plant"]]), RecordOf(row, Date{}), {}});
    }
    out.tests.reserve(results[1]->rows.size());
    for (const auto& row : results[1]->rows) out.tests.push_back(TestOf(row));
    for (const auto& row : results[2]->rows) {
        const auto& c = kChangeColumns;
        StoredChange change;
        change.plant = Text(row[c["plant"]]);
        change.field = row[c["field"]];
        if (row[c["had_old_value"]] == "t") change.oldValue = Text(row[c["old_value"]]);
        if (row[c["had_new_value"]] == "t") change.newValue = Text(row[c["new_value"]]);
        change.changedAt = StampedMomentOf(row[c["changed_day"]], row[c["changed_second"]], row[c["changed_offset"]]);
        change.program = Text(row[c["program"]]);
        change.station = Text(row[c["station"]]);
        out.changes.push_back(std::move(change));
    }
    return out;
}

Result<std::vector<StoredStation>> CompanyStore::ReadStations() {
    // A walk along (plant, station) finds the stations with one probe each; their last test and last delivery
    // are read from the ends of two indexes.
    static constexpr SqlColumns kColumns{{
        {"plant", "s.plant"},
        {"station", "s.station"},
        {"last_test_day", "l.tested::date - DATE '1970-01-01'"},
        {"last_test_second", "floor(extract(epoch FROM l.tested::time))::integer"},
        {"received_day", "r.received::date - DATE '1970-01-01'"},
        {"received_second", "floor(extract(epoch FROM r.received::time))::integer"},
        {"received_offset", "extract(timezone FROM r.received)::integer"},
        {"sent_last_hour", "r.received > now() - interval '1 hour'"},
    }};
    const std::string sql =
        "WITH RECURSIVE s(plant, station) AS ("
        " (SELECT plant, station FROM tribolog_store.test_records ORDER BY plant, station LIMIT 1)"
        " UNION ALL SELECT n.plant, n.station FROM s CROSS JOIN LATERAL (SELECT t.plant, t.station"
        " FROM tribolog_store.test_records t WHERE (t.plant, t.station) > (s.plant, s.station)"
        " ORDER BY t.plant, t.station LIMIT 1) n)"
        " SELECT " +
        kColumns.SelectList() +
        " FROM s CROSS JOIN LATERAL (SELECT max(t.tested_at) AS tested FROM tribolog_store.test_records t"
        " WHERE t.plant = s.plant AND t.station = s.station) l"
        " CROSS JOIN LATERAL (SELECT max(t.received_at) AS received FROM tribolog_store.test_records t"
        " WHERE t.plant = s.plant AND t.station = s.station) r"
        " ORDER BY s.plant, s.station";
    const Result<PgResult> result = Query(sql, {});
    if (!result) return Failure{result.Message()};
    std::vector<StoredStation> out;
    for (const auto& row : result->rows) {
        const auto& c = kColumns;
        out.push_back({Text(row[c["plant"]]), Text(row[c["station"]]),
                       MomentOf(row[c["last_test_day"]], row[c["last_test_second"]]),
                       StampedMomentOf(row[c["received_day"]], row[c["received_second"]], row[c["received_offset"]]),
                       row[c["sent_last_hour"]] == "t"});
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
    static constexpr SqlColumns kColumns{{
        {"plant", "st.plant"},
        {"station", "st.station"},
        {"tester_id", "st.tester_id"},
        {"verified_day", "l.verified_at::date - DATE '1970-01-01'"},  // NULL before the first
        {"verified_second", "floor(extract(epoch FROM l.verified_at::time))::integer"},
        {"result", "CASE WHEN l.passed THEN 'PASS' WHEN NOT l.passed THEN 'FAIL' ELSE '' END"},
        {"due_day", "coalesce(g.verified_at::date + st.verify_every_days, current_date) - DATE '1970-01-01'"},
        {"overdue", "g.verified_at IS NULL OR g.verified_at::date + st.verify_every_days < current_date"},
        {"failed", "coalesce(NOT l.passed, false)"},
    }};
    const std::string sql =
        "SELECT " + kColumns.SelectList() +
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
        const auto& c = kColumns;
        std::optional<DateTime> verified;
        if (!row[c["verified_day"]].empty()) verified = MomentOf(row[c["verified_day"]], row[c["verified_second"]]);
        out.push_back({Text(row[c["plant"]]), Text(row[c["station"]]), Text(row[c["tester_id"]]), verified,
                       row[c["result"]], Date::FromSerial(std::stol(row[c["due_day"]])), row[c["overdue"]] == "t",
                       row[c["failed"]] == "t"});
    }
    return out;
}

}  // namespace tribolog

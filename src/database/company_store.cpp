#include "database/company_store.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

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

// A test of a name's reduced day: a strap's last counted result, or his last test (`last`), which sorts after the
// results of the same test.
struct DayEvent {
    long long seconds = 0, id = 0;
    bool last = false;
    StoredDayTest test;
};

// A reduced day as the tests the tally applies in time order: one for each distinct test among his last test and
// each strap's last counted result, carrying only the results that test decides. Names logged in different letter
// case reach the same employee, so their days interleave exactly as their tests did. Each key is the test's second
// of the day, its row number and the strap's code (1 ok, 2 lo, 3 hi) in one number.
void AddDayEvents(const std::vector<std::string>& row, const char* logDate, std::vector<DayEvent>& events) {
    const size_t first = events.size();
    auto at = [&](const std::string& key) -> DayEvent& {
        const long long k = std::stoll(key), s = k >> 46, id = (k >> 2) & ((1LL << 44) - 1);
        for (size_t i = first; i < events.size(); ++i) {
            if (events[i].seconds == s && events[i].id == id) return events[i];
        }
        DayEvent& e = events.emplace_back();
        e.seconds = s;
        e.id = id;
        e.test.employee = Text(row[3]);
        e.test.test.plant = Text(row[2]);
        e.test.test.date = logDate;
        char time[16];
        std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
        e.test.test.time = time;
        return e;
    };
    DayEvent& last = at(row[5]);
    last.last = true;
    last.test.test.station = Text(row[4]);
    static const char* const kCodes[3][3] = {{"Wok", "Wlo", "Whi"}, {"Lok", "Llo", "Lhi"}, {"Rok", "Rlo", "Rhi"}};
    std::string StoredTest::*const results[] = {&StoredTest::wristResult, &StoredTest::leftResult,
                                                &StoredTest::rightResult};
    for (size_t strap = 0; strap < 3; ++strap) {
        const std::string& key = row[6 + strap];
        if (key.empty()) continue;
        const long long code = std::stoll(key) & 3;
        at(key).test.test.*results[strap] = kCodes[strap][code - 1];
    }
}

}  // namespace

CompanyStore::CompanyStore(DatabaseSettings settings) : settings_(std::move(settings)) {}

std::optional<PgResult> CompanyStore::Query(const std::string& sql, const std::vector<std::string>& params,
                                            std::string& problem) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A connection the server dropped (a restart) is opened again once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!db_.Connected() && !db_.Connect(settings_, problem)) return std::nullopt;
        PgResult result = db_.Exec(sql, params);
        if (result.ok) return result;
        problem = "the database cannot answer: " + result.error;
        if (db_.Connected()) return std::nullopt;
        db_.Close();
    }
    return std::nullopt;
}

std::optional<StoredDay> CompanyStore::ReadDay(const Date& day, const std::string& plant, bool stations,
                                               std::string& problem) {
    // One statement: the plants, from a walk along the employees' key (one probe a plant); the count and latest
    // change of the asked plants' employees; each name's day reduced by the server to his last test and the last
    // result of each strap that counts (a strap code other than ok, lo, hi, or the heels of a communications
    // failure, leave the strap as it was), so a plant's page moves one row a name rather than all his tests. The
    // latest test is the largest key packing its second of the day (bits 46 up), row number (44 bits) and code.
    const std::string sql =
        "WITH RECURSIVE plants(plant) AS ("
        " (SELECT plant FROM tribolog_store.employee_records ORDER BY plant LIMIT 1)"
        " UNION ALL SELECT (SELECT e.plant FROM tribolog_store.employee_records e WHERE e.plant > p.plant"
        " ORDER BY e.plant LIMIT 1) FROM plants p WHERE p.plant IS NOT NULL)"
        " SELECT 'p', NULL, plant, NULL, NULL, NULL, NULL, NULL, NULL"
        " FROM plants WHERE plant IS NOT NULL"
        " UNION ALL SELECT 's', NULL, e.plant, count(*)::text || ' ' || max(e.updated_at)::text,"
        " NULL, NULL, NULL, NULL, NULL"
        " FROM tribolog_store.employee_records e WHERE $2::text = '' OR e.plant = $2::text GROUP BY e.plant"
        " UNION ALL SELECT 't', NULL, d.plant, d.employee, CASE WHEN $3 THEN (SELECT l.station"
        " FROM tribolog_store.test_records l WHERE l.id = (d.last >> 2) & 17592186044415) END, d.last::text,"
        " d.wrist::text, d.left_heel::text, d.right_heel::text"
        " FROM (SELECT t.plant, t.employee, max(t.k) AS last,"
        " max(t.k | CASE t.wrist_result WHEN 'Wok' THEN 1 WHEN 'Wlo' THEN 2 WHEN 'Whi' THEN 3 END) AS wrist,"
        " max(t.k | CASE WHEN t.wrist_result = 'ComFail' THEN NULL WHEN t.left_result = 'Lok' THEN 1"
        " WHEN t.left_result = 'Llo' THEN 2 WHEN t.left_result = 'Lhi' THEN 3 END) AS left_heel,"
        " max(t.k | CASE WHEN t.wrist_result = 'ComFail' THEN NULL WHEN t.right_result = 'Rok' THEN 1"
        " WHEN t.right_result = 'Rlo' THEN 2 WHEN t.right_result = 'Rhi' THEN 3 END) AS right_heel"
        " FROM (SELECT t.plant, t.employee, t.wrist_result, t.left_result, t.right_result,"
        " (floor(date_part('epoch', t.tested_at - $1::date))::bigint << 46) | (t.id << 2) AS k"
        " FROM tribolog_store.test_records t WHERE t.tested_at >= $1::date AND t.tested_at < $1::date + 1"
        " AND ($2::text = '' OR t.plant = $2::text)) t GROUP BY t.plant, t.employee) d";
    char dayText[16], logDate[16];
    std::snprintf(dayText, sizeof dayText, "%04d-%02d-%02d", day.year, day.month, day.day);
    std::snprintf(logDate, sizeof logDate, "%02d-%02d-%04d", day.month, day.day, day.year);
    auto result = Query(sql, {dayText, Cp1252ToUtf8(plant), stations ? "true" : "false"}, problem);
    if (!result) return std::nullopt;
    StoredDay out;
    std::vector<std::pair<std::string, std::string>> stamps;  // of the asked plants
    std::vector<DayEvent> events;
    for (const auto& row : result->rows) {
        if (row[0] == "p") {
            out.plants.push_back(Text(row[2]));
        } else if (row[0] == "s") {
            stamps.emplace_back(Text(row[2]), row[3]);
        } else {
            AddDayEvents(row, logDate, events);
        }
    }
    // Sorted here rather than by the server, whose text order follows its locale and costs more than the statement.
    std::sort(out.plants.begin(), out.plants.end());
    std::sort(events.begin(), events.end(), [](const DayEvent& x, const DayEvent& y) {
        return std::tie(x.seconds, x.id, x.last) < std::tie(y.seconds, y.id, y.last);
    });
    out.tests.reserve(events.size());
    for (DayEvent& e : events) out.tests.push_back(std::move(e.test));
    std::vector<std::string> stale;
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        for (const auto& [name, stamp] : stamps) {
            auto it = cache_.find(name);
            if (it == cache_.end() || it->second.stamp != stamp) stale.push_back(name);
        }
    }
    // A plant's employees changed since they were read: read again (all asked plants at once when several did).
    if (stale.size() == 1 && !ReadEmployees(stale.front(), problem)) return std::nullopt;
    if (stale.size() > 1 && !ReadEmployees(plant, problem)) return std::nullopt;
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
    return out;
}

bool CompanyStore::ReadEmployees(const std::string& plant, std::string& problem) {
    const std::string sql = std::string("SELECT ") + kEmployeeColumns +
                            " FROM tribolog_store.employee_records e WHERE $1::text = '' OR e.plant = $1::text"
                            " ORDER BY e.plant, e.employee";
    auto result = Query(sql, {Cp1252ToUtf8(plant)}, problem);
    if (!result) return false;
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
    return true;
}

std::optional<StoredEmployeeHistory> CompanyStore::ReadEmployee(const std::string& fullName, std::string& problem) {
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
        " (c.new_value IS NOT NULL)::text, to_char(c.changed_at, 'YYYY-MM-DD HH24:MI:SS'), c.program, c.station,"
        " NULL, NULL, NULL, NULL, NULL, NULL, NULL"
        " FROM tribolog_store.employee_change_rows c WHERE upper(c.employee) = upper($1)"
        " ORDER BY kind, sort_key";
    auto result = Query(sql, {Cp1252ToUtf8(fullName)}, problem);
    if (!result) return std::nullopt;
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

std::optional<std::vector<StoredStation>> CompanyStore::ReadStations(std::string& problem) {
    // A walk along (plant, station) finds the stations with one probe each; their last test and last delivery
    // are read from the ends of two indexes.
    const std::string sql =
        "WITH RECURSIVE s(plant, station) AS ("
        " (SELECT plant, station FROM tribolog_store.test_records ORDER BY plant, station LIMIT 1)"
        " UNION ALL SELECT n.plant, n.station FROM s CROSS JOIN LATERAL (SELECT t.plant, t.station"
        " FROM tribolog_store.test_records t WHERE (t.plant, t.station) > (s.plant, s.station)"
        " ORDER BY t.plant, t.station LIMIT 1) n)"
        " SELECT s.plant, s.station, to_char(l.tested, 'YYYY-MM-DD HH24:MI:SS'),"
        " to_char(r.received, 'YYYY-MM-DD HH24:MI:SS'), (r.received > now() - interval '1 hour')::text"
        " FROM s CROSS JOIN LATERAL (SELECT max(t.tested_at) AS tested FROM tribolog_store.test_records t"
        " WHERE t.plant = s.plant AND t.station = s.station) l"
        " CROSS JOIN LATERAL (SELECT max(t.received_at) AS received FROM tribolog_store.test_records t"
        " WHERE t.plant = s.plant AND t.station = s.station) r"
        " ORDER BY s.plant, s.station";
    auto result = Query(sql, {}, problem);
    if (!result) return std::nullopt;
    std::vector<StoredStation> out;
    for (const auto& row : result->rows) {
        out.push_back({Text(row[0]), Text(row[1]), row[2], row[3], row[4] == "true"});
    }
    return out;
}

}  // namespace tribolog

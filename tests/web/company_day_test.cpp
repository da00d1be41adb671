// A plant's day read from the database and judged by the folder's tally: the server hands over only the tests that
// decide each employee's day, and the states, last times and stations must come out as all his tests applied in
// turn give them: a later communications failure or unknown strap code keeps the earlier results, the same second
// is ordered by arrival, and a name logged in two letter cases is one employee whose tests interleave. A page read
// again sees every test added since, whatever its number.
#include <gtest/gtest.h>

#include <map>

#include "database/company_store.h"
#include "database/pg_connection.h"
#include "database/schema_migrations.h"
#include "support/pg_server.h"
#include "web/company_view.h"

namespace tribolog::web {
namespace {

struct LogRow {
    const char* employee;
    const char* at;  // "YYYY-MM-DD HH:MM:SS"
    const char* station;
    const char* wrist;
    const char* left;
    const char* right;
};

struct Expected {
    const char* employee;
    TodayState state;
    int32_t lastSeconds;
    const char* station;
};

TEST(CompanyDay, TheTestsTheServerKeepsJudgeEachEmployeeAsAllHisTestsWould) {
    test::PgServer server;
    ASSERT_EQ(server.Problem(), "");
    DatabaseSettings settings;
    settings.configured = true;
    settings.url = server.Url();
    settings.password = test::PgServer::kPassword;
    PgConnection db;
    const auto connected = db.Connect(settings);
    ASSERT_TRUE(connected) << connected.Message();
    const auto migrated = MigrateSchema(db);
    ASSERT_TRUE(migrated) << migrated.Message();

    for (const char* name : {"Ash, Ann", "Bay, Bob", "Cole, Cy", "Doe, Dee", "Eng, Eve", "Fox, Fay"}) {
        const PgResult r = db.Exec(
            "INSERT INTO tribolog_store.employee_records (plant, employee, employee_id, badge, wrist_min, wrist_max, "
            "foot_min, foot_max, wrist_required, foot_required, status, status_start, status_stop, cert_type, "
            "cert_expiration, cert_warning) VALUES ('Plant 1', $1, 'ESD-' || replace($1, ', ', '-'), replace($1, ', ', "
            "''), '-1.00', '-1.00', '-1.00', "
            "'-1.00', '-1', '-1', 'E', '01/01/2004', '01/01/2004', '1', '01/01/2099', '0')",
            {name});
        ASSERT_TRUE(r.ok) << r.error;
    }
    const LogRow tests[] = {
        // A communications failure after a pass leaves the pass; its heels are not read.
        {"Ash, Ann", "2026-03-10 08:00:00", "S1", "Wok", "Lok", "Rok"},
        {"Ash, Ann", "2026-03-10 09:00:00", "S2", "ComFail", "Lhi", "Rhi"},
        // Heel codes the tally does not know keep the heels of the earlier test; the wrist passes later.
        {"Bay, Bob", "2026-03-10 08:00:00", "S1", "Whi", "Lok", "Rok"},
        {"Bay, Bob", "2026-03-10 09:00:00", "S3", "Wok", "Lno", "Rno"},
        // A pass, then a low left heel.
        {"Cole, Cy", "2026-03-10 08:00:00", "S1", "Wok", "Lok", "Rok"},
        {"Cole, Cy", "2026-03-10 09:30:00", "S1", "Wok", "Llo", "Rok"},
        // One employee under two spellings: the high wrist of the middle test stands, the last test names the
        // station.
        {"Doe, Dee", "2026-03-10 08:00:00", "S1", "Wok", "Lok", "Rok"},
        {"DOE, DEE", "2026-03-10 09:00:00", "S2", "Whi", "Lno", "Rno"},
        {"Doe, Dee", "2026-03-10 10:00:00", "S3", "ComFail", "", ""},
        // Only yesterday's test: not tested today.
        {"Eng, Eve", "2026-03-09 08:00:00", "S1", "Wok", "Lok", "Rok"},
        // Two tests in the same second: the one that arrived later decides.
        {"Fox, Fay", "2026-03-10 07:00:00", "S1", "Whi", "Lok", "Rok"},
        {"Fox, Fay", "2026-03-10 07:00:00", "S2", "Wok", "Lok", "Rok"},
    };
    for (const LogRow& t : tests) {
        const PgResult r = db.Exec(
            "INSERT INTO tribolog_store.test_records (plant, station, employee, employee_id, tested_at, "
            "wrist_result, left_result, right_result, wrist_reading, left_reading, right_reading) VALUES "
            "('Plant 1', $1, $2, 'ESD-' || replace($2, ', ', '-'), $3::timestamp, $4, $5, $6, '01.25', '02.50', "
            "'03.75')",
            {t.station, t.employee, t.at, t.wrist, t.left, t.right});
        ASSERT_TRUE(r.ok) << r.error;
    }

    CompanyStore store(settings);
    auto check = [&](const std::vector<Expected>& expected, const char* when) {
        for (const std::string plant : {"Plant 1", ""}) {
            CompanyDay day;
            const Result<void> read = ReadCompanyDay(store, Date{2026, 3, 10}, plant, day);
            ASSERT_TRUE(read) << read.Message();
            const TodayList list = CompanyTodayList(day, TodayFilters{}, "", "today");
            std::map<std::string, const TodayEntry*> byName;
            for (const TodayEntry& e : list.entries) byName[day.Table().rows[static_cast<size_t>(e.row)].FullName] = &e;
            ASSERT_EQ(byName.size(), expected.size()) << plant;
            for (const Expected& x : expected) {
                const TodayEntry& e = *byName.at(x.employee);
                EXPECT_EQ(TodayStateName(e.state), std::string(TodayStateName(x.state)))
                    << x.employee << " " << plant << " " << when;
                EXPECT_EQ(e.lastSeconds, x.lastSeconds) << x.employee << " " << when;
                EXPECT_EQ(e.station, x.station) << x.employee << " " << when;
            }
        }
    };
    check({{"Ash, Ann", TodayState::Passed, 9 * 3600, "S2"},
           {"Bay, Bob", TodayState::Passed, 9 * 3600, "S3"},
           {"Cole, Cy", TodayState::Failed, 9 * 3600 + 1800, "S1"},
           {"Doe, Dee", TodayState::Failed, 10 * 3600, "S3"},
           {"Eng, Eve", TodayState::NotTested, -1, ""},
           {"Fox, Fay", TodayState::Passed, 7 * 3600, "S2"}},
          "first read");

    // Tests sent after the pages were read: one numbered above the rest, and one numbered below them, as a test
    // whose sending transaction committed late arrives.
    for (const char* row : {"(1000000, 'S4', 'Eng, Eve', '2026-03-10 11:00:00'::timestamp, 'Wok')",
                            "(0, 'S1', 'Ash, Ann', '2026-03-10 12:00:00'::timestamp, 'Whi')"}) {
        const PgResult r = db.Exec(
            std::string("INSERT INTO tribolog_store.test_records (id, station, employee, tested_at, wrist_result, "
                        "plant, employee_id, left_result, right_result, wrist_reading, left_reading, right_reading) "
                        "SELECT v.*, 'Plant 1', 'x', 'Lok', 'Rok', '01.25', '02.50', '03.75' FROM (VALUES ") +
            row + ") v");
        ASSERT_TRUE(r.ok) << r.error;
    }
    check({{"Ash, Ann", TodayState::Failed, 12 * 3600, "S1"},
           {"Bay, Bob", TodayState::Passed, 9 * 3600, "S3"},
           {"Cole, Cy", TodayState::Failed, 9 * 3600 + 1800, "S1"},
           {"Doe, Dee", TodayState::Failed, 10 * 3600, "S3"},
           {"Eng, Eve", TodayState::Passed, 11 * 3600, "S4"},
           {"Fox, Fay", TodayState::Passed, 7 * 3600, "S2"}},
          "after more tests");
}

}  // namespace
}  // namespace tribolog::web

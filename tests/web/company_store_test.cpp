// What the company store makes of the database's rows: a test read back from its row must mean what its log line
// means to the folder's reader (the same day, second, codes, readings and communications failure, whatever codes
// and readings a row holds), and the plants of a company day come in the order the plant list names them,
// whatever order the server groups them in.
#include "database/company_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "base/date_formats.h"
#include "database/db_test_folder.h"
#include "database/pg_connection.h"
#include "database/schema_migrations.h"
#include "support/local_zone.h"
#include "support/pg_server.h"
#include "web/api_json.h"
#include "web/company_view.h"
#include "web/employee_page.h"
#include "web/history_by_person.h"
#include "web/stations_page.h"

namespace tribolog::web {
namespace {

class CompanyStoreRows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(server_.Problem(), "");
        settings_.configured = true;
        settings_.url = server_.Url();
        settings_.password = test::PgServer::kPassword;
        const auto connected = db_.Connect(settings_);
        ASSERT_TRUE(connected) << connected.Message();
        const auto migrated = MigrateSchema(db_);
        ASSERT_TRUE(migrated) << migrated.Message();
    }

    void AddEmployee(const std::string& plant, const std::string& name) {
        const PgResult r = db_.Exec(
            "INSERT INTO tribolog_store.employee_records (plant, employee, employee_id, badge, wrist_min, wrist_max, "
            "foot_min, foot_max, wrist_required, foot_required, status, status_start, status_stop, cert_type, "
            "cert_expiration, cert_warning) VALUES ($1, $2, 'ESD-1', '1', '-1.00', '-1.00', '-1.00', '-1.00', '-1', "
            "'-1', 'E', '01/01/2004', '01/01/2004', '1', '01/01/2099', '0')",
            {plant, name});
        ASSERT_TRUE(r.ok) << r.error;
    }

    test::PgServer server_;
    DatabaseSettings settings_;
    PgConnection db_;
};

// The fields of a test as a station sends them; the database keeps them as text.
struct TestFields {
    const char* date;  // "MM-DD-YYYY"
    const char* time;
    const char* wrist;
    const char* left;
    const char* right;
    const char* readings[3];
};

void ExpectSameTest(const LoggedTest& folder, const LoggedTest& stored, const std::string& line) {
    EXPECT_EQ(stored.date, folder.date) << line;
    EXPECT_EQ(stored.seconds, folder.seconds) << line;
    EXPECT_EQ(stored.comFail, folder.comFail) << line;
    EXPECT_EQ(std::string({stored.codes.W, stored.codes.L, stored.codes.R}),
              std::string({folder.codes.W, folder.codes.L, folder.codes.R}))
        << line;
    for (int strap = 0; strap < 3; ++strap) {
        // Bit for bit: the same float, or NaN on both sides.
        EXPECT_EQ(std::memcmp(&stored.megohms[strap], &folder.megohms[strap], sizeof(float)), 0)
            << line << " strap " << strap << ": " << stored.megohms[strap] << " against " << folder.megohms[strap];
    }
}

TEST_F(CompanyStoreRows, ATestReadBackFromItsRowMeansWhatItsLogLineMeans) {
    const TestFields cases[] = {
        {"03-10-2026", "08:00:00", "Wok", "Lok", "Rok", {"01.25", "02.50", "03.75"}},
        {"03-10-2026", "08:00:00", "Wlo", "Lhi", "Rok", {"00.01", "100.00", "1000000.00"}},  // same second: by arrival
        {"03-10-2026", "09:15:30", "W-", "L-", "R-", {"-", "-", "-"}},
        {"03-11-2026", "10:00:00", "Whi", "Llo", "Rlo", {"-1.00", "0.00", "99.99"}},
        {"03-12-2026", "11:00:00", "ComFail", "*", "*", {"*", "*", "*"}},
        // Codes no station writes (a row put in by hand): they change nothing, as the folder's reader has it.
        {"03-13-2026", "12:00:00", "Lok", "Lno", "Wok", {"01.00", "02.00", "03.00"}},
        {"02-29-2028", "23:59:59", "Wok", "L-", "Rhi", {"12.34", "-", "56.78"}},
        {"12-31-2099", "00:00:00", "Wok", "Lok", "Rok", {"01.25", "02.50", "03.75"}},
    };
    AddEmployee("Plant 1", "Doe, Jane");
    TestHistory history(2026);
    std::vector<std::string> lines;
    for (const TestFields& t : cases) {
        const std::string codes = std::string(t.wrist) + ", " + t.left + ", " + t.right;
        std::string readings = std::string(t.readings[0]) + ", " + t.readings[1] + ", " + t.readings[2];
        if (std::string(t.wrist) == "ComFail") readings += ", *";  // the line has six "*"; the row keeps five
        lines.push_back(test::RecordLine("Doe, Jane", "ESD-1", t.date, t.time, codes, readings));
        ASSERT_EQ(history.Add(lines.back()), 0) << lines.back();
        const PgResult r = db_.Exec(
            "INSERT INTO tribolog_store.test_records (plant, station, employee, employee_id, tested_at, wrist_result, "
            "left_result, right_result, wrist_reading, left_reading, right_reading) VALUES ('Plant 1', 'S1', "
            "'Doe, Jane', 'ESD-1', to_timestamp($1 || ' ' || $2, 'MM-DD-YYYY HH24:MI:SS')::timestamp, $3, $4, $5, "
            "$6, $7, $8)",
            {t.date, t.time, t.wrist, t.left, t.right, t.readings[0], t.readings[1], t.readings[2]});
        ASSERT_TRUE(r.ok) << r.error;
    }

    CompanyStore store(settings_);
    const Period all{Date{2000, 1, 1}, Date{2100, 1, 1}};
    const auto view = ReadCompanyEmployee(store, "DOE, JANE", "", all);
    ASSERT_TRUE(view) << view.Message();
    ASSERT_TRUE(view->has_value());
    const std::vector<PeriodTest>& stored = (*view)->tests;
    const std::vector<LoggedTest>& folder = history.Tests(0);
    ASSERT_EQ(stored.size(), folder.size());
    for (size_t i = 0; i < folder.size(); ++i) {
        ExpectSameTest(folder[i], stored[i].test, lines[i]);
        EXPECT_EQ(stored[i].plant, "Plant 1");
        EXPECT_EQ(stored[i].station, "S1");
    }
}

TEST_F(CompanyStoreRows, PlantsOfACompanyDayComeInTheOrderOfThePlantList) {
    // Names whose grouping order on the server is not their sorted order.
    for (const char* plant : {"Zed", "Alpha", "Plant A", "O'Hare Works", "Mill 7"}) {
        AddEmployee(plant, "Doe, Jane");
        AddEmployee(plant, "Roe, Rick");
    }
    CompanyStore store(settings_);
    CompanyDay day;
    const auto read = ReadCompanyDay(store, Date{2026, 3, 10}, "", day);
    ASSERT_TRUE(read) << read.Message();
    EXPECT_EQ(day.plants, (std::vector<std::string>{"Alpha", "Mill 7", "O'Hare Works", "Plant A", "Zed"}));
    // Not tested, all alike: the Today list keeps the table's order, plant after plant as listed.
    const TodayList list = CompanyTodayList(day, TodayFilters{}, "", "today");
    std::vector<std::string> shown;
    for (const TodayEntry& e : list.entries) {
        shown.push_back(e.plant + " / " + day.Table().rows[static_cast<size_t>(e.row)].FullName);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Alpha / Doe, Jane", "Alpha / Roe, Rick", "Mill 7 / Doe, Jane",
                                               "Mill 7 / Roe, Rick", "O'Hare Works / Doe, Jane",
                                               "O'Hare Works / Roe, Rick", "Plant A / Doe, Jane", "Plant A / Roe, Rick",
                                               "Zed / Doe, Jane", "Zed / Roe, Rick"}));
}

// A time the log wrote (a test, a verification) is shown with this computer's offset on its day; a time the server
// stamped (a delivery, a change) with the server's own zone, wall clock and offset, its fraction of a second cut off;
// a due date is the server's date. Here the two zones differ, and one has a half-hour offset.
TEST_F(CompanyStoreRows, LoggedAndStampedTimesAreShownInTheirOwnZones) {
    const test::LocalZone eastern("EST5EDT,M3.2.0,M11.1.0");  // summer time from 03-14-2004
    server_.Query("ALTER DATABASE tribolog SET timezone TO 'XST-05:30'");
    AddEmployee("Plant 1", "Doe, Jane");
    for (const char* sql : {
             "INSERT INTO tribolog_store.test_records (plant, station, employee, employee_id, tested_at, wrist_result,"
             " left_result, right_result, wrist_reading, left_reading, right_reading, received_at) VALUES"
             " ('Plant 1', 'S1', 'Doe, Jane', 'ESD-1', '2004-03-15 07:58:12', 'Wok', 'Lok', 'Rok', '01.25', '02.50',"
             " '03.75', '2004-03-15 12:00:03.75+00')",
             "INSERT INTO tribolog_store.employee_change_rows (plant, employee, field, old_value, new_value, "
             "changed_at,"
             " program, station) VALUES ('Plant 1', 'Doe, Jane', 'wrist_max', '010.00', '035.00',"
             " '2004-03-14 18:40:59.999+00', 'tribolog', 'S1')",
             "INSERT INTO tribolog_store.station_testers (plant, station, tester_id, verify_every_days) VALUES"
             " ('Plant 1', 'S1', 'T-1', 30)",
             "INSERT INTO tribolog_store.tester_verification_rows (plant, station, tester_id, verified_at, verified_by,"
             " passed, points, point_checks, note, line) VALUES ('Plant 1', 'S1', 'T-1', '2004-03-10 09:30:00',"
             " 'Smith', true, 0, '', '', 'a line')",
         }) {
        const PgResult r = db_.Exec(sql, {});
        ASSERT_TRUE(r.ok) << r.error;
    }

    CompanyStore store(settings_);
    const auto stations = store.ReadStations();
    ASSERT_TRUE(stations) << stations.Message();
    const auto testers = store.ReadStationTesters();
    ASSERT_TRUE(testers) << testers.Message();
    const auto api = nlohmann::json::parse(CompanyStationsJson(*stations, *testers));
    ASSERT_EQ(api["stations"].size(), 1u);
    const auto& s = api["stations"][0];
    EXPECT_EQ(s["lastTest"], "2004-03-15T07:58:12-04:00");
    EXPECT_EQ(s["lastReceived"], "2004-03-15T17:30:03+05:30");
    EXPECT_EQ(s["tester"]["lastVerification"], "2004-03-10T09:30:00-05:00");
    EXPECT_EQ(s["tester"]["due"], "2004-04-09");
    const std::string page = RenderCompanyStationsPage(*stations, "Acme", *testers);
    for (const char* cells :
         {"<td><time datetime=\"2004-03-15T07:58:12-04:00\" data-style=\"date-time\">2004-03-15 07:58:12</time></td>"
          "<td><time datetime=\"2004-03-15T17:30:03+05:30\" data-style=\"date-time\">2004-03-15 17:30:03</time></td>",
          "T-1</td><td><time datetime=\"2004-03-10T09:30:00-05:00\" data-style=\"date-time\">2004-03-10 09:30:00"
          "</time></td>",
          "<time datetime=\"2004-04-09\" data-style=\"date\">2004-04-09</time>"}) {
        EXPECT_NE(page.find(cells), std::string::npos) << cells << "\n" << page;
    }

    const auto view = ReadCompanyEmployee(store, "Doe, Jane", "", {Date{2004, 1, 1}, Date{2004, 12, 31}});
    ASSERT_TRUE(view && view->has_value());
    const auto employee = nlohmann::json::parse(EmployeeJson(**view));
    ASSERT_EQ(employee["changes"].size(), 1u);
    EXPECT_EQ(employee["changes"][0]["changedAt"], "2004-03-15T00:10:59+05:30");
    EXPECT_EQ(employee["tests"][0]["testedAt"], "2004-03-15T07:58:12-04:00");
    const auto formats = MakeDateFormatsFor("C");
    const std::string employeePage = RenderEmployeePage(**view, *formats, "Acme");
    EXPECT_NE(employeePage.find("<tr><td><time datetime=\"2004-03-15T00:10:59+05:30\" data-style=\"date-time\">"
                                "2004-03-15 00:10:59</time></td><td>Plant 1</td>"),
              std::string::npos)
        << employeePage;
}

}  // namespace
}  // namespace tribolog::web

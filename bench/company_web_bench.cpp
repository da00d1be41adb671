// tribolog-web's Today page from the database (--db) against the same page from a station folder: 20 plants of
// 5,000 employees each in the test's own PostgreSQL server (started as the tests start it), each employee testing
// twice a day for the last days up to today, and one of those plants as a folder with the same days in its log.
// Every page is asked over loopback as a browser asks it; the Company page and /api/plants read all 100,000.
//
//   company_web_bench [--rounds N] [--days N]
#include <httplib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/console_user_interface.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "database/company_store.h"
#include "database/pg_connection.h"
#include "database/schema_migrations.h"
#include "plant_year_data.h"
#include "station/station_context.h"
#include "support/pg_server.h"
#include "web/company_view.h"
#include "web/memory_arena.h"
#include "web/report_runner.h"
#include "web/station_monitor.h"
#include "web/web_server.h"

namespace {

using namespace tribolog;
using namespace tribolog::web;

// Two web servers run on loopback in this process and share one StationMonitor and one
// ReportRunner; they differ only in the CompanyStore pointer, which is null for the folder side.
// main first migrates and fills the database, writes the folder and refreshes the monitor, and
// only then starts the servers. It times the store and the Today list by direct calls, then asks
// both servers for pages through Measure. FillDatabase and WriteFolder use the same formulas for
// times and results, so a change in one has to be made in the other.
constexpr int kPlants = 20;
const Date kToday{bench::kYear, 12, 15};
const std::string kDir = "/tmp/tribolog-bench-company/";

// Uses the steady clock, so a change of the system time during a run can't distort a duration.
double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The plant's employees and `days` days of tests up to today in every plant, made by the server itself; the
// names, IDs and results are those of the folder's employee file and log (plant_year_data.h). The rows are made
// day by day, as the stations send them.
bool FillDatabase(PgConnection& db, int days) {
    // The number is padded to two digits, so p = 7 gives 'Plant 07', the name main asks for.
    const std::string plant = "'Plant ' || lpad(p::text, 2, '0')";
    const std::string employee = "'Worker' || lpad(e::text, 4, '0') || ', Pat'";
    // For e = 42 this is '2-00042'.
    const std::string id = "(e % 20)::text || '-' || lpad(e::text, 5, '0')";
    // Today counts as one of the days: with days = 5 the first is December 11. The dashes match
    // the 'MM-DD-YYYY' pattern that to_date uses below.
    const std::string first = FormatMmDdYyyy(kToday.AddDays(-(days - 1)), "-");
    // The two series are crossed, giving one row for each plant and employee. Every third
    // employee, starting with e = 0, gets '0' for foot_required.
    const PgResult employees = db.Exec(
        "INSERT INTO tribolog_store.employee_records (plant, employee, employee_id, badge, wrist_min, wrist_max, "
        "foot_min, foot_max, wrist_required, foot_required, status, status_start, status_stop, cert_type, "
        "cert_expiration, cert_warning) SELECT " +
        plant + ", " + employee + ", " + id +
        ", lpad(e::text, 5, '0'), '-1.00', '-1.00', '-1.00', '-1.00', '-1', CASE WHEN e % 3 = 0 THEN '0' ELSE "
        "'-1' END, 'E', '01/01/2004', '01/01/2004', '1', '01/01/2004', '0' FROM generate_series(1, " +
        std::to_string(kPlants) + ") p, generate_series(0, " + std::to_string(bench::kEmployees - 1) + ") e");
    if (!employees.ok) std::fprintf(stderr, "%s\n", employees.error.c_str());
    // Crosses days, passes, plants and employees: 5 days make 5 * 2 * 20 * 5,000 = 1,000,000 rows.
    // Employee 2500 tests at 360 + 150 minutes and 40 seconds, 08:30:40, and again at 15:30:40. (e
    // + pass) % 4 picks the results: 0 is all Ok, 1 gives Rhi, 2 gives Whi, 3 gives Wlo with Llo.
    // Employee 3 therefore has Wlo and Llo in the first pass and all Ok in the second. e % 4
    // spreads each plant over four stations, 80 in all.
    const PgResult tests = db.Exec(
        "INSERT INTO tribolog_store.test_records (plant, station, employee, employee_id, tested_at, wrist_result, "
        "left_result, right_result, wrist_reading, left_reading, right_reading) SELECT " +
            plant + ", 'ST' || p || '-' || (e % 4), " + employee + ", " + id +
            ", d + make_interval(mins => CASE WHEN pass = 0 THEN 360 ELSE 780 END + e * 300 / 5000, secs => e % 60), "
            "CASE (e + pass) % 4 WHEN 2 THEN 'Whi' WHEN 3 THEN 'Wlo' ELSE 'Wok' END, CASE (e + pass) % 4 WHEN 3 THEN "
            "'Llo' ELSE 'Lok' END, CASE (e + pass) % 4 WHEN 1 THEN 'Rhi' ELSE 'Rok' END, '01.25', '12.50', '10.00' "
            "FROM generate_series(to_date($1, 'MM-DD-YYYY')::timestamp, to_date($1, 'MM-DD-YYYY')::timestamp + "
            "interval '" +
            std::to_string(days - 1) +
            " days', interval '1 day') d, generate_series(0, 1) pass, "
            "generate_series(1, " +
            std::to_string(kPlants) + ") p, generate_series(0, " + std::to_string(bench::kEmployees - 1) + ") e",
        {first});
    if (!tests.ok) std::fprintf(stderr, "%s\n", tests.error.c_str());
    // Gives the planner statistics on the rows just loaded; without them the timed queries could
    // run with plans chosen for tables of unknown size.
    db.Exec("ANALYZE tribolog_store.employee_records");
    db.Exec("ANALYZE tribolog_store.test_records");
    return employees.ok && tests.ok;
}

// The same days of plant 1 as the folder's log.
void WriteFolder(int days) {
    ::mkdir(kDir.c_str(), 0755);
    ReplaceFile(kDir + "Names.txt", bench::PlantEmployeeFile());
    std::string log;
    // Both ends are included, so the loop covers the same days as the SQL series.
    for (Date d = kToday.AddDays(-(days - 1)); d <= kToday; d = d.AddDays(1)) {
        for (int pass = 0; pass < 2; ++pass) {
            for (int e = 0; e < bench::kEmployees; ++e) {
                // The time is passed as minutes after midnight, 360 or 780 plus up to 299, and e +
                // pass is the same number that selects the results in FillDatabase.
                log +=
                    bench::PlantLogLine(e, d, (pass == 0 ? 6 * 60 : 13 * 60) + e * 300 / bench::kEmployees, e + pass);
            }
        }
    }
    ReplaceFile(kDir + "LOG.TXT", log);
}

// Keeps a server running on its own thread for as long as the object lives. The monitor, reports
// and company passed in are used by that thread and must outlive it.
struct Served {
    Served(StationMonitor& monitor, ReportRunner& reports, CompanyStore* company)
        : server(monitor, reports, Loopback(), company) {
        // Binding comes before the thread starts, so the port is known as soon as the constructor
        // returns.
        port = server.Bind();
        // The thread holds this, so the object must stay at its address until the destructor has
        // joined it.
        thread = std::thread([this] { server.Run(); });
    }
    ~Served() {
        // Stop has to come before join, which waits for Run to return; destroying a thread that is
        // still joinable would end the program.
        server.Stop();
        thread.join();
    }
    static WebAccess Loopback() {
        WebAccess a;
        // Port 0 leaves the choice to the system, so both servers can run at once; Bind returns
        // the port chosen.
        a.port = 0;
        return a;
    }
    WebServer server;
    int port = -1;
    std::thread thread;
};

// Needs rounds of at least 1, since the median and the worst are read from the sorted times
// without a check for none.
void Measure(int port, const char* what, const std::string& path, int rounds) {
    httplib::Client client("127.0.0.1", port);
    // The rounds share one connection where the server allows it, so the cost of connecting falls
    // mainly on the first.
    client.set_keep_alive(true);
    client.set_read_timeout(60, 0);
    std::vector<double> ms;
    size_t bytes = 0;
    int status = 0;
    for (int i = 0; i < rounds; ++i) {
        ms.push_back(Milliseconds([&] {
            auto res = client.Get(path.c_str());
            // A request without a response records 0 bytes and status -1. The printed size and
            // status are those of the last round.
            bytes = res ? res->body.size() : 0;
            status = res ? res->status : -1;
        }));
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-46s median %7.2f ms   worst %7.2f ms   %9zu bytes  (HTTP %d)\n", what, ms[ms.size() / 2], ms.back(),
                bytes, status);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 20, days = 5;
    // Options are read in pairs, so a last option without a value is ignored. A value that isn't a
    // number becomes 0 and is raised to 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
        if (std::string(argv[i]) == "--days") days = std::max(1, std::atoi(argv[i + 1]));
    }
    ShareOneMemoryArena();  // as tribolog-web does
    test::PgServer pg;
    if (!pg.Problem().empty()) {
        std::fprintf(stderr, "company_web_bench: %s\n", pg.Problem().c_str());
        return 1;
    }
    DatabaseSettings settings;
    settings.configured = true;
    settings.url = pg.Url();
    settings.password = test::PgServer::kPassword;
    PgConnection db;
    std::string problem;
    // The schema must exist before FillDatabase inserts into its tables; a negative result from
    // MigrateSchema means failure.
    if (!db.Connect(settings, problem) || MigrateSchema(db, problem) < 0) {
        std::fprintf(stderr, "company_web_bench: %s\n", problem.c_str());
        return 1;
    }
    double loading = Milliseconds([&] { FillDatabase(db, days); });
    std::printf("database: %d plants of %d employees, %d days of tests (%ld rows) made in %.0f s\n", kPlants,
                bench::kEmployees, days, pg.Count("SELECT count(*) FROM tribolog_store.test_records"), loading / 1000);
    WriteFolder(days);

    ConsoleUserInterface ui;
    // Holds the station's date at kToday, the last day in the generated data, whatever the real
    // date is.
    FixedClock clock(DateTime{kToday, {14, 0, 0}});
    auto formats = MakeDateFormatsFor("C");
    StationContext station(ui, clock, *formats);
    station.config.AppDir = kDir;
    station.config.NamesPath = kDir + "Names.txt";
    station.config.LogPath = kDir + "LOG.TXT";
    StationMonitor monitor(station);
    {
        // Refresh runs under the monitor's mutex; the block releases it before the servers start.
        std::lock_guard<std::mutex> lock(monitor.Mutex());
        monitor.Refresh();
    }
    ReportRunner reports(MakeDateFormatsFor("C"));
    CompanyStore store(settings);
    // Both servers are declared after the monitor, reports and store, so they are destroyed first
    // and their threads have ended before those objects go.
    Served folder(monitor, reports, nullptr);
    Served company(monitor, reports, &store);

    // Where a plant's page spends its time: the statement and its rows, then the day judged.
    std::vector<double> query, judged, listed;
    // ReadCompanyDay does its own read, so its time includes the statement; the difference from
    // the first figure is roughly the judging. The list is then built from the day it filled.
    for (int i = 0; i < rounds; ++i) {
        query.push_back(Milliseconds([&] { store.ReadDay(kToday, "Plant 07", problem); }));
        CompanyDay day;
        judged.push_back(Milliseconds([&] { (void)ReadCompanyDay(store, kToday, "Plant 07", day); }));
        listed.push_back(Milliseconds([&] { CompanyTodayList(day, TodayFilters{}, "", "today"); }));
    }
    std::sort(query.begin(), query.end());
    std::sort(judged.begin(), judged.end());
    std::sort(listed.begin(), listed.end());
    std::printf("%-46s median %7.2f ms\n%-46s median %7.2f ms\n%-46s median %7.2f ms\n",
                "database: one plant's day read", query[rounds / 2], "database: one plant's day read and judged",
                judged[rounds / 2], "database: its Today list", listed[rounds / 2]);

    Measure(folder.port, "folder: GET /today (5,000 employees)", "/today", rounds);
    Measure(company.port, "database: GET /today?plant=Plant 07", "/today?plant=Plant%2007", rounds);
    Measure(folder.port, "folder: GET /api/today", "/api/today", rounds);
    Measure(company.port, "database: GET /api/today?plant=Plant 07", "/api/today?plant=Plant%2007", rounds);
    Measure(company.port, "database: GET /today?plant=..&state=failed", "/today?plant=Plant%2007&state=failed", rounds);
    // The pages over all plants get a quarter of the rounds but at least one: 20 rounds become 5,
    // and 3 become 1.
    Measure(company.port, "database: GET / (Company, 100,000 employees)", "/", std::max(1, rounds / 4));
    Measure(company.port, "database: GET /api/plants", "/api/plants", std::max(1, rounds / 4));
    // Decodes to "Worker0042, Pat", a name FillDatabase puts in each of the 20 plants.
    Measure(company.port, "database: GET /employee (one name, all plants)", "/employee?name=Worker0042%2C%20Pat",
            rounds);
    Measure(company.port, "database: GET /stations (80 stations)", "/stations", rounds);
    return 0;
}

// tribolog-web's company view (--db) in two parts, each on a PostgreSQL server of its own (started as the tests
// start it), every page asked over loopback as a browser asks it:
//  1. twenty coordinators at once: 10 plants of 2,000 employees, each testing twice a day for the last days and once
//     this morning, and 20 clients from 20 addresses asking for their plant's Today page, its /api/today, the whole
//     company's /api/today and the Company page, for a while; the times of each page, and the server's memory at
//     its peak and once the clients have stopped;
//  2. the size of a company: 20 plants of 5,000 employees each, the first Company page of a fresh server, then the
//     Today page from the database against the same page from a station folder of one of those plants.
//
//   company_web_bench [--rounds N] [--days N] [--clients N] [--seconds N]
#include <arpa/inet.h>
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/console_user_interface.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "bench_options.h"
#include "database/company_store.h"
#include "database/pg_connection.h"
#include "database/schema_migrations.h"
#include "plant_year_data.h"
#include "station/station_context.h"
#include "support/pg_server.h"
#include "support/prepared_program.h"
#include "support/run_program.h"
#include "support/station_settings_file.h"
#include "web/company_view.h"
#include "web/memory_arena.h"
#include "web/report_runner.h"
#include "web/station_monitor.h"
#include "web/web_server.h"

namespace {

using namespace tribolog;
using namespace tribolog::web;

const Date kToday{bench::kYear, 12, 15};

constexpr const char* kUsage =
    "usage: company_web_bench [--rounds N] [--days N] [--clients N] [--seconds N]\n"
    "Times tribolog-web's company view on PostgreSQL servers of its own (PostgreSQL 15 must be installed):\n"
    "twenty coordinators at once over 10 plants of 2,000 employees, then one over 20 plants of 5,000.\n"
    "  --rounds N   requests of each page in the one-client part (default 20)\n"
    "  --days N     days of tests before today (default 5)\n"
    "  --clients N  coordinators at once, each from an address of its own (default 20)\n"
    "  --seconds N  how long they ask (default 60)\n";

// A company: its plants and the employees of each.
struct Company {
    int plants = 0;
    int employees = 0;
};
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
bool FillDatabase(PgConnection& db, const Company& company, int days, const Date& today) {
    const std::string plant = "'Plant ' || lpad(p::text, 2, '0')";
    const std::string employee = "'Worker' || lpad(e::text, 4, '0') || ', Pat'";
    const std::string id = "(e % 20)::text || '-' || lpad(e::text, 5, '0')";
    const std::string first = FormatMmDdYyyy(today.AddDays(-days), "-");
    const PgResult employees = db.Exec(
        "INSERT INTO tribolog_store.employee_records (plant, employee, employee_id, badge, wrist_min, wrist_max, "
        "foot_min, foot_max, wrist_required, foot_required, status, status_start, status_stop, cert_type, "
        "cert_expiration, cert_warning) SELECT " +
        plant + ", " + employee + ", " + id +
        ", lpad(e::text, 5, '0'), '-1.00', '-1.00', '-1.00', '-1.00', '-1', CASE WHEN e % 3 = 0 THEN '0' ELSE "
        "'-1' END, 'E', '01/01/2004', '01/01/2004', '1', '01/01/2004', '0' FROM generate_series(1, " +
        std::to_string(company.plants) + ") p, generate_series(0, " + std::to_string(company.employees - 1) + ") e");
    if (!employees.ok) std::fprintf(stderr, "%s\n", employees.error.c_str());
    const PgResult tests = db.Exec(
        "INSERT INTO tribolog_store.test_records (plant, station, employee, employee_id, tested_at, wrist_result, "
        "left_result, right_result, wrist_reading, left_reading, right_reading) SELECT " +
            plant + ", 'ST' || p || '-' || (e % 4), " + employee + ", " + id +
            ", d + make_interval(mins => CASE WHEN pass = 0 THEN 360 ELSE 780 END + e * 300 / " +
            std::to_string(company.employees) +
            ", secs => e % 60), "
            "CASE (e + pass) % 4 WHEN 2 THEN 'Whi' WHEN 3 THEN 'Wlo' ELSE 'Wok' END, CASE (e + pass) % 4 WHEN 3 THEN "
            "'Llo' ELSE 'Lok' END, CASE (e + pass) % 4 WHEN 1 THEN 'Rhi' ELSE 'Rok' END, '01.25', '12.50', '10.00' "
            "FROM generate_series(to_date($1, 'MM-DD-YYYY')::timestamp, to_date($1, 'MM-DD-YYYY')::timestamp + "
            "interval '" +
            std::to_string(days) +
            " days', interval '1 day') d, generate_series(0, 1) pass, "
            "generate_series(1, " +
            std::to_string(company.plants) + ") p, generate_series(0, " + std::to_string(company.employees - 1) +
            ") e WHERE d < $2::date OR pass = 0",
        {first, FormatIsoDate(today)});
    if (!tests.ok) std::fprintf(stderr, "%s\n", tests.error.c_str());
    // As autovacuum leaves a table that has settled: the counts of a day read the index alone.
    db.Exec("VACUUM ANALYZE tribolog_store.employee_records");
    db.Exec("VACUUM ANALYZE tribolog_store.test_records");
    return employees.ok && tests.ok;
}

// The same days of plant 1 as the folder's log.
void WriteFolder(int days) {
    ::mkdir(kDir.c_str(), 0755);
    ReplaceFile(kDir + "Names.txt", bench::PlantEmployeeFile());
    std::string log;
    for (Date d = kToday.AddDays(-days); d <= kToday; d = d.AddDays(1)) {
        for (int pass = 0; pass < (d == kToday ? 1 : 2); ++pass) {
            for (int e = 0; e < bench::kEmployees; ++e) {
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

// The resident memory of process `pid` in MiB.
double ResidentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
    }
    return -1;
}

// The times of each page the coordinators asked for.
struct PageTimes {
    std::mutex mutex;
    std::map<std::string, std::vector<double>> ms;
    std::map<std::string, int> failed;
    void Add(const std::string& page, double t, bool ok) {
        std::lock_guard<std::mutex> lock(mutex);
        ms[page].push_back(t);
        if (!ok) ++failed[page];
    }
};

// Twenty coordinators at once, each from a loopback address of its own with its own plant, asking in turn what a
// coordinator's browser asks, until `seconds` have passed; memory is sampled meanwhile.
void MeasureCrowd(int port, pid_t server, const Company& company, int clients, int seconds) {
    // The coordinators' pages were open before: each plant's day and employees have been read once.
    {
        httplib::Client first("127.0.0.1", port);
        first.set_read_timeout(120, 0);
        for (int p = 1; p <= company.plants; ++p) {
            char path[64];
            std::snprintf(path, sizeof path, "/today?plant=Plant%%20%02d", p);
            first.Get(path);
        }
        first.Get("/api/today");
        std::printf("memory: %.0f MiB once every plant was read\n", ResidentMiB(server));
    }
    PageTimes times;
    std::atomic<bool> done{false};
    double peak = ResidentMiB(server);
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak, ResidentMiB(server));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> crowd;
    for (int c = 0; c < clients; ++c) {
        crowd.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            const std::string from = "127.0.2." + std::to_string(c + 1);
            client.set_socket_options([from](socket_t sock) {
                sockaddr_in local{};
                local.sin_family = AF_INET;
                ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
                ::bind(sock, reinterpret_cast<sockaddr*>(&local), sizeof local);
            });
            client.set_keep_alive(true);
            client.set_read_timeout(120, 0);
            char plant[32];
            std::snprintf(plant, sizeof plant, "Plant%%20%02d", c % company.plants + 1);
            const std::vector<std::pair<std::string, std::string>> pages = {
                {"GET /today?plant=P (one plant)", std::string("/today?plant=") + plant},
                {"GET /api/today?plant=P&known=V (poll)", std::string("/api/today?plant=") + plant},
                {"GET /api/today (all plants)", "/api/today"},
                {"GET / (Company page)", "/"},
            };
            // The Today page's script polls with the version it shows.
            std::string known;
            for (size_t i = static_cast<size_t>(c); std::chrono::steady_clock::now() < end; ++i) {
                const auto& [name, page] = pages[i % pages.size()];
                const bool poll = i % pages.size() == 1;
                const std::string path = page + (poll && !known.empty() ? "&known=" + known : std::string());
                bool ok = false;
                const double t = Milliseconds([&] {
                    auto res = client.Get(path.c_str());
                    ok = res && res->status == 200;
                    if (ok && poll) known = std::to_string(nlohmann::json::parse(res->body)["version"].get<uint64_t>());
                });
                times.Add(name, t, ok);
            }
        });
    }
    for (std::thread& t : crowd) t.join();
    done = true;
    sampler.join();
    for (auto& [page, ms] : times.ms) {
        std::sort(ms.begin(), ms.end());
        std::printf("%d clients: %-33s median %7.2f ms   worst %7.2f ms   %6zu asked, %d failed\n", clients,
                    page.c_str(), ms[ms.size() / 2], ms.back(), ms.size(), times.failed[page]);
    }
    const double busy = ResidentMiB(server);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    std::printf("memory: %.0f MiB at the peak, %.0f MiB as the clients stopped, %.0f MiB after 3 s idle\n", peak, busy,
                ResidentMiB(server));
}

std::string ProgramDirectory() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string self(path, n > 0 ? static_cast<size_t>(n) : 0);
    return self.substr(0, self.find_last_of('/') + 1);
}

// tribolog-web --db started on a folder whose SITE.INI names `settings`' server, stopped with SIGTERM at the end.
struct WebProgram {
    explicit WebProgram(const DatabaseSettings& settings) {
        const std::string folder = kDir + "web/";
        ::mkdir(kDir.c_str(), 0755);
        ::mkdir(folder.c_str(), 0755);
        test::WriteFolderSettings(folder);
        ReplaceFile(folder + "SITE.INI",
                    "[database]\r\nurl=" + settings.url + "\r\npassword_file=db.pw\r\nplant=Plant 01\r\n");
        ReplaceFile(folder + "db.pw", settings.password + "\n");
        ::chmod((folder + "db.pw").c_str(), 0600);
        const test::PreparedProgram web(ProgramDirectory() + "tribolog-web", {"--dir", folder, "--db", "--port", "0"});
        int out[2];
        if (::pipe(out) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            web.Exec();
        }
        ::close(out[1]);
        FILE* lines = ::fdopen(out[0], "r");
        char line[256] = "";
        if (std::fgets(line, sizeof line, lines)) std::sscanf(line, "Serving http://127.0.0.1:%d/", &port);
        std::fclose(lines);
    }
    ~WebProgram() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    pid_t pid = -1;
    int port = -1;
};

// A PostgreSQL server of its own with the company's tests; null when it cannot be started.
std::unique_ptr<test::PgServer> StartCompany(const Company& company, int days, const Date& today,
                                             DatabaseSettings& settings) {
    auto pg = std::make_unique<test::PgServer>();
    if (!pg->Problem().empty()) {
        std::fprintf(stderr, "company_web_bench: %s\n", pg->Problem().c_str());
        return nullptr;
    }
    settings = DatabaseSettings{};
    settings.configured = true;
    settings.url = pg->Url();
    settings.password = test::PgServer::kPassword;
    PgConnection db;
    const Result<void> connected = db.Connect(settings);
    const std::string problem = connected ? MigrateSchema(db).Message() : connected.Message();
    if (!problem.empty()) {
        std::fprintf(stderr, "company_web_bench: %s\n", problem.c_str());
        return nullptr;
    }
    const double loading = Milliseconds([&] { FillDatabase(db, company, days, today); });
    std::printf("database: %d plants of %d employees, %d days of tests and this morning's (%ld rows) made in %.0f s\n",
                company.plants, company.employees, days, pg->Count("SELECT count(*) FROM tribolog_store.test_records"),
                loading / 1000);
    return pg;
}

}  // namespace

int main(int argc, char** argv) {
    long rounds = 20, days = 5, clients = 20, seconds = 60;
    bench::ReadBenchOptions(
        argc, argv, kUsage,
        {{"--rounds", &rounds}, {"--days", &days}, {"--clients", &clients}, {"--seconds", &seconds}});
    LimitMemoryArenas();  // as tribolog-web does
    ConsoleUserInterface ui;
    FixedClock clock(DateTime{kToday, {14, 0, 0}});
    auto formats = MakeDateFormatsFor("C");
    StationContext station(ui, clock, *formats);
    station.config.AppDir = kDir;
    station.config.NamesPath = kDir + "Names.txt";
    station.config.LogPath = kDir + "LOG.TXT";
    ReportRunner reports(MakeDateFormatsFor("C"));

    // 1. Twenty coordinators at once, asking the program itself (its today is the computer's).
    {
        const Company company{10, 2000};
        DatabaseSettings settings;
        auto pg = StartCompany(company, static_cast<int>(days), SystemClock().Today(), settings);
        if (!pg) return 1;
        WebProgram web(settings);
        if (web.port <= 0) {
            std::fprintf(stderr, "company_web_bench: tribolog-web did not start\n");
            return 1;
        }
        std::printf("memory: %.0f MiB before the first page\n", ResidentMiB(web.pid));
        MeasureCrowd(web.port, web.pid, company, static_cast<int>(clients), static_cast<int>(seconds));
    }

    // 2. The size of a company, against a station folder of one plant.
    const Company company{20, bench::kEmployees};
    DatabaseSettings settings;
    auto pg = StartCompany(company, static_cast<int>(days), kToday, settings);
    if (!pg) return 1;
    WriteFolder(static_cast<int>(days));
    StationMonitor monitor(station);
    {
        std::lock_guard<std::mutex> lock(monitor.Mutex());
        monitor.Refresh();
    }
    CompanyStore store(settings);
    Served folder(monitor, reports, nullptr);
    Served served(monitor, reports, &store);
    Measure(served.port, "database: first GET / (Company, 100,000)", "/", 1);

    // Where a plant's page spends its time: the statement and its rows, then the day judged.
    std::vector<double> query, judged, listed;
    for (int i = 0; i < rounds; ++i) {
        query.push_back(Milliseconds([&] { (void)store.ReadDay(kToday, "Plant 07"); }));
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

    const int n = static_cast<int>(rounds);
    Measure(folder.port, "folder: GET /today (5,000 employees)", "/today", n);
    Measure(served.port, "database: GET /today?plant=Plant 07", "/today?plant=Plant%2007", n);
    Measure(folder.port, "folder: GET /api/today", "/api/today", n);
    Measure(served.port, "database: GET /api/today?plant=Plant 07", "/api/today?plant=Plant%2007", n);
    Measure(served.port, "database: GET /today?plant=..&state=failed", "/today?plant=Plant%2007&state=failed", n);
    Measure(served.port, "database: GET / (Company, 100,000 employees)", "/", std::max(1, n / 4));
    Measure(served.port, "database: GET /api/plants", "/api/plants", std::max(1, n / 4));
    Measure(served.port, "database: GET /employee (one name, all plants)", "/employee?name=Worker0042%2C%20Pat", n);
    Measure(served.port, "database: GET /stations (80 stations)", "/stations", n);
    return 0;
}

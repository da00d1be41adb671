// The plant database's speed against the test's own PostgreSQL server (started like the tests start it):
// importing the one-year log (db import) beside psql's \copy loading the same rows into the same table (three
// rounds, the ratio of each and their median), sending a day's backlog of 20,000 queued tests, and the delay from a
// logged line to its row with the station's sender.
// The log is made once under /tmp/tribolog-bench-db/.
//
//   database_bench [--lines N]    (default: the whole year, about 2.6 million tests)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "base/file_util.h"
#include "bench_options.h"
#include "database/background_sender.h"
#include "database/log_line_batch.h"
#include "database/log_shipping.h"
#include "database/pg_connection.h"
#include "database/record_columns.h"
#include "database/rejected_lines.h"
#include "database/schema_migrations.h"
#include "plant_year_data.h"
#include "station/record_queue.h"
#include "station/site_settings.h"
#include "support/pg_server.h"
#include "support/prepared_program.h"

namespace {

using namespace tribolog;
using Stopwatch = std::chrono::steady_clock;

const std::string kDir = "/tmp/tribolog-bench-db/";
constexpr const char* kColumns =
    "plant, station, employee, employee_id, tested_at, wrist_result, left_result, right_result, wrist_reading, "
    "left_reading, right_reading";

double Since(Stopwatch::time_point start) {
    return std::chrono::duration<double>(Stopwatch::now() - start).count();
}

// The first `lines` lines of the year's log (all of them for 0), as LOG.TXT; and the same rows as COPY text.
long MakeData(long lines, const DatabaseSettings& settings) {
    ::mkdir(kDir.c_str(), 0755);
    struct stat st;
    if (::stat((kDir + "year.txt").c_str(), &st) != 0) bench::WritePlantYearLog(kDir + "year.txt");
    std::string year;
    ReadWholeFile(kDir + "year.txt", year);
    size_t end = year.size();
    if (lines > 0) {
        end = 0;
        for (long i = 0; i < lines && end < year.size(); ++i) end = year.find('\n', end) + 1;
    }
    ReplaceFile(kDir + "LOG.TXT", std::string_view(year).substr(0, end));
    std::string copy;
    long count = 0;
    for (size_t pos = 0; pos < end;) {
        size_t next = year.find('\n', pos);
        if (const auto record = ReadTestRecord(std::string_view(year).substr(pos, next - pos))) {
            copy += settings.plant + "\t" + settings.station;
            AppendCopyColumns(copy, ColumnsOf(*record));
            copy += '\n';
            ++count;
        }
        pos = next + 1;
    }
    ReplaceFile(kDir + "rows.tsv", copy);
    ::chmod(kDir.c_str(), 0755);
    ::chmod((kDir + "rows.tsv").c_str(), 0644);
    return count;
}

int Psql(const std::string& url, const std::string& command) {
    const test::PreparedProgram psql("/usr/lib/postgresql/15/bin/psql", {"-q", "-d", url, "-c", command},
                                     {std::string("PGPASSWORD=") + test::PgServer::kPassword});
    pid_t pid = ::fork();
    if (pid == 0) psql.Exec();
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    long lines = 0;
    bench::ReadBenchOptions(argc, argv,
                            "usage: database_bench [--lines N]\n"
                            "Times db import of the one-year log beside psql's \\copy, a day's queued backlog and the\n"
                            "delay from a logged line to its row, on a PostgreSQL server of its own.\n"
                            "  --lines N  tests of the log (default: the whole year, about 2.6 million)\n",
                            {{"--lines", &lines}});
    test::PgServer server;
    if (!server.Problem().empty()) {
        std::fprintf(stderr, "no server: %s\n", server.Problem().c_str());
        return 1;
    }
    DatabaseSettings settings;
    settings.configured = true;
    settings.url = server.Url();
    settings.password = test::PgServer::kPassword;
    settings.plant = "Plant 1";
    settings.station = "ST1";
    PgConnection db;
    const Result<void> connected = db.Connect(settings);
    const std::string problem = connected ? MigrateSchema(db).Message() : connected.Message();
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    const long rows = MakeData(lines, settings);
    std::printf("%ld tests\n", rows);

    // Three rounds, each the reference and then ours into the emptied table: on a shared machine only the ratios
    // of one round compare.
    std::vector<double> ratios;
    SendCount count;
    RejectedLines rejected(kDir);
    // The bench empties the table between rounds, which the table refuses to every role unless its owner lifts that.
    db.Exec("ALTER TABLE tribolog_store.test_records DISABLE TRIGGER test_records_no_truncate");
    Stopwatch::time_point start;
    for (int round = 1; round <= 3; ++round) {
        db.Exec("TRUNCATE tribolog_store.test_records");
        start = Stopwatch::now();
        if (Psql(server.Url(), std::string("\\copy tribolog_store.test_records (") + kColumns + ") FROM '" + kDir +
                                   "rows.tsv'") != 0) {
            std::fprintf(stderr, "psql \\copy failed\n");
            return 1;
        }
        const double reference = Since(start);
        db.Exec("TRUNCATE tribolog_store.test_records");
        count = {};
        start = Stopwatch::now();
        if (const auto imported = ShipLogFile(db, settings, kDir + "LOG.TXT", rejected, count); !imported) {
            std::fprintf(stderr, "%s\n", imported.Message().c_str());
            return 1;
        }
        const double import = Since(start);
        ratios.push_back(import / reference);
        std::printf("import %d: %8.2f s  (%ld added)   psql \\copy: %8.2f s   ratio %.2f\n", round, import, count.sent,
                    reference, ratios.back());
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("import:   median ratio %.2f\n", ratios[1]);

    // A day's backlog: 20,000 tests waiting in the queue of a station folder.
    db.Exec("TRUNCATE tribolog_store.test_records");
    const std::string folder = kDir + "station/";
    ::mkdir(folder.c_str(), 0755);
    std::string log;
    ReadWholeFile(kDir + "year.txt", log);
    size_t end = 0;
    for (int i = 0; i < 20000; ++i) end = log.find('\n', end) + 1;
    ReplaceFile(folder + kTestQueueName, std::string_view(log).substr(0, end));
    RecordQueue queue(folder);
    count = {};
    start = Stopwatch::now();
    if (const auto shipped = ShipQueue(db, settings, queue, true, rejected, count); !shipped) {
        std::fprintf(stderr, "%s\n", shipped.Message().c_str());
        return 1;
    }
    std::printf("backlog:  %8.3f s for %ld tests\n", Since(start), count.sent);

    // The delay from a line added to the queue (as the log writer adds it) to its row, the sender running.
    std::vector<double> delays;
    {
        BackgroundSender sender(settings, queue);
        size_t pos = end;
        for (int i = 0; i < 20; ++i) {
            const size_t next = log.find('\n', pos) + 1;
            const long before = std::stol(db.Exec("SELECT count(*) FROM tribolog_store.test_records").rows[0][0]);
            start = Stopwatch::now();
            queue.Add(log.substr(pos, next - pos));
            while (std::stol(db.Exec("SELECT count(*) FROM tribolog_store.test_records").rows[0][0]) == before) {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            delays.push_back(Since(start));
            pos = next;
        }
    }
    std::sort(delays.begin(), delays.end());
    std::printf("delay:    median %.1f ms, slowest %.1f ms (log line to row, 20 tests)\n", delays[10] * 1000,
                delays.back() * 1000);
    return 0;
}

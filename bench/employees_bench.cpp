// Employee file speed: loading and saving a full 5001-record Names.txt, and 10,000 typed-entry lookups.
// References on the same data in the same run: reading the file whole (the floor for any loader), `wc -l` on it,
// and the lookups as a plain scan in table order.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/console_user_interface.h"
#include "base/file_util.h"
#include "base/text_util.h"
#include "base/user_interface.h"
#include "employees/employee_file.h"
#include "identification/entry_matching.h"
#include "station/station_config.h"

namespace {

using namespace tribolog;

// A full employee file in a private folder, written once for all benchmarks.
struct Fixture {
    // Builds everything the benchmarks share: a full table, the file saved from it, the typed
    // entries and the lookup settings. Any failure aborts the program, as no timing would mean
    // anything without the file.
    Fixture() {
        // mkdtemp replaces the six X characters in place, so the path has to be a writable string;
        // dir then takes the finished name with a slash for appending file names.
        std::string tmpl = (std::filesystem::temp_directory_path() / "tribolog-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        dir = tmpl + "/";
        config.NamesPath = dir + "NAMES.TXT";
        for (int i = 0; i < kEmployeeCapacity; ++i) {
            EmployeeRecord r;
            r.LastName = "Last" + std::to_string(i);
            // First names repeat after 97 rows, but last names carry the row number, so every full
            // name is unique and a lookup has one right row.
            r.FirstName = "First" + std::to_string(i % 97);
            r.FullName = r.LastName + ", " + r.FirstName;
            r.Id = "ESD-" + std::to_string(100000 + i);
            r.Badge = std::to_string(700000 + i);
            r.WristMin = 0.75f;
            r.WristMax = 35;
            // Months stay within 1 to 12 and days within 1 to 28, so every date exists: row 40
            // gets May 13, 2005.
            r.CertExpiration = {2005, 1 + i % 12, 1 + i % 28};
            r.CertWarning = i % 30;
            r.Password = i % 3 ? "" : "$pbkdf2-sha256$100000$00112233445566778899aabbccddeeff$" + std::string(64, 'a');
            table.rows.push_back(r);
        }
        if (!SaveEmployeeFile(config, table, ui)) std::abort();
        // Typed entries: names, ID numbers, badges and misses in turn.
        for (int i = 0; i < 10000; ++i) {
            // The stride shares no factor with 5001, so the rows come in scattered order and none
            // repeats within 5001 entries: i = 1 gives row 2918, i = 2 row 835.
            const int row = (i * 7919) % kEmployeeCapacity;
            switch (i % 4) {
                case 0:
                    // Upper case differs from the stored spelling, so a name is found only by a
                    // comparison that ignores case.
                    entries.push_back(ToUpper(table.rows[row].FullName));
                    break;
                case 1:
                    entries.push_back(table.rows[row].IdNumber());
                    break;
                case 2:
                    entries.push_back(table.rows[row].Badge);
                    break;
                default:
                    // No row holds such a text, so the scan reference has to pass the whole table
                    // for these.
                    entries.push_back("nobody " + std::to_string(i));
                    break;
            }
        }
        config.EmployeeSelectionType = IdentificationMode::TypeNameIdOrBadge;
        config.UseIdToIdentifyFlag = -1;
        config.UseNameToIdentifyFlag = -1;
    }
    // The fixture is a static of Data(), so this runs at normal program exit, after the last
    // benchmark has used the folder.
    ~Fixture() { std::filesystem::remove_all(dir); }

    std::string dir;
    StationConfig config;
    EmployeeTable table;
    ConsoleUserInterface ui;
    // A fixed date keeps loading independent of the day the bench runs; all certificates made
    // above expire after it.
    FixedClock clock{DateTime{{2004, 3, 15}, {8, 0, 0}}};
    std::vector<std::string> entries;
};

// The fixture is built on the first call. Benchmarks call this before their timing loop, so the
// setup is never measured, and one picked alone by a filter still gets its data.
Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void BM_LoadEmployeeFile(benchmark::State& state) {
    Fixture& f = Data();
    // A table of its own leaves the fixture's rows untouched for the save and lookup benchmarks.
    EmployeeTable table;
    for (auto _ : state) {
        if (!LoadEmployeeFile(f.config, table, f.ui, f.clock)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(table.rows.data());
    }
    state.counters["records"] = static_cast<double>(table.EmployeeCount());
}
BENCHMARK(BM_LoadEmployeeFile)->Unit(benchmark::kMillisecond);

void BM_ReadWholeFileReference(benchmark::State& state) {
    Fixture& f = Data();
    std::string contents;
    for (auto _ : state) {
        ReadWholeFile(f.config.NamesPath, contents);
        long lines = 0;
        // Each hit is counted and p steps past it. For "a\nb\n" the hits are at 1 and 3; then p is
        // at the end, zero bytes remain and memchr returns null, which ends the loop.
        for (const char* p = contents.data();
             (p = static_cast<const char*>(std::memchr(p, '\n', contents.data() + contents.size() - p))); ++p) {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ReadWholeFileReference)->Unit(benchmark::kMillisecond);

void BM_WcReference(benchmark::State& state) {
    Fixture& f = Data();
    // Redirecting the input makes wc read the contents itself, and the quotes keep a temporary
    // path with spaces in one piece.
    const std::string command = "wc -l < '" + f.config.NamesPath + "' > /dev/null";
    for (auto _ : state) {
        // The time includes starting a shell and wc. Compare the wall time, since the CPU column
        // doesn't include child processes.
        if (std::system(command.c_str()) != 0) state.SkipWithError("wc failed");
    }
}
BENCHMARK(BM_WcReference)->Unit(benchmark::kMillisecond);

void BM_SaveEmployeeFile(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        // This overwrites the file that the load benchmark reads, but with the same table it was
        // first made from.
        if (!SaveEmployeeFile(f.config, f.table, f.ui)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveEmployeeFile)->Unit(benchmark::kMillisecond);

void BM_TypedEntryLookups(benchmark::State& state) {
    Fixture& f = Data();
    // The fixture pushed its rows straight into the table, so the index is built here, ahead of
    // the timed loop.
    f.table.RebuildIndex();
    for (auto _ : state) {
        long found = 0;
        for (const auto& e : f.entries) found += FindTypedEntry(f.table, f.config, e, e) >= 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["lookups"] = static_cast<double>(f.entries.size());
}
BENCHMARK(BM_TypedEntryLookups)->Unit(benchmark::kMillisecond);

void BM_TypedEntryScanReference(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        long found = 0;
        for (const auto& e : f.entries) {
            for (const auto& r : f.table.rows) {
                // A hit at row r costs r + 1 rows and a miss all of them. Three quarters of the
                // entries match, so found reaches 7500 per pass.
                if (EqualsIgnoreCase(r.Badge, e) || EqualsIgnoreCase(r.IdNumber(), e) ||
                    EqualsIgnoreCase(r.FullName, e)) {
                    ++found;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["lookups"] = static_cast<double>(f.entries.size());
}
BENCHMARK(BM_TypedEntryScanReference)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

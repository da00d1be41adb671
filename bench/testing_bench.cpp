// From the 71st character of a tester reading to its line in Log.txt: framing, parsing, judging, formatting and
// the appending write, against writing the same line with a bare write(2) on an O_APPEND file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/console_user_interface.h"
#include "base/user_interface.h"
#include "station/employee_record.h"
#include "station/station_config.h"
#include "testing/log_record_writer.h"
#include "testing/reading_evaluation.h"
#include "testing/tester_input.h"

namespace {

using namespace tribolog;

// Times one passing reading on its way through input, evaluation, formatting and the log writer,
// and beside it a plain open, write and close of a ready-made line. The reading is exactly 71
// characters, which the split at 70 relies on: the first 70 are fed with the timer paused, and the
// last one completes the frame under the clock.
const std::string kReading = "W=01.25M=OK, L=03.40M=OK, R=02.10M=OK, 00.75M<W<10.00M, 00.75M<F<35.00M";

// mkdtemp overwrites the X characters in place, so the pattern has to be a writable array. Each
// call gets its own folder, which keeps the two benchmarks' logs apart.
std::string LogPath() {
    char pattern[] = "/tmp/testing_bench.XXXXXX";
    char* dir = ::mkdtemp(pattern);
    return std::string(dir ? dir : "/tmp") + "/LOG.TXT";
}

// The limits match those in the reading, and 1.25, 3.40 and 2.10 fall inside them.
EmployeeRecord Employee() {
    EmployeeRecord e;
    e.LastName = "Doe";
    e.FirstName = "Jane";
    e.FullName = "Doe, Jane";
    e.Id = "ESD-1234";
    e.WristMin = 0.75f;
    e.WristMax = 10;
    e.FootMin = 0.75f;
    e.FootMax = 35;
    e.FootRequired = -1;
    return e;
}

void BM_LastCharacterToLogLine(benchmark::State& state) {
    std::string path = LogPath();
    EmployeeRecord employee = Employee();
    StationConfig config;
    ConsoleUserInterface ui;
    TestLogWriter writer;
    TesterInput input;
    const DateTime when{{2004, 1, 15}, {7, 58, 12}};
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts from an emptied input, so nothing of the previous frame counts
        // towards this one.
        input.ReadingWanted = true;
        input.Reset();
        input.Receive(std::string_view(kReading).substr(0, 70));
        state.ResumeTiming();
        FrameStep step = input.Receive(std::string_view(kReading).substr(70));
        TestResult result = EvaluateTesterReading(step.text, employee, config);
        writer.Append(path, FormatTestRecord(employee, when, result), ui);
    }
    ::unlink(path.c_str());
}
BENCHMARK(BM_LastCharacterToLogLine);

void BM_ReferenceWriteOfTheSameLine(benchmark::State& state) {
    std::string path = LogPath();
    const std::string line =
        "Doe, Jane           , ESD-1234           , 01-15-2004, 07:58:12, Wok, Lok, Rok, 01.25, 03.40, 02.10\r\n";
    // The file is opened and closed in every iteration, so the reference time covers all three
    // system calls.
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, line.data(), line.size()));
        ::close(fd);
    }
    ::unlink(path.c_str());
}
BENCHMARK(BM_ReferenceWriteOfTheSameLine);

}  // namespace

BENCHMARK_MAIN();

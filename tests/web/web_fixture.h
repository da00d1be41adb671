#pragma once
// A station folder for the web tests: Names.txt written from rows added in the test, a test log to append to,
// settings read from the folder as tribolog-web reads them, and a fixed clock.

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/date_formats.h"
#include "station/employee_record.h"
#include "station/station_context.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_station.h"

namespace tribolog::test {

struct WebStation : TestStation {
    explicit WebStation(DateTime now = {{2004, 3, 15}, {14, 5, 9}});

    // A row of Names.txt; `wrist`/`foot` are the required flags (-1 true, 0 false). SaveNames writes the file.
    EmployeeRecord& Add(const std::string& last, const std::string& first, const std::string& id, int wrist = -1,
                        int foot = -1);
    void SaveNames();
    // Appends one test record as the station writes it; `results` are the six result fields.
    void Log(const std::string& fullName, const std::string& id, const std::string& date, const std::string& time,
             const std::string& results);
    static std::string LogLine(const std::string& fullName, const std::string& id, const std::string& date,
                               const std::string& time, const std::string& results);
    std::string LogPath() const { return dir.File("LOG.TXT"); }

    TempDir dir;
    std::vector<EmployeeRecord> rows;
};

// The states of the Today rows of a page or of /api/today's "employees", top to bottom.
std::vector<std::string> RowStatesOfPage(const std::string& html);
template <class Json>
std::vector<std::string> RowStatesOfApi(const Json& today) {
    std::vector<std::string> states;
    for (const auto& e : today["employees"]) states.push_back(e["state"]);
    return states;
}

// tribolog-web started with `args` and `input` on its standard input; its standard output is read line by line.
// Ended with SIGKILL when the test has not waited for it.
struct StartedWeb {
    StartedWeb(const std::vector<std::string>& args, const std::string& input, const TempDir& dir);
    ~StartedWeb();
    StartedWeb(const StartedWeb&) = delete;
    StartedWeb& operator=(const StartedWeb&) = delete;
    std::string Line();
    // Sends `signal` (0: none) and returns the exit status, -1 when it did not exit normally.
    int Wait(int signal);
    // The port of its "Serving http://127.0.0.1:PORT/" line, -1 when it printed another.
    int ServingPort();
    // Its resident memory in KiB (VmRSS), -1 when it cannot be read.
    long ResidentKib() const;

    pid_t pid = -1;
    std::FILE* stdout_ = nullptr;
};

}  // namespace tribolog::test

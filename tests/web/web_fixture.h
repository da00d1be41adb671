#pragma once
// A station folder for the web tests: Names.txt written from rows added in the test, a test log to append to,
// settings read from the folder as tribolog-web reads them, and a fixed clock.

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

}  // namespace tribolog::test

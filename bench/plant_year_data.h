#pragma once
// The plant the benchmarks run on: 5,000 employees, each testing twice on every weekday of 2004 (about 2.6 million
// log lines, 264 MB), the first pass from 6:00 and the second from 13:00, results cycling through a pass, a high
// heel, a high wrist and two low straps.

#include <cstdio>
#include <string>

#include "base/calendar.h"
#include "base/file_util.h"
#include "employees/employee_file.h"

namespace tribolog::bench {

constexpr int kEmployees = 5000;
constexpr int kYear = 2004;

inline std::string Padded(std::string text, size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

inline std::string ZeroPadded(int n, int width) {
    std::string s = std::to_string(n);
    return std::string(s.size() < static_cast<size_t>(width) ? width - s.size() : 0, '0') + s;
}

// One test of `employee` on day `d`, `minutes` after midnight; `result` picks one of four outcomes.
inline std::string PlantLogLine(int employee, const Date& d, int minutes, int result) {
    static const char* const kResults[] = {"Wok, Lok, Rok, 01.25, 12.50, 10.00", "Wok, Lok, Rhi, 01.25, 12.50, 100.00",
                                           "Whi, Lok, Rok, 100.00, 12.50, 10.00", "Wlo, Llo, Rok, 00.40, 00.30, 10.00"};
    const std::string time =
        ZeroPadded(minutes / 60, 2) + ":" + ZeroPadded(minutes % 60, 2) + ":" + ZeroPadded(employee % 60, 2);
    return Padded("Worker" + ZeroPadded(employee, 4) + ", Pat", 20) + ", " +
           Padded(std::to_string(employee % 20) + "-" + ZeroPadded(employee, 5), 19) + ", " + FormatMmDdYyyy(d, "-") +
           ", " + time + ", " + kResults[result % 4] + "\r\n";
}

// The employee file of the plant; every third employee wears no heel straps.
inline std::string PlantEmployeeFile() {
    std::string names = NamesFileHeader();
    for (int e = 0; e < kEmployees; ++e) {
        EmployeeRecord r;
        r.LastName = "Worker" + ZeroPadded(e, 4);
        r.FirstName = "Pat";
        r.Id = std::to_string(e % 20) + "-" + ZeroPadded(e, 5);
        r.Badge = ZeroPadded(e, 5);
        r.FullName = r.LastName + ", " + r.FirstName;
        r.FootRequired = e % 3 == 0 ? 0 : -1;
        r.StatusStart = r.StatusStop = r.CertExpiration = Date{kYear, 1, 1};
        names += FormatEmployeeLine(r) + "\r\n";
    }
    return names;
}

// Writes the year's log to `path` in time order; the number of lines written.
inline long WritePlantYearLog(const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return 0;
    std::string block;
    long lines = 0;
    for (Date d{kYear, 1, 1}; d.year == kYear; d = d.AddDays(1)) {
        if (d.Weekday() == 1 || d.Weekday() == 7) continue;
        for (int pass = 0; pass < 2; ++pass) {
            for (int e = 0; e < kEmployees; ++e) {
                block += PlantLogLine(e, d, (pass == 0 ? 6 * 60 : 13 * 60) + e * 300 / kEmployees, e + d.day + pass);
                ++lines;
            }
            std::fwrite(block.data(), 1, block.size(), out);
            block.clear();
        }
    }
    std::fclose(out);
    return lines;
}

}  // namespace tribolog::bench

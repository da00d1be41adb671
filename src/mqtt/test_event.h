#pragma once
// A logged test as the MES receives it on TOPIC/tests (UTF-8 JSON):
//   {"plant": "North", "station": "LINE-1", "employee": "Doe, Jane", "id": "ESD-1",
//    "time": "2027-01-04T07:00:00+01:00", "wrist": "Wok", "left_heel": "Lok", "right_heel": "Rok",
//    "wrist_megohms": 1.25, "left_heel_megohms": 12.5, "right_heel_megohms": 10.0, "passed": true,
//    "line": "Doe, Jane, ESD-1, 01-04-2027, 07:00:00, Wok, Lok, Rok, 01.25, 12.50, 10.00"}
// The time is the log's local time with this computer's offset from UTC at that moment; a reading the log does
// not hold (a communications failure, "*") is null; "passed" is true when no strap read low or high and the wrist
// strap or both heel straps were good (what the station told the employee). "line" is the log line itself, the
// test's identity.

#include <optional>
#include <string>
#include <string_view>

namespace tribolog {

// The event of a log line (without its line end); nullopt for a line that is no test record.
std::optional<std::string> TestEventJson(std::string_view line, const std::string& plant, const std::string& station,
                                         int currentYear);

}  // namespace tribolog

#pragma once
// The JSON answers of /api/: the same data as the pages, for plant systems to pull. UTF-8; dates ISO 8601.

#include <cstdint>
#include <string>
#include <vector>

#include "web/employee_view.h"
#include "web/station_overview.h"
#include "web/today_states.h"

namespace tribolog::web {

class StationMonitor;

// "2004-03-15", "07:58:12".
std::string IsoDate(const Date& date);
std::string IsoTime(int32_t seconds);

std::string TodayJson(const StationMonitor& monitor, const std::vector<TodayEntry>& entries,
                      const std::string& workGroup, const std::string& nameFilter);
// {"version": n, "unchanged": true}: the answer to a client that already shows version n.
std::string UnchangedJson(uint64_t version);
std::string EmployeeJson(const EmployeeView& view);
std::string StationsJson(const std::vector<StationStatus>& stations, bool listFound);
// {"error": text}
std::string ErrorJson(const std::string& text);

// How a strap's code reads: "ok", "low", "high", "not used".
const char* StrapResult(char code);

}  // namespace tribolog::web

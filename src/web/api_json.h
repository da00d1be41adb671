#pragma once
// The JSON answers of /api/: the same data as the pages, for plant systems to pull. UTF-8; dates ISO 8601
// ("2004-03-15"), times ISO 8601 with their offset from UTC ("2004-03-15T07:58:12-05:00", web/iso_time.h); field
// names in camel case. README.md, "JSON API", lists every route and field.

#include <cstdint>
#include <string>
#include <vector>

#include "web/company_view.h"
#include "web/employee_view.h"
#include "web/station_overview.h"
#include "web/today_list.h"
#include "web/today_states.h"

namespace tribolog::web {

std::string TodayJson(const TodayList& list, const TodayFilters& filters);
// [{"plant", "date", "required", "passed", "failed", "notTested", "onLeave", "certificateExpired"}, ...]
std::string PlantsJson(const std::string& date, const std::vector<PlantCounts>& plants);
// {"stations": [{"plant", "station", "lastTest", "lastReceived", "sentLastHour", "tester"}, ...]}: "tester" as the
// folder's answer gives it, null for a station without one in `testers`.
std::string CompanyStationsJson(const std::vector<StoredStation>& stations,
                                const std::vector<StoredStationTester>& testers);
// {"version": n, "unchanged": true}: the answer to a client that already shows version n.
std::string UnchangedJson(uint64_t version);
std::string EmployeeJson(const EmployeeView& view);
std::string StationsJson(const std::vector<StationStatus>& stations, bool listFound);
// {"error": text}
std::string ErrorJson(const std::string& text);

// How a strap's code reads: "ok", "low", "high", "not used".
const char* StrapResult(char code);

}  // namespace tribolog::web

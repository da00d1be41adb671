#pragma once
// What the employee page and its API show of one person: the row of the employee file, his tests of a period in
// log order, and the straps whose last readings climb towards his limit.

#include <optional>
#include <string>
#include <vector>

#include "base/calendar.h"
#include "base/result.h"
#include "database/company_store.h"
#include "station/employee_record.h"
#include "web/compact_log_record.h"
#include "web/trend.h"

namespace tribolog::web {

class StationMonitor;

// A period asked for: `from` and `to` month/day/year, both included; by default the 90 days up to today.
struct Period {
    Date from, to;
};
inline constexpr int kDefaultPeriodDays = 90;
// Fails when a text is no date or the period ends before it starts.
Result<Period> ReadPeriod(const std::string& fromText, const std::string& toText, const Date& today);

// A test of the period with the plant and station that sent it (read from the database; empty from a folder).
struct PeriodTest {
    LoggedTest test;
    std::string plant, station;
};

struct EmployeeView {
    EmployeeRecord employee;
    Period period;
    std::vector<PeriodTest> tests;    // of the period
    std::vector<TrendNotice> trends;  // over his latest readings, whatever the period
    // Read from the database: the plant whose record is shown, every plant listing him, and his record's changes,
    // newest first.
    bool company = false;
    std::string plant;
    std::vector<std::string> plants;
    std::vector<StoredChange> changes;
};

// The first row whose FullName is `fullName` (letter case ignored, as tests are matched); nullopt when none.
std::optional<EmployeeView> MakeEmployeeView(const StationMonitor& monitor, const std::string& fullName,
                                             const Period& period);

}  // namespace tribolog::web

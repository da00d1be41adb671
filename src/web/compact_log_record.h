#pragma once
// One test of the log in the compact form the web server keeps a year of them in: date, time, the codes the
// reports read from its status fields, and the three resistances.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/date_text_cache.h"
#include "reports/day_status.h"
#include "station/log_record.h"
#include "station/log_record_fields.h"

namespace tribolog::web {

struct LoggedTest {
    int32_t date = 0;                    // Date::Serial()
    int32_t seconds = -1;                // time of day, -1 when the time field is unreadable
    uint32_t sequence = 0;               // position among the records read, counting from 0
    float megohms[3] = {NAN, NAN, NAN};  // wrist, left heel, right heel; NaN where the log has no number
    // The code each status field sets as the reports read it ('g', 'L', 'H'), '\0' where it changes nothing (a
    // strap not used, a communications failure).
    DayStatus codes{'\0', '\0', '\0'};
    bool comFail = false;
};

// The record of a log line whose fields are already split; nullopt when its date field is no date (the reports
// never count such a record).
std::optional<LoggedTest> ReadLoggedTest(const TestRecordFields& fields, std::string_view resistances,
                                         DateTextCache& dates);
// A typed test as ReadLoggedTest reads the line it writes.
LoggedTest LoggedTestOf(const TestRecord& record);
// The code a strap's status sets in a day's status ('g', 'L', 'H'); '\0' for a strap not used.
char DayCodeOf(StrapStatus status);
// Applies a record's codes to a day's status as ApplyStatusFields would apply its fields.
void ApplyLoggedCodes(DayStatus& status, const LoggedTest& test);
// Whether this one test, judged alone, leaves the employee in order by the exception report's rules.
bool TestInOrder(const LoggedTest& test, const EmployeeRecord& employee);

}  // namespace tribolog::web

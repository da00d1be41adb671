/*
 * Turns the split text fields of a log line into a compact test and replays that test on a day's
 * status. ReadLoggedTest stores the codes that ApplyStatusFields sets on blank ones, so
 * ApplyLoggedCodes can apply them later without the text; TestInOrder does that on a fresh status.
 */
#include "web/compact_log_record.h"

#include "base/text_util.h"
#include "reports/exception_rules.h"

namespace tribolog::web {

namespace {
// "hh:mm:ss" to seconds of the day; -1 when it is not a time.
int32_t SecondsOf(std::string_view time) {
    int parts[3] = {0, 0, 0};
    size_t part = 0, digits = 0;
    for (char c : time) {
        if (c >= '0' && c <= '9') {
            parts[part] = parts[part] * 10 + (c - '0');
            // At most two digits a part, so no part can pass 99; 123:00 is refused.
            if (++digits > 2) return -1;
        } else if (c == ':' && digits > 0 && part < 2) {
            ++part;
            digits = 0;
        } else {
            return -1;
        }
    }
    // Seconds may be absent: 7:05 gives 7 * 3600 + 5 * 60 = 25500.
    if (part < 1 || digits == 0 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return -1;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

float MegohmsOf(std::string_view field) {
    field = TrimView(field);
    return IsNumberText(field) ? ClampToFloat(LeadingNumber(field)) : NAN;
}
}  // namespace

std::optional<LoggedTest> ReadLoggedTest(const TestRecordFields& f, std::string_view resistances,
                                         DateTextCache& dates) {
    const auto date = dates.Parse(f.Date);
    if (!date) return std::nullopt;
    LoggedTest t;
    t.date = static_cast<int32_t>(date->Serial());
    t.seconds = SecondsOf(f.Time);
    t.comFail = f.Wrist == "ComFail";
    ApplyStatusFields(t.codes, f.Wrist, f.Left, f.Right);
    if (!t.comFail) {
        for (float& m : t.megohms) {
            auto comma = resistances.find(',');
            m = MegohmsOf(resistances.substr(0, comma));
            // Readings that are absent stay NaN, and a fourth is ignored.
            if (comma == std::string_view::npos) break;
            resistances.remove_prefix(comma + 1);
        }
    }
    return t;
}

void ApplyLoggedCodes(DayStatus& status, const LoggedTest& test) {
    // A '\0' code leaves the day's earlier code standing.
    if (test.codes.W) status.W = test.codes.W;
    if (test.codes.L) status.L = test.codes.L;
    if (test.codes.R) status.R = test.codes.R;
}

bool TestInOrder(const LoggedTest& test, const EmployeeRecord& employee) {
    DayStatus s = InitialExceptionStatus(employee);
    ApplyLoggedCodes(s, test);
    ApplyNotRequiredCorrection(s, employee);
    return !IsTextException(s, employee);
}

}  // namespace tribolog::web

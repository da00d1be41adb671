/*
 * Turns one test into the compact LoggedTest, either from the split fields of a log line or from a
 * typed record, and judges it by the exception report's rules. Both ways fill the strap codes that
 * ApplyLoggedCodes later lays over a DayStatus, where '\0' leaves the earlier code standing.
 * TestInOrder runs that chain for a single test.
 */
#include "web/compact_log_record.h"

#include "base/calendar.h"
#include "base/text_util.h"
#include "reports/exception_rules.h"

namespace tribolog::web {

namespace {
// "hh:mm:ss" to seconds of the day; -1 when it is not a time.
int32_t SecondsOf(std::string_view time) {
    const auto t = ParseTimeText(time);
    return t ? t->Seconds() : -1;
}

float MegohmsOf(std::string_view field) {
    const auto megohms = ReadingOfField(field);
    return megohms ? ClampToFloat(*megohms) : NAN;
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
    // After a communications failure the three resistances stay NaN. Otherwise the text is cut at
    // its commas, so "1.2,0.9" fills wrist and left heel and the right heel stays NaN; text after
    // a third comma is not read.
    if (!t.comFail) {
        for (float& m : t.megohms) {
            auto comma = resistances.find(',');
            m = MegohmsOf(resistances.substr(0, comma));
            if (comma == std::string_view::npos) break;
            resistances.remove_prefix(comma + 1);
        }
    }
    return t;
}

char DayCodeOf(StrapStatus status) {
    switch (status) {
        case StrapStatus::Good:
            return 'g';
        case StrapStatus::Low:
            return 'L';
        case StrapStatus::High:
            return 'H';
        case StrapStatus::NotUsed:
            break;
    }
    return '\0';
}

LoggedTest LoggedTestOf(const TestRecord& record) {
    LoggedTest t;
    t.date = static_cast<int32_t>(record.date.Serial());
    t.seconds = record.time.Seconds();
    t.comFail = record.comFail;
    if (t.comFail) return t;
    char* codes[3] = {&t.codes.W, &t.codes.L, &t.codes.R};
    for (size_t strap = 0; strap < 3; ++strap) {
        const StrapOutcome& outcome = record.straps[strap];
        *codes[strap] = DayCodeOf(outcome.status);
        if (outcome.megohms) t.megohms[strap] = ClampToFloat(*outcome.megohms);
    }
    return t;
}

void ApplyLoggedCodes(DayStatus& status, const LoggedTest& test) {
    if (test.codes.W) status.W = test.codes.W;
    if (test.codes.L) status.L = test.codes.L;
    if (test.codes.R) status.R = test.codes.R;
}

bool TestInOrder(const LoggedTest& test, const EmployeeRecord& employee) {
    // The order matters: the codes go over the employee's starting status, and the not-required
    // correction comes last, or a code could overwrite what it set.
    DayStatus s = InitialExceptionStatus(employee);
    ApplyLoggedCodes(s, test);
    ApplyNotRequiredCorrection(s, employee);
    return !IsTextException(s, employee);
}

}  // namespace tribolog::web

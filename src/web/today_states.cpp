/*
 * Keeps each employee's exception codes for one day and derives from them the state his row shows.
 * TodayTally is filled either by Rebuild from a whole history or by Start and then one record at a
 * time; Add continues it as the log grows. TodayEntries reads the tally without changing it, and
 * OrderTroubleFirst and CountStates work on the entries it returns. The tally keeps a pointer to
 * the employee table, so a table whose rows change needs a new Start or Rebuild.
 */
#include "web/today_states.h"

#include <algorithm>

#include "base/text_util.h"
#include "reports/exception_rules.h"

namespace tribolog::web {

// These texts serve as address values, CSS classes and data attributes, so changing one changes
// links and styles too. TodayStateNamed compares against this function, which keeps both
// directions in agreement.
const char* TodayStateName(TodayState state) {
    switch (state) {
        case TodayState::Passed:
            return "passed";
        case TodayState::Failed:
            return "failed";
        case TodayState::NotTested:
            return "not-tested";
        case TodayState::OnLeave:
            return "on-leave";
        case TodayState::CertificateExpired:
            return "certificate-expired";
    }
    return "";
}

const char* TodayStateLabel(TodayState state) {
    switch (state) {
        case TodayState::Passed:
            return "passed";
        case TodayState::Failed:
            return "failed, not yet passed";
        case TodayState::NotTested:
            return "not tested";
        case TodayState::OnLeave:
            return "on leave";
        case TodayState::CertificateExpired:
            return "certificate expired";
    }
    return "";
}

// The comparison is exact, letter case included. The empty text matches no state, which is how an
// empty filter comes to mean everybody.
std::optional<TodayState> TodayStateNamed(std::string_view name) {
    // A state missing from this list could be written into an address but not read back.
    for (TodayState s : {TodayState::Passed, TodayState::Failed, TodayState::NotTested, TodayState::OnLeave,
                         TodayState::CertificateExpired}) {
        if (name == TodayStateName(s)) return s;
    }
    return std::nullopt;
}

void TodayTally::Start(const EmployeeTable& table, const Date& day) {
    table_ = &table;
    day_ = day;
    daySerial_ = static_cast<int32_t>(day.Serial());
    stopped_ = false;
    rows_.assign(table.rows.size(), RowDay{});
    // The starting codes depend on the employee's own record, so every row gets its status before
    // any test is applied.
    for (size_t row = 0; row < rows_.size(); ++row) rows_[row].status = InitialExceptionStatus(table.rows[row]);
    personRow_.clear();
}

void TodayTally::Rebuild(const EmployeeTable& table, const TestHistory& history, const Date& day) {
    Start(table, day);
    // Records from `stop` on do not count. With ten records and a stop of 6, the later ones are
    // skipped and the tally is closed to Add; with a stop of 10 it stays open.
    const uint32_t stop = history.StopSequence(daySerial_);
    stopped_ = stop < history.RecordCount();
    for (int person = 0; person < history.PersonCount(); ++person) {
        const int row = table.index.FindFullName(table.rows, history.PersonKey(person));
        // Stored even when it is -1, because the position in personRow_ is the person's number.
        personRow_.push_back(row);
        if (row < 0) continue;
        for (const LoggedTest& t : history.Tests(person)) {
            if (t.sequence < stop && t.date == daySerial_) Apply(row, t);
        }
    }
}

// Call this after the record is in `history`, since the person's key is looked up there. Once a
// later-dated record has closed the tally, even further records of the day are ignored until the
// next Start.
void TodayTally::Add(const TestHistory& history, int person, const LoggedTest& test) {
    if (stopped_ || !table_) return;
    if (test.date > daySerial_) {
        stopped_ = true;
        return;
    }
    // Fills in everybody up to this person, not just him, so that positions and person numbers
    // stay equal. The name lookup then happens once per person and not once per test.
    while (personRow_.size() <= static_cast<size_t>(person)) {
        const int p = static_cast<int>(personRow_.size());
        personRow_.push_back(table_->index.FindFullName(table_->rows, history.PersonKey(p)));
    }
    if (test.date == daySerial_) Apply(personRow_[static_cast<size_t>(person)], test);
}

void TodayTally::Apply(int row, const LoggedTest& test) {
    if (row < 0) return;
    RowDay& d = rows_[static_cast<size_t>(row)];
    ApplyLoggedCodes(d.status, test);
    d.tested = true;
    // Overwritten, not compared: the last record given wins, so each row's records must come in
    // time order.
    d.lastSeconds = test.seconds;
}

std::vector<TodayEntry> TodayEntries(const EmployeeTable& table, const TodayTally& tally, const std::string& workGroup,
                                     const std::string& ignoredGroup, const std::string& nameFilter) {
    std::vector<TodayEntry> entries;
    const std::string needle = ToUpper(nameFilter);
    const Date& day = tally.Day();
    for (int row = 0; row < table.EmployeeCount(); ++row) {
        const EmployeeRecord& e = table.rows[static_cast<size_t>(row)];
        if (!InTextExceptionReport(e.Id, workGroup, ignoredGroup)) continue;
        if (!needle.empty() && ToUpper(e.FullName).find(needle) == std::string::npos) continue;
        const TodayTally::RowDay& d = tally.Row(row);
        // A copy, because the correction is for display only; the tally's own codes must stay as
        // they are for the next record.
        DayStatus status = d.status;
        ApplyNotRequiredCorrection(status, e);
        TodayEntry entry;
        entry.row = row;
        entry.codes = ShownExceptionCodes(status, e, day);
        entry.leaveLetter = ReportAttendanceLetter(e, day);
        entry.lastSeconds = d.lastSeconds;
        // A certificate that expires today is still valid today.
        entry.certificateExpired = e.CertExpiration < day;
        // The order decides: a pass beats everything, then leave, then the certificate. Somebody
        // who failed and whose certificate has expired shows as CertificateExpired, not Failed.
        // The flag above is kept separately, so a passed row can still mark its expired date.
        if (!IsTextException(status, e)) {
            entry.state = TodayState::Passed;
        } else if (entry.leaveLetter != 'A') {
            entry.state = TodayState::OnLeave;
        } else if (entry.certificateExpired) {
            entry.state = TodayState::CertificateExpired;
        } else {
            entry.state = d.tested ? TodayState::Failed : TodayState::NotTested;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

namespace {
int TroubleRank(TodayState state) {
    switch (state) {
        case TodayState::Failed:
            return 0;
        case TodayState::NotTested:
            return 1;
        case TodayState::CertificateExpired:
            return 2;
        case TodayState::Passed:
            return 3;
        case TodayState::OnLeave:
            return 4;
    }
    return 5;
}
}  // namespace

// The sort must be stable, as only the states are compared and the table order within a state
// would otherwise be lost.
void OrderTroubleFirst(std::vector<TodayEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const TodayEntry& a, const TodayEntry& b) {
        return TroubleRank(a.state) < TroubleRank(b.state);
    });
}

// Every entry has exactly one state, so the five state counts add up to `required`.
TodayCounts CountStates(const std::vector<TodayEntry>& entries) {
    TodayCounts c;
    c.required = static_cast<int>(entries.size());
    for (const TodayEntry& e : entries) {
        switch (e.state) {
            case TodayState::Passed:
                ++c.passed;
                break;
            case TodayState::Failed:
                ++c.failed;
                break;
            case TodayState::NotTested:
                ++c.notTested;
                break;
            case TodayState::OnLeave:
                ++c.onLeave;
                break;
            case TodayState::CertificateExpired:
                ++c.certificateExpired;
                break;
        }
    }
    return c;
}

}  // namespace tribolog::web

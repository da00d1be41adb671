#pragma once
// Who has to test today and how far he got: the exception report's day, kept up to date record by record as the
// log grows, and the state each employee's row shows on the Today page.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/calendar.h"
#include "reports/day_status.h"
#include "station/employee_table.h"
#include "web/history_by_person.h"

namespace tribolog::web {

enum class TodayState { Passed, Failed, NotTested, OnLeave, CertificateExpired };

// "passed", "failed", "not-tested", "on-leave", "certificate-expired".
const char* TodayStateName(TodayState state);
// "passed", "failed, not yet passed", "not tested", "on leave", "certificate expired".
const char* TodayStateLabel(TodayState state);
// The state TodayStateName names; nullopt for any other text.
std::optional<TodayState> TodayStateNamed(std::string_view name);

// The exception report's codes of one day for every row of the employee table.
class TodayTally {
public:
    // Starts the day over from the records already in `history`.
    void Rebuild(const EmployeeTable& table, const TestHistory& history, const Date& day);
    // Starts the day over with no record read yet; records are then given row by row with ApplyToRow.
    void Start(const EmployeeTable& table, const Date& day);
    // A record of the day for `row`, in time order (the tests of a day read from the database).
    void ApplyToRow(int row, const LoggedTest& test) { Apply(row, test); }
    // A record just read from the log and added to `history` under `person`.
    void Add(const TestHistory& history, int person, const LoggedTest& test);
    const Date& Day() const { return day_; }

    struct RowDay {
        DayStatus status;
        bool tested = false;       // a record of the day names him (a communications failure counts)
        int32_t lastSeconds = -1;  // time of his last record of the day
    };
    const RowDay& Row(int row) const { return rows_[static_cast<size_t>(row)]; }

private:
    void Apply(int row, const LoggedTest& test);
    Date day_;
    int32_t daySerial_ = 0;
    bool stopped_ = false;  // a later-dated record was read: the report stops there, so does the tally
    std::vector<RowDay> rows_;
    std::vector<int> personRow_;  // the employee row of each person of the history, -1 for nobody
    const EmployeeTable* table_ = nullptr;
};

struct TodayEntry {
    int row = 0;
    TodayState state = TodayState::NotTested;
    std::string codes;  // as the exception report shows them ("gxx", "VVV")
    char leaveLetter = 'A';
    int32_t lastSeconds = -1;
    bool certificateExpired = false;
    std::string plant, station;  // read from the database: his plant and the station of his last test today
};

struct TodayCounts {
    int required = 0, passed = 0, failed = 0, notTested = 0, onLeave = 0, certificateExpired = 0;
};

// The rows the exception report covers for `workGroup` (empty: all but the ignored group) whose full name
// contains `nameFilter` (letter case ignored), in table order, each with its state.
std::vector<TodayEntry> TodayEntries(const EmployeeTable& table, const TodayTally& tally, const std::string& workGroup,
                                     const std::string& ignoredGroup, const std::string& nameFilter);
TodayCounts CountStates(const std::vector<TodayEntry>& entries);
// Trouble first, table order within each state: failed and not yet passed, not tested, certificate expired (still
// to be dealt with today), then passed, then on leave.
void OrderTroubleFirst(std::vector<TodayEntry>& entries);

}  // namespace tribolog::web

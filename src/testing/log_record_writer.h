#pragma once
// One line of the test log Log.txt per judged or invalid reading (station/log_record.h), and the writer that
// appends it.
// A line that cannot be appended after the retries is kept and written before the next one; none is dropped.

#include <deque>
#include <string>

#include "base/calendar.h"
#include "station/employee_record.h"
#include "station/log_record.h"

namespace tribolog {

class RecordQueue;
class UserInterface;
struct TestResult;

inline constexpr const char* kLogOpenErrorText = " Error opening Log file.  It may be in use. Please try again.";
inline constexpr const char* kLogDiskFullText = " Error writing Log file.  The disk is full.";

// The record of `result` for `employee` at `when`: a strap not used that read above the range has no reading.
TestRecord RecordOfTest(const EmployeeRecord& employee, const DateTime& when, const TestResult& result);
// Its line (TestRecordLine) without its CR LF.
std::string FormatTestRecord(const EmployeeRecord& employee, const DateTime& when, const TestResult& result);

class TestLogWriter {
public:
    // Appends `line` (CR LF added) to the log at `logPath`, after any lines still waiting from earlier failures,
    // with the open retries. When a line still cannot be written it stays queued, the employee is told (that the
    // disk is full, or that the log may be in use), and the result is false.
    bool Append(const std::string& logPath, const std::string& line, UserInterface& ui);
    // One quiet attempt to write the waiting lines (the window's retry timer); true when none is left.
    bool RetryPending(const std::string& logPath);
    size_t PendingCount() const { return pending_.size(); }
    // Every line written to the log is then added to `queue` (the database's), when one is given.
    void SetQueue(RecordQueue* queue) { queue_ = queue; }
    // And to `queue` as well (the MQTT outbox), when one is given.
    void SetEventQueue(RecordQueue* queue) { eventQueue_ = queue; }
    // Lines written to the log that the queue could not take; the database's sender finds them in the log.
    size_t UnqueuedCount() const { return unqueued_; }

private:
    bool WritePending(const std::string& logPath, UserInterface* ui, int attempts);

    std::deque<std::string> pending_;
    int lastError_ = 0;  // errno of the last failed append
    RecordQueue* queue_ = nullptr;
    RecordQueue* eventQueue_ = nullptr;
    size_t unqueued_ = 0;
};

// Formats the record of `result` for `employee` with the clock's time at writing and appends it.
bool AppendTestRecord(TestLogWriter& writer, const std::string& logPath, const EmployeeRecord& employee,
                      const DateTime& now, const TestResult& result, UserInterface& ui);

}  // namespace tribolog

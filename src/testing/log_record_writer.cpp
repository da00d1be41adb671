/*
 * Turns a reading's result into a log line and appends it through a first-in, first-out queue. New
 * lines join at the back and writing takes from the front, so the log keeps the order of the
 * readings even after failures. A line leaves the queue only once it is in the log and has been
 * offered to the other two queues.
 */
#include "testing/log_record_writer.h"

#include <cerrno>

#include "base/calendar.h"
#include "base/file_util.h"
#include "base/text_util.h"
#include "base/user_interface.h"
#include "station/log_lock.h"
#include "station/record_queue.h"
#include "testing/reading_evaluation.h"

namespace tribolog {
namespace {

constexpr int kOpenAttempts = 11;
constexpr int kEventRoundsBetweenAttempts = 100;

}  // namespace

TestRecord RecordOfTest(const EmployeeRecord& employee, const DateTime& when, const TestResult& result) {
    TestRecord record;
    record.name = employee.FullName;
    record.id = employee.Id;
    record.date = when.date;
    record.time = when.time;
    record.comFail = result.ComFail;
    // Returns before any strap value is read, so the straps keep the defaults of TestRecord.
    if (result.ComFail) return record;
    // Both arrays are indexed by position in kStraps, so their order, wrist, left, right, must
    // match it.
    const std::string* stats[] = {&result.WristStat, &result.LeftStat, &result.RightStat};
    const float megohms[] = {result.WristMegs, result.LeftMegs, result.RightMegs};
    for (size_t s = 0; s < kStraps.size(); ++s) {
        StrapOutcome& strap = record.straps[s];
        // An unrecognised code counts as NotUsed, so the range rule below applies to it too: 100.0
        // is left out, 45.2 is still logged.
        strap.status = StatusOfCode(kStraps[s], TrimView(*stats[s])).value_or(StrapStatus::NotUsed);
        // A strap that was not used and read above the range has no reading to log.
        if (strap.status != StrapStatus::NotUsed || !(megohms[s] > 99.98f)) strap.megohms = megohms[s];
    }
    return record;
}

std::string FormatTestRecord(const EmployeeRecord& employee, const DateTime& when, const TestResult& result) {
    return TestRecordLine(RecordOfTest(employee, when, result));
}

bool TestLogWriter::WritePending(const std::string& logPath, UserInterface* ui, int attempts) {
    while (!pending_.empty()) {
        const std::string& line = pending_.front();
        bool written = RetryWithEvents(ui, attempts, kEventRoundsBetweenAttempts, [&] {
            if (AppendToLog(logPath, line)) return true;
            // Saved at once, because later calls may overwrite errno; Append picks its message
            // from it.
            lastError_ = errno;
            return false;
        });
        // Stops at the first failure so that no later line overtakes this one. With three waiting
        // and the second failing, the first is logged and two remain.
        if (!written) return false;
        // The log is the record: a line a queue could not take (a full disk) is found by its sender in the log,
        // after its cursor.
        if (queue_ && !queue_->Add(line)) ++unqueued_;
        if (eventQueue_) eventQueue_->Add(line);
        pending_.pop_front();
    }
    return true;
}

bool TestLogWriter::Append(const std::string& logPath, const std::string& line, UserInterface& ui) {
    pending_.push_back(line + "\r\n");
    if (WritePending(logPath, &ui, kOpenAttempts)) return true;
    ui.ShowMessageBox(lastError_ == ENOSPC ? kLogDiskFullText : kLogOpenErrorText);
    return false;
}

bool TestLogWriter::RetryPending(const std::string& logPath) {
    return WritePending(logPath, nullptr, 1);
}

bool AppendTestRecord(TestLogWriter& writer, const std::string& logPath, const EmployeeRecord& employee,
                      const DateTime& now, const TestResult& result, UserInterface& ui) {
    return writer.Append(logPath, FormatTestRecord(employee, now, result), ui);
}

}  // namespace tribolog

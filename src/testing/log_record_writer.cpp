#include "testing/log_record_writer.h"

#include <cerrno>

#include "base/calendar.h"
#include "base/file_util.h"
#include "base/number_format.h"
#include "base/user_interface.h"
#include "station/log_lock.h"
#include "station/record_queue.h"
#include "testing/reading_evaluation.h"

namespace tribolog {
namespace {

constexpr int kOpenAttempts = 11;
constexpr int kEventRoundsBetweenAttempts = 100;

std::string PadTo(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// "-" for a strap that was not used and read above the range; otherwise the value.
std::string MegohmsField(const std::string& stat, float value, const char* dash) {
    if (stat.size() == 3 && stat[1] == '-' && value > 99.98f) return dash;
    return FormatMegohms(value);
}

}  // namespace

std::string FormatMegohms(float value) {
    if (value < 0) return "-1.00";
    if (value == 0) return "0.00";
    std::string s = FormatFixed(value, 2);
    if (s.find('.') < 2) s.insert(0, 2 - s.find('.'), '0');
    return s;
}

std::string FormatTestRecord(const EmployeeRecord& employee, const DateTime& when, const TestResult& result) {
    std::string line = PadTo(employee.FullName, 20) + ", " + PadTo(employee.Id, 19) + ", ";
    line += FormatMmDdYyyy(when.date, "-");
    line += ", " + FormatHhMmSs(when.time) + ", ";
    if (result.ComFail) return line + kComFailFields;
    line += result.WristStat + ", " + result.LeftStat + ", " + result.RightStat + ", ";
    line += MegohmsField(result.WristStat, result.WristMegs, "-") + ", ";
    line += MegohmsField(result.LeftStat, result.LeftMegs, "-") + ", ";
    line += MegohmsField(result.RightStat, result.RightMegs, "- ");
    return line;
}

bool TestLogWriter::WritePending(const std::string& logPath, UserInterface* ui, int attempts) {
    while (!pending_.empty()) {
        const std::string& line = pending_.front();
        bool written = RetryWithEvents(ui, attempts, kEventRoundsBetweenAttempts, [&] {
            if (AppendToLog(logPath, line)) return true;
            lastError_ = errno;
            return false;
        });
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

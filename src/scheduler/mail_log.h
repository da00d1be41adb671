#pragma once
// Mail.log in the program folder: one line for each scheduled line the scheduler starts and one for how it ended
// (mailed, nothing to mail, or why it failed), so a supervisor's computer that sent nothing for days shows why.
// The file keeps to a bounded size: once it grows past kMailLogLimit its older half is dropped.

#include <string>

#include "base/calendar.h"

namespace tribolog {

inline constexpr const char* kMailLogName = "Mail.log";
inline constexpr size_t kMailLogLimit = 256 * 1024;

class MailLog {
public:
    explicit MailLog(std::string path) : path_(std::move(path)) {}
    // "2027-01-04 16:30:05 line 3 DailyLog to boss@example.com: " + what, on one line (line breaks in `what` become
    // blanks). A log that cannot be written is no reason to stop the scheduler: false, and nothing else.
    bool Write(const DateTime& when, int lineNumber, const std::string& task, const std::string& addresses,
               const std::string& what) const;
    const std::string& Path() const { return path_; }

private:
    void KeepBounded() const;
    std::string path_;
};

// `text` on one line: each run of CR and LF becomes one blank, other control characters blanks too.
std::string OneLine(const std::string& text);

}  // namespace tribolog

#pragma once
// AlertsSent.txt in the folder: one line per alert delivered on one channel (its key, the channel, when), appended
// as each delivery succeeds, so a second pass or a restart sends nothing twice and a failed delivery, which is not
// written, is tried again by the next pass.

#include <set>
#include <string>

#include "base/calendar.h"
#include "base/result.h"

namespace tribolog {

inline constexpr const char* kAlertsSentName = "AlertsSent.txt";

class AlertsSent {
public:
    // `folder` ends with "/"; reads what was sent on `day` (a missing file: nothing yet). An alert is due only on
    // its own day, so the lines of other days are not kept in memory.
    static Result<AlertsSent> Load(const std::string& folder, const Date& day);

    bool Has(const std::string& key, const std::string& channel) const;
    // Appends the delivery (one write, then fsync) and remembers it; a failure says why.
    Result<void> Record(const std::string& key, const std::string& channel, const DateTime& when);

private:
    std::string path_;
    std::set<std::string> sent_;  // key TAB channel
};

}  // namespace tribolog

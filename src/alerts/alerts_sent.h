#pragma once
// AlertsSent.txt in the folder: one line per alert delivered on one channel (its key, the channel, when), appended
// as each delivery succeeds, so a second pass or a restart sends nothing twice and a failed delivery, which is not
// written, is tried again by the next pass. Lines of days long gone decide nothing and are dropped, so a folder
// that alerts every day keeps a file of about a week.

#include <set>
#include <string>

#include "base/calendar.h"
#include "base/result.h"

namespace tribolog {

inline constexpr const char* kAlertsSentName = "AlertsSent.txt";
// Held exclusively by a folder's whole pass (loading, every append, dropping old lines), so two passes never send
// the same alert and no append falls into a rewrite.
inline constexpr const char* kAlertsLockName = ".tribolog-alerts.lock";
// Lines sent this many days before the pass's day, and newer ones, are kept; a pass reads only its own day's, and
// the days before it stay for whoever reads the file, and for a clock set back a little.
inline constexpr int kAlertsSentKeptDays = 7;

class AlertsSent {
public:
    // `folder` ends with "/"; reads what was sent on `day` (a missing file: nothing yet). An alert is due only on
    // its own day, so the lines of other days are not kept in memory.
    static Result<AlertsSent> Load(const std::string& folder, const Date& day);

    bool Has(const std::string& key, const std::string& channel) const;
    // Appends the delivery (one write, then fsync) and remembers it; a failure says why.
    Result<void> Record(const std::string& key, const std::string& channel, const DateTime& when);

    // Whether the file held lines sent before the kept days when it was loaded.
    bool HasOldLines() const { return oldLines_ > 0; }
    // Rewrites the file without the lines sent before the kept days (temporary file, fsync, rename), every other
    // line as it stands, with whatever reached the file while it was being rewritten; a failure leaves it as it
    // was. Only under kAlertsLockName held exclusively: an append outside it could land in the file replaced.
    Result<void> DropOldLines();

private:
    std::string path_;
    Date day_;
    std::set<std::string> sent_;  // key TAB channel
    size_t oldLines_ = 0;
    bool onFreshLine_ = true;  // the file ends with a line end (or is empty)
};

}  // namespace tribolog

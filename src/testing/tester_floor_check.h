#pragma once
// What the register means on the floor: the main window's line when the tester is due within a few days, overdue
// or failed, and whether a test may start under policy=block. Reads TesterLog.txt again only when it changed or a
// new day began, so the once-a-second check of the main window costs a stat.

#include <optional>
#include <string>

#include "base/calendar.h"
#include "testing/tester_register.h"

namespace tribolog {

class DateFormats;
class SiteSettings;
struct StationConfig;

inline constexpr const char* kTesterBlockedText =
    "The tester is not verified.  Please call the ESD coordinator; no test can be made now.";

// The main window's line for `status` ("" when there is nothing to say). Dates in the locale's short form.
std::string TesterStatusLine(const TesterSettings& tester, const TesterStatus& status, const DateFormats& formats);

class TesterFloorCheck {
public:
    // Reads the settings and, when they or the file or the day changed since the last call, the log. A tester
    // that is not registered, or settings that cannot be read, give no line and block nothing; the settings
    // problem is given in the line instead, so the supervisor sees it.
    void Refresh(const StationConfig& config, const SiteSettings& site, Date today);
    // Forces the next Refresh to read everything again (after a verification).
    void Invalidate() { stamp_.reset(); }

    const std::string& Line(const DateFormats& formats);
    bool Blocks() const;
    const std::optional<TesterSettings>& Tester() const { return tester_; }
    const std::optional<TesterStatus>& Status() const { return status_; }

private:
    std::optional<TesterSettings> tester_;
    std::optional<TesterStatus> status_;
    std::string problem_;
    std::optional<std::string> stamp_;  // TesterLog.txt's stamp (or "none") and the day when last read
    std::string line_;
};

}  // namespace tribolog

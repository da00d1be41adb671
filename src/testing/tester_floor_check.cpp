/*
 * Turns the tester's settings and verification log into the line shown to the floor and a yes or
 * no on blocking tests. Refresh stores the settings, the status and any problem text; Line and
 * Blocks answer from that stored state alone, so Refresh has to run first. A problem text takes
 * the place of the status line.
 */
#include "testing/tester_floor_check.h"

#include "base/date_formats.h"
#include "base/file_util.h"
#include "station/site_settings.h"
#include "station/station_config.h"

namespace tribolog {

std::string TesterStatusLine(const TesterSettings& tester, const TesterStatus& status, const DateFormats& formats) {
    if (!tester.Registered()) return "";
    const std::string name = "Tester " + tester.id;
    const std::string block = tester.policy == TesterPolicy::Block ? "  Tests cannot start." : "";
    if (status.failed) {
        return name + " failed its last verification.  Please call the ESD coordinator." + block;
    }
    // Asked before overdue, which is also set when there is no good verification; the due date is
    // then just today and would mislead.
    if (!status.lastGood) return name + " has no good verification on record." + block;
    if (status.overdue) {
        return name + " was due for verification on " + formats.ShortDate(status.due) + "." + block;
    }
    if (status.dueSoon) {
        if (status.dueDays == 0) return name + " is due for verification today.";
        return name + " is due for verification on " + formats.ShortDate(status.due) + ".";
    }
    return "";
}

void TesterFloorCheck::Refresh(const StationConfig& config, const SiteSettings& site, Date today) {
    auto tester = ReadTesterSettings(site, config);
    if (!tester) {
        tester_.reset();
        status_.reset();
        problem_ = tester.Message();
        stamp_.reset();
        return;
    }
    problem_.clear();
    const std::string path = TesterLogPath(config);
    const std::string stamp = FileStamp(ResolvePath(path)).value_or("none") + " " + FormatIsoDate(today) + " " +
                              tester->id + " " + std::to_string(tester->verifyEveryDays);
    const bool same = tester_ && stamp_ == stamp;
    // Replaced even when the stamp matches, so a changed policy takes effect without reading the
    // log; the status does not depend on it.
    tester_ = tester.Value();
    if (same || !tester_->Registered()) {
        if (!tester_->Registered()) status_.reset();
        return;
    }
    auto log = ReadTesterLog(path);
    if (!log) {
        // A log that cannot be read says nothing good about the tester.
        status_ = TesterStatusOf(tester_->id, tester_->verifyEveryDays, {}, today);
        // Line shows this text, while the status made from an empty log counts as overdue and
        // still blocks under the Block policy.
        problem_ = log.Message();
        // Without a stamp the next Refresh tries the log again.
        stamp_.reset();
        return;
    }
    status_ = TesterStatusOf(tester_->id, tester_->verifyEveryDays, log.Value(), today);
    stamp_ = stamp;
}

const std::string& TesterFloorCheck::Line(const DateFormats& formats) {
    line_.clear();
    if (!problem_.empty()) {
        line_ = problem_;
    } else if (tester_ && status_) {
        line_ = TesterStatusLine(*tester_, *status_, formats);
    }
    return line_;
}

bool TesterFloorCheck::Blocks() const {
    return tester_ && tester_->Registered() && tester_->policy == TesterPolicy::Block && status_ && status_->Blocks();
}

}  // namespace tribolog

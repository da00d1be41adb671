#pragma once
// The alert pass of tribolog-web, made every minute while it runs: over the folder's day as the monitor keeps it
// ([alerts] of the folder's SITE.INI), or with --db over each plant that has [alerts.PLANT] in it, each plant's
// day as the company view reads it. Deliveries and AlertsSent.txt as `tribolog-cli alerts run`; the alerts of the
// day are kept for the Today page.

#include <mutex>
#include <string>
#include <vector>

#include "alerts/due_alerts.h"
#include "alerts/webhook.h"
#include "web/today_list.h"

namespace tribolog {
class CompanyStore;
}

namespace tribolog::web {

class StationMonitor;

class WebAlerts {
public:
    WebAlerts(StationMonitor& monitor, CompanyStore* company, WebhookRetry retry = {});
    // Whether SITE.INI has rules for this view.
    bool Enabled() const { return enabled_; }
    // One pass at the clock's moment; what went wrong is written to standard error.
    void RunPass();
    // The alerts of `day` so far (of `plant` only when given), the latest due first, one line each:
    // "07:00 Not passed by 07:00: 2 people: Roe, Rick; Poe, Pam".
    std::vector<std::string> TodayLines(const Date& day, const std::string& plant = "") const;
    // Puts the alerts of the list's day (of `plant` only when given) into `list`, as lines and with their parts,
    // and adds their Generation to its version, so a poll that knows the version is told of new alerts too.
    void AddTo(TodayList& list, const std::string& plant = "") const;
    // Grows whenever a pass changed the alerts shown.
    uint64_t Generation() const;

private:
    // The alerts of `day` (of `plant` only when given), the latest due first; with mutex_ held.
    std::vector<TodayAlert> TodayAlerts(const Date& day, const std::string& plant) const;

    StationMonitor& monitor_;
    CompanyStore* company_;
    WebhookRetry retry_;
    bool enabled_ = false;
    mutable std::mutex mutex_;  // the day's alerts
    Date day_;
    std::vector<Alert> alerts_;
    uint64_t generation_ = 0;
};

}  // namespace tribolog::web

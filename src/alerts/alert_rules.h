#pragma once
// The alert rules of SITE.INI [alerts] (or [alerts.PLANT] for one plant of the database), all optional:
//   not_passed_by=HH:MM, not_passed_by.GROUP=HH:MM   who is required today and has not passed by then
//   failed_not_passed_minutes=N                      who failed and has not passed within N minutes
//   station_silent_minutes=N, hours=HH:MM-HH:MM      a station with no test for N minutes during those hours
//   cert_expiring_days=N                             once a day, whose certification expires within N days
//   tester_due_days=N                                once a day, a tester due for verification within N days
//                                                    (or overdue, or failed)
//   mail_to=a@x,b@y, mail_to.GROUP=...               where the mail goes (a group's own addresses for its alerts)
//   webhook=URL, webhook_secret_file=FILE            a signed POST of each alert (the secret readable by its owner
//   only)

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/calendar.h"
#include "base/result.h"
#include "station/site_settings.h"

namespace tribolog {

struct AlertRules {
    std::optional<TimeOfDay> notPassedBy;
    std::map<std::string, TimeOfDay> notPassedByGroup;  // work group (upper-cased, as SITE.INI keys are) -> time
    std::optional<int> failedNotPassedMinutes;
    std::optional<int> stationSilentMinutes;
    TimeOfDay hoursStart{0, 0, 0};
    TimeOfDay hoursEnd{23, 59, 59};
    std::optional<int> certExpiringDays;
    std::optional<int> testerDueDays;
    std::vector<std::string> mailTo;
    std::map<std::string, std::vector<std::string>> mailToGroup;  // upper-cased group -> addresses
    std::string webhook;
    std::string webhookSecret;  // read from webhook_secret_file=; never shown

    // The addresses of an alert about `group` (empty: all groups): the group's own when it has them.
    const std::vector<std::string>& MailToFor(const std::string& group) const;
    // The time `group` must have passed by, when a rule sets one.
    std::optional<TimeOfDay> NotPassedByFor(const std::string& group) const;
};

inline constexpr const char* kAlertsSection = "alerts";

// The rules of `section` ("alerts", "alerts.PLANT"); `appDir` ends with "/" (a relative secret file is taken from
// there). A value that is no time, no number or a secret file others may read is refused with the reason.
Result<AlertRules> LoadAlertRules(const SiteSettings& site, const std::string& section, const std::string& appDir);

// The plants that have rules of their own in the central SITE.INI: each [alerts.PLANT] section, upper-cased.
std::vector<std::string> PlantsWithAlertRules(const SiteSettings& site);

}  // namespace tribolog

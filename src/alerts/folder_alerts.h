#pragma once
// The alert pass of a station folder, as `tribolog-cli alerts run` and tribolog-web make it: the rules of
// SITE.INI [alerts], the day of the folder's log at the clock's moment, AlertsSent.txt of the folder, mail through
// the [mail] settings and the webhook.

#include <optional>
#include <string>

#include "alerts/alert_pass.h"
#include "alerts/webhook.h"
#include "station/station_context.h"

namespace tribolog {

inline constexpr const char* kNoAlertsSectionText = "No [alerts] section in SITE.INI";

// The folder's rules; nullopt without [alerts] in SITE.INI.
std::optional<Result<AlertRules>> FolderAlertRules(const StationContext& station);

// One pass over the folder's employee table (as loaded) and log at `now`; a log or AlertsSent.txt that cannot be
// read is refused before anything is sent.
Result<AlertPassResult> RunFolderAlertPass(const StationConfig& config, const SiteSettings& site,
                                           const EmployeeTable& employees, const AlertRules& rules, const DateTime& now,
                                           const WebhookRetry& retry = {});
// The passes of one folder over days that are already read (the plants of the database): each with its plant
// and rules, all against the folder's AlertsSent.txt and [mail].
struct PlantAlertDay {
    std::string plant;
    AlertRules rules;
    const AlertDay* day = nullptr;
};
Result<AlertPassResult> RunAlertPasses(const StationConfig& config, const SiteSettings& site,
                                       const std::vector<PlantAlertDay>& plants, const DateTime& now,
                                       const WebhookRetry& retry = {});

// Adds the folder's registered tester ([tester] of SITE.INI, TesterLog.txt) to `day`; a folder without one adds none.
Result<void> AddFolderTester(AlertDay& day, const StationConfig& config, const SiteSettings& site);

// The senders a pass delivers with: mail through `transport`, the webhook of the rules with `retry`.
AlertSenders MakeAlertSenders(const AlertRules& rules, MailTransport* transport, const WebhookRetry& retry);

}  // namespace tribolog

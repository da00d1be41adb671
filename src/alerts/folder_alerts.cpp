#include "alerts/folder_alerts.h"

#include "scheduler/smtp_settings.h"
#include "scheduler/smtp_transport.h"
#include "station/employee_change_log.h"
#include "station/log_lock.h"
#include "testing/tester_register.h"

namespace tribolog {

std::optional<Result<AlertRules>> FolderAlertRules(const StationContext& station) {
    if (!station.site.HasSection(kAlertsSection)) return std::nullopt;
    return LoadAlertRules(station.site, kAlertsSection, station.config.AppDir);
}

AlertSenders MakeAlertSenders(const AlertRules& rules, MailTransport* transport, const WebhookRetry& retry) {
    AlertSenders senders;
    senders.mail = transport;
    if (!rules.webhook.empty()) {
        senders.webhook = [url = rules.webhook, secret = rules.webhookSecret, retry](const std::string& body) {
            return PostWebhook(url, secret, body, retry);
        };
    }
    return senders;
}

Result<AlertPassResult> RunAlertPasses(const StationConfig& config, const SiteSettings& site,
                                       const std::vector<PlantAlertDay>& plants, const DateTime& now,
                                       const WebhookRetry& retry) {
    // One pass of a folder at a time (a timer's command and tribolog-web on the same folder): the second reads what
    // the first sent once it has finished, so no alert goes out twice.
    FolderLock lock(config.AppDir, kAlertsLockName, FolderLock::Mode::Exclusive);
    auto sent = AlertsSent::Load(config.AppDir, now.date);
    if (!sent) return Failure{sent.Message()};
    // Only a pass that keeps every other out may rewrite the file. One that cannot leaves it as it was, and the
    // next pass tries again: the old lines decide nothing meanwhile.
    if (sent->HasOldLines() && lock.Held() && lock.Excludes()) (void)sent.Value().DropOldLines();
    // The transport refuses unusable [mail] settings itself, with the reason.
    SmtpTransport transport(LoadSmtpSettings(site, config.AppDir));
    AlertPassResult all;
    for (const PlantAlertDay& p : plants) {
        const AlertScope scope{p.plant, config.IgnoreWorkGroup};
        AlertPassResult one = RunAlertPass(p.rules, DueAlerts(p.rules, *p.day, now, scope), sent.Value(),
                                           MakeAlertSenders(p.rules, &transport, retry), now);
        all.sent.insert(all.sent.end(), one.sent.begin(), one.sent.end());
        all.failures.insert(all.failures.end(), one.failures.begin(), one.failures.end());
        all.alerts.insert(all.alerts.end(), one.alerts.begin(), one.alerts.end());
    }
    return all;
}

Result<void> AddFolderTester(AlertDay& day, const StationConfig& config, const SiteSettings& site) {
    auto settings = ReadTesterSettings(site, config);
    if (!settings) return Failure{settings.Message()};
    if (!settings->Registered()) return {};
    auto log = ReadTesterLog(TesterLogPath(config));
    if (!log) return Failure{log.Message()};
    const TesterStatus status = TesterStatusOf(settings->id, settings->verifyEveryDays, log.Value(), day.Day());
    TesterOnRecord t;
    t.station = settings->station;
    t.testerId = settings->id;
    if (status.last) t.lastVerification = status.last->at;
    t.failed = status.failed;
    t.due = status.due;
    day.testers.push_back(std::move(t));
    return {};
}

Result<AlertPassResult> RunFolderAlertPass(const StationConfig& config, const SiteSettings& site,
                                           const EmployeeTable& employees, const AlertRules& rules, const DateTime& now,
                                           const WebhookRetry& retry) {
    auto day = ReadAlertDayFromLog(config.LogPath, employees, now.date, DatabaseStationName(site));
    if (!day) return Failure{day.Message()};
    if (rules.testerDueDays) {
        if (auto added = AddFolderTester(day.Value(), config, site); !added) return Failure{added.Message()};
    }
    return RunAlertPasses(config, site, {PlantAlertDay{"", rules, &day.Value()}}, now, retry);
}

}  // namespace tribolog

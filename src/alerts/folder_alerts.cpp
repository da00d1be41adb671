#include "alerts/folder_alerts.h"

#include "scheduler/smtp_settings.h"
#include "scheduler/smtp_transport.h"
#include "station/employee_change_log.h"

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

Result<AlertPassResult> RunFolderAlertPass(const StationContext& station, const AlertRules& rules, const DateTime& now,
                                           const WebhookRetry& retry) {
    auto day =
        ReadAlertDayFromLog(station.config.LogPath, station.employees, now.date, DatabaseStationName(station.site));
    if (!day) return Failure{day.Message()};
    auto sent = AlertsSent::Load(station.config.AppDir);
    if (!sent) return Failure{sent.Message()};
    const AlertScope scope{"", station.config.IgnoreWorkGroup};
    std::vector<Alert> due = DueAlerts(rules, day.Value(), now, scope);
    // The transport refuses unusable [mail] settings itself, with the reason.
    SmtpTransport transport(LoadSmtpSettings(station.site, station.config.AppDir));
    AlertPassResult result =
        RunAlertPass(rules, std::move(due), sent.Value(), MakeAlertSenders(rules, &transport, retry), now);
    return result;
}

}  // namespace tribolog

#pragma once
// One pass of the alert rules: every due alert that AlertsSent.txt does not yet hold for a channel is delivered on
// it (each mail address of its group, the webhook) and written there once delivered. A failed delivery is
// reported and tried again by the next pass; the others go on.

#include <functional>
#include <string>
#include <vector>

#include "alerts/alert_rules.h"
#include "alerts/alerts_sent.h"
#include "alerts/due_alerts.h"
#include "scheduler/mail_transport.h"

namespace tribolog {

struct AlertSenders {
    MailTransport* mail = nullptr;
    // Posts an alert's JSON body to the webhook; empty when the rules name none.
    std::function<Result<void>(const std::string& body)> webhook;
};

struct AlertPassResult {
    std::vector<std::string> sent;      // one line per alert delivered in this pass: key, title, channels
    std::vector<std::string> failures;  // one line per failed delivery
    std::vector<Alert> alerts;          // every alert due (sent now or before), for a page to show
};

AlertPassResult RunAlertPass(const AlertRules& rules, std::vector<Alert> due, AlertsSent& sent,
                             const AlertSenders& senders, const DateTime& now);

// The channel name AlertsSent.txt keeps for a mail address and for the webhook.
std::string MailChannel(const std::string& address);
inline constexpr const char* kWebhookChannel = "webhook";

}  // namespace tribolog

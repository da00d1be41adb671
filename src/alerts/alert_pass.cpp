/*
 * Takes the due alerts one by one and offers each to its mail addresses and then to the webhook,
 * skipping the channels that AlertsSent already holds for the alert's key. A delivery is recorded
 * right after it succeeds, so an interruption costs at most the record of the one in progress.
 * Failures are collected as text and do not stop the loop.
 */
#include "alerts/alert_pass.h"

#include "alerts/alert_messages.h"

namespace tribolog {

// This text is stored in AlertsSent.txt and compared on later passes, so changing its form would
// make alerts already mailed that day go out again.
std::string MailChannel(const std::string& address) {
    return "mail " + address;
}

AlertPassResult RunAlertPass(const AlertRules& rules, std::vector<Alert> due, AlertsSent& sent,
                             const AlertSenders& senders, const DateTime& now) {
    AlertPassResult result;
    // A webhook that failed (after its retries) is not tried again for the other alerts of the pass: they wait for
    // the next one instead of each waiting out the pauses.
    bool webhookFailed = false;
    auto deliver = [&](const Alert& alert, const std::string& channel, const std::function<Result<void>()>& send,
                       std::string& delivered) {
        if (sent.Has(alert.key, channel)) return;
        Result<void> done = send();
        // Recorded only after the send succeeded. If the recording fails, the delivery is listed
        // as a failure although the message has left, and a later pass may repeat it.
        if (done) done = sent.Record(alert.key, channel, now);
        if (!done) {
            result.failures.push_back(alert.key + ": " + channel + ": " + done.Message());
            return;
        }
        delivered += (delivered.empty() ? "" : ", ") + channel;
    };
    for (const Alert& alert : due) {
        std::string delivered;
        for (const std::string& address : rules.MailToFor(alert.group)) {
            deliver(
                alert, MailChannel(address),
                [&]() -> Result<void> {
                    if (!senders.mail) return Failure{"no mail transport"};
                    return senders.mail->Send(AlertMailMessage(alert, address));
                },
                delivered);
        }
        if (!rules.webhook.empty()) {
            deliver(
                alert, kWebhookChannel,
                [&]() -> Result<void> {
                    if (!senders.webhook) return Failure{"no webhook sender"};
                    if (webhookFailed) return Failure{"not tried: the webhook failed earlier in this pass"};
                    Result<void> posted = senders.webhook(AlertJson(alert));
                    webhookFailed = !posted;
                    return posted;
                },
                delivered);
        }
        if (!delivered.empty()) result.sent.push_back(alert.key + ": " + alert.title + " -> " + delivered);
    }
    // Moved only now, because the loop above reads the alerts in place.
    result.alerts = std::move(due);
    return result;
}

}  // namespace tribolog

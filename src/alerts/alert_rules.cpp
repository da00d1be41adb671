/*
 * Turns one alert section of SITE.INI into an AlertRules, stopping with a Failure at the first
 * setting it can't use, so a caller gets either complete rules or a reason. Keys with a group
 * suffix fill maps under the upper-cased group, and the two lookup methods fall back from those
 * maps to the general setting. The webhook secret is read last, once the whole section is known.
 */
#include "alerts/alert_rules.h"

#include <charconv>

#include "base/text_util.h"

namespace tribolog {

namespace {

std::vector<std::string> SplitAddresses(const std::string& text) {
    std::vector<std::string> out;
    for (std::string_view part : SplitCommas(text)) {
        std::string address = Trim(part);
        // Blank parts, as a trailing comma leaves, are dropped, so an empty value gives an empty
        // list.
        if (!address.empty()) out.push_back(std::move(address));
    }
    return out;
}

std::optional<int> PositiveNumber(const std::string& text) {
    int value = 0;
    const std::string t = Trim(text);
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The number must fill the whole trimmed text: "15" passes, while "15 min", "0", "-5", an
    // empty text and a value too large for int give nullopt.
    if (ec != std::errc() || end != t.data() + t.size() || value <= 0) return std::nullopt;
    return value;
}

// SITE.INI keys come back upper-cased; messages and rule names use them as the file is usually written.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

Failure Bad(const std::string& section, const std::string& key, const std::string& value, const char* wanted) {
    return Failure{"[" + section + "] " + key + "=" + value + " in SITE.INI is not " + wanted};
}

}  // namespace

// Returns a reference into this object, so the rules must outlive its use. The group is
// upper-cased to match the stored keys.
const std::vector<std::string>& AlertRules::MailToFor(const std::string& group) const {
    auto it = mailToGroup.find(ToUpper(group));
    return it != mailToGroup.end() && !group.empty() ? it->second : mailTo;
}

std::optional<TimeOfDay> AlertRules::NotPassedByFor(const std::string& group) const {
    auto it = notPassedByGroup.find(ToUpper(group));
    if (it != notPassedByGroup.end()) return it->second;
    return notPassedBy;
}

Result<AlertRules> LoadAlertRules(const SiteSettings& site, const std::string& section, const std::string& appDir) {
    AlertRules rules;
    for (const std::string& key : site.KeysOf(section)) {
        const std::string value = site.GetOr(section, key, "");
        const std::string lower = LowerAscii(key);
        // NOT_PASSED_BY.12 has its dot at 13, giving the name "not_passed_by" and the group "12".
        // The group is cut from the original key, not the lowered one, because the maps are
        // searched with upper-cased groups.
        const size_t dot = lower.find('.');
        const std::string name = lower.substr(0, dot);
        const std::string group = dot == std::string::npos ? std::string() : key.substr(dot + 1);
        if (name == "not_passed_by") {
            auto time = ParseTimeText(Trim(value));
            if (!time) return Bad(section, lower, value, "a time of day (HH:MM)");
            if (group.empty()) {
                rules.notPassedBy = *time;
            } else {
                rules.notPassedByGroup[group] = *time;
            }
        } else if (name == "mail_to") {
            (group.empty() ? rules.mailTo : rules.mailToGroup[group]) = SplitAddresses(value);
        } else if (name == "failed_not_passed_minutes" || name == "station_silent_minutes" ||
                   name == "cert_expiring_days" || name == "tester_due_days") {
            auto number = PositiveNumber(value);
            if (!number) return Bad(section, lower, value, "a whole number above 0");
            (name == "failed_not_passed_minutes" ? rules.failedNotPassedMinutes
             : name == "station_silent_minutes"  ? rules.stationSilentMinutes
             : name == "cert_expiring_days"      ? rules.certExpiringDays
                                                 : rules.testerDueDays) = *number;
        } else if (name == "hours") {
            const size_t dash = value.find('-');
            auto start = ParseTimeText(Trim(value.substr(0, dash)));
            auto end = dash == std::string::npos ? std::nullopt : ParseTimeText(Trim(value.substr(dash + 1)));
            // An end at or before the start is refused, so a span can't run over midnight:
            // 06:00-22:00 is accepted, 22:00-06:00 is not.
            if (!start || !end || *end <= *start) return Bad(section, lower, value, "a span of the day (HH:MM-HH:MM)");
            rules.hoursStart = *start;
            rules.hoursEnd = *end;
        } else if (name == "webhook") {
            rules.webhook = Trim(value);
        } else if (name != "webhook_secret_file") {
            // Refusing unknown names makes a misspelled setting visible instead of leaving its
            // rule silently off. The secret file's key passes here and is read below.
            return Failure{"[" + section + "] " + lower + "= in SITE.INI is not an alert setting"};
        }
    }
    // Checked after the loop because the two webhook keys may stand in either order. Without a
    // webhook the secret file is not opened at all.
    if (!rules.webhook.empty()) {
        std::string path = Trim(site.GetOr(section, "webhook_secret_file", ""));
        if (path.empty()) {
            return Failure{"[" + section + "] webhook= in SITE.INI needs webhook_secret_file= (the signing secret)"};
        }
        if (path.front() != '/') path = appDir + path;
        auto secret = ReadPasswordFile(path, "the webhook secret file");
        if (!secret) return Failure{secret.Message()};
        rules.webhookSecret = secret.Value();
        if (rules.webhookSecret.empty()) return Failure{"the webhook secret file " + path + " is empty"};
    }
    return rules;
}

std::vector<std::string> PlantsWithAlertRules(const SiteSettings& site) {
    std::vector<std::string> plants;
    // Section names are compared in upper case: [alerts.north] arrives as ALERTS.NORTH and yields
    // "NORTH". The size test leaves out a section with nothing after the dot.
    const std::string prefix = ToUpper(std::string(kAlertsSection)) + ".";
    for (const std::string& s : site.Sections()) {
        if (s.size() > prefix.size() && s.compare(0, prefix.size(), prefix) == 0)
            plants.push_back(s.substr(prefix.size()));
    }
    return plants;
}

}  // namespace tribolog

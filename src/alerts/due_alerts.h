#pragma once
// Which alerts the rules make of a day at one moment. Each alert has a key that names its rule and moment, so the
// same alert found by a later pass (or after a restart) is known as already sent.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "alerts/alert_day.h"
#include "alerts/alert_rules.h"
#include "base/calendar.h"

namespace tribolog {

enum class AlertKind { NotPassedBy, FailedNotPassed, StationSilent, CertExpiring, TesterDue };

// "not_passed_by", "failed_not_passed", "station_silent", "cert_expiring", "tester_due": the rule's name.
const char* AlertKindName(AlertKind kind);

struct AlertPerson {
    std::string name;          // full name
    std::string id;            // Id
    std::string group;         // work group
    std::string result;        // "not tested", "failed, not yet passed", "certificate expired" or the codes' meaning
    std::string codes;         // the exception report's codes for the day ("gLg", "xxx")
    int32_t lastSeconds = -1;  // his last test of the day, -1 for none
    std::optional<Date> certExpiration;  // for the certification rule
};

struct Alert {
    AlertKind kind = AlertKind::NotPassedBy;
    std::string plant;                 // empty for a folder
    std::string group;                 // the work group the alert is about; empty for all
    std::string station;               // the silent station
    std::optional<DateTime> lastTest;  // the silent station's last test
    DateTime due;                      // the moment the rule made it due
    int amount = 0;                    // the rule's minutes or days
    std::vector<AlertPerson> people;
    std::vector<TesterOnRecord> testers;  // for the tester rule
    std::string key;                      // rule and moment, unique within the folder's sent list
    std::string title;                    // one line: what happened
};

struct AlertScope {
    std::string plant;         // empty for a folder
    std::string ignoredGroup;  // IgnoreWorkGroup: as the exception report, not required
};

// The alerts due at `now` for `day` (whose date is now's date).
std::vector<Alert> DueAlerts(const AlertRules& rules, const AlertDay& day, const DateTime& now,
                             const AlertScope& scope);

}  // namespace tribolog

#pragma once
// What an alert says: the e-mail (subject and text, Windows-1252 like every mail of the station) and the JSON body
// of the webhook (UTF-8):
//   {"kind": "not_passed_by", "key": "...", "title": "...", "plant": "...", "date": "2027-01-04",
//    "due": "2027-01-04T07:00:00", "group": "12", "station": "...", "last_test": "2027-01-04T06:10:00" | null,
//    "minutes_or_days": 15,
//    "people": [{"name": "Doe, Jane", "id": "12-0457", "group": "12", "result": "failed, not yet passed",
//                "codes": "gLg", "last_test": "08:15:02" | null, "cert_expiration": "2027-01-20" | null}],
//    "testers": [{"tester": "T-1001", "station": "LINE-1", "last_verification": "2026-12-01T08:00:00" | null,
//                 "failed": false, "due": "2027-01-01"}]}
// Times are the plant's local time as the log writes them.

#include <string>

#include "alerts/due_alerts.h"
#include "scheduler/mail_transport.h"

namespace tribolog {

// The message to `address`.
MailMessage AlertMailMessage(const Alert& alert, const std::string& address);
std::string AlertJson(const Alert& alert);

}  // namespace tribolog

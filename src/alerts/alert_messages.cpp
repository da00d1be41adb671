/*
 * Renders one due Alert in the two forms it is sent in: a plain-text mail with month-first dates,
 * and a compact JSON string with ISO dates. Both walk the same people and testers lists, so an
 * empty list leaves no table in the mail but an empty array in the JSON. The mail passes the
 * alert's text on unchanged, while the JSON converts it to UTF-8 first. Nothing is kept between
 * calls.
 */
#include "alerts/alert_messages.h"

#include <nlohmann/json.hpp>

#include "base/text_codec.h"

namespace tribolog {

namespace {

// The result, such as 2027-01-04T07:00:00, carries no zone suffix.
std::string IsoMoment(const DateTime& t) {
    return FormatIsoDate(t.date) + "T" + FormatHhMmSs(t.time);
}

std::string PersonLine(const AlertPerson& p) {
    std::string line = p.name + " | " + p.id + " | group " + (p.group.empty() ? "-" : p.group) + " | " + p.result;
    // Codes that are empty or made of dashes alone add nothing: "---" leaves the line as it is,
    // while "gLg" adds " (gLg)".
    if (p.codes.find_first_not_of("-") != std::string::npos) line += " (" + p.codes + ")";
    // A negative lastSeconds means no test today; 0 is a real test at midnight, so the comparison
    // has to include it.
    line += p.lastSeconds >= 0 ? " | last test " + FormatHhMmSs(TimeOfDay::FromSeconds(p.lastSeconds))
                               : std::string(" | no test today");
    if (p.certExpiration) line += " | certification expires " + FormatMmDdYyyy(*p.certExpiration);
    return line;
}

}  // namespace

MailMessage AlertMailMessage(const Alert& alert, const std::string& address) {
    MailMessage m;
    m.to = address;
    const std::string where = alert.plant.empty() ? std::string() : " at " + alert.plant;
    m.subject = "Tribolog alert" + where + ": " + alert.title + " (" + FormatMmDdYyyy(alert.due.date) + ")";
    std::string text = alert.title + "\r\n";
    if (!alert.plant.empty()) text += "Plant: " + alert.plant + "\r\n";
    text += "Due: " + FormatMmDdYyyy(alert.due.date) + " " + FormatHhMmSs(alert.due.time) + "\r\n";
    // For this kind a missing last test is news in itself, so the line is written either way, with
    // "none" when there is no test.
    if (alert.kind == AlertKind::StationSilent) {
        text += "Last test: " +
                (alert.lastTest ? FormatMmDdYyyy(alert.lastTest->date) + " " + FormatHhMmSs(alert.lastTest->time)
                                : std::string("none")) +
                "\r\n";
    }
    if (!alert.testers.empty()) {
        text += "\r\nTester | Station | Last verification | Due\r\n";
        for (const TesterOnRecord& t : alert.testers) {
            text +=
                t.testerId + " | " + t.station + " | " +
                (t.lastVerification ? FormatMmDdYyyy(t.lastVerification->date) + " " +
                                          FormatHhMmSs(t.lastVerification->time) + (t.failed ? " FAILED" : " passed")
                                    : std::string("none")) +
                " | " + FormatMmDdYyyy(t.due) + "\r\n";
        }
    }
    if (!alert.people.empty()) {
        text += "\r\nName | ID | Group | Last result | Last test\r\n";
        for (const AlertPerson& p : alert.people) text += PersonLine(p) + "\r\n";
    }
    m.text = std::move(text);
    return m;
}

std::string AlertJson(const Alert& alert) {
    using nlohmann::json;
    // dump() throws on a string that is not valid UTF-8, so names, groups, stations and the like
    // must be converted before they enter the body.
    auto u = [](const std::string& cp1252) { return Cp1252ToUtf8(cp1252); };
    // Starts as an explicit array because a default json is null: without people the body would
    // otherwise hold null instead of [].
    json people = json::array();
    for (const AlertPerson& p : alert.people) {
        people.push_back(
            {{"name", u(p.name)},
             {"id", u(p.id)},
             {"group", u(p.group)},
             {"result", p.result},
             {"codes", p.codes},
             {"last_test",
              p.lastSeconds >= 0 ? json(FormatHhMmSs(TimeOfDay::FromSeconds(p.lastSeconds))) : json(nullptr)},
             {"cert_expiration", p.certExpiration ? json(FormatIsoDate(*p.certExpiration)) : json(nullptr)}});
    }
    json testers = json::array();
    for (const TesterOnRecord& t : alert.testers) {
        testers.push_back(
            {{"tester", u(t.testerId)},
             {"station", u(t.station)},
             {"last_verification", t.lastVerification ? json(IsoMoment(*t.lastVerification)) : json(nullptr)},
             {"failed", t.failed},
             {"due", FormatIsoDate(t.due)}});
    }
    // The unit of amount follows kind: minutes for failed_not_passed and station_silent, days for
    // cert_expiring and tester_due.
    json body = {{"kind", AlertKindName(alert.kind)},
                 {"key", u(alert.key)},
                 {"title", u(alert.title)},
                 {"plant", u(alert.plant)},
                 {"date", FormatIsoDate(alert.due.date)},
                 {"due", IsoMoment(alert.due)},
                 {"group", u(alert.group)},
                 {"station", u(alert.station)},
                 {"last_test", alert.lastTest ? json(IsoMoment(*alert.lastTest)) : json(nullptr)},
                 {"minutes_or_days", alert.amount},
                 {"people", std::move(people)},
                 {"testers", std::move(testers)}};
    return body.dump();
}

}  // namespace tribolog

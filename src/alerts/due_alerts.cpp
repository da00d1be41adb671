/*
 * Works out which alerts are due at a given moment from the rules and one day's snapshot of
 * people, stations and testers. DueAlerts calls one helper per kind of rule, and each appends its
 * finished alerts to a shared list or returns early when its rule is unset. Nothing is remembered
 * here, so the same alert comes back on each call while its condition lasts. Its key is therefore
 * built from facts that stay put, which lets the sender recognise an alert it has already
 * delivered.
 */
#include "alerts/due_alerts.h"

#include <map>

#include "base/text_util.h"
#include "reports/exception_rules.h"
#include "reports/report_dates.h"
#include "reports/work_group_filter.h"

namespace tribolog {

namespace {

std::string HhMm(const TimeOfDay& t) {
    return FormatHhMm(t.hour, t.minute);
}

// Starts every key, for example "NORTH 01/04/2027", or the date alone without a plant. The day
// makes yesterday's delivery no bar to today's, and the plant keeps equal rules of two plants
// apart.
std::string KeyHead(const AlertScope& scope, const Date& day) {
    return (scope.plant.empty() ? std::string() : scope.plant + " ") + FormatMmDdYyyy(day);
}

std::string People(size_t n) {
    return n == 1 ? "1 person" : std::to_string(n) + " people";
}

// The row as the alert lists it.
AlertPerson PersonOf(const AlertDay& day, int row) {
    const EmployeeRecord& e = day.Table().rows[static_cast<size_t>(row)];
    const AlertPersonDay& d = day.Row(row);
    // A copy, so the correction changes the codes shown here and leaves the day's own data alone.
    DayStatus status = d.status;
    ApplyNotRequiredCorrection(status, e);
    AlertPerson p;
    p.name = e.FullName;
    p.id = e.Id;
    p.group = std::string(WorkGroupOf(e.Id));
    p.codes = std::string{status.W, status.L, status.R};
    p.lastSeconds = d.lastSeconds;
    // The order decides the wording: being in order wins over everything, and an expired
    // certificate is named before any test result. A certificate that expires on the day itself
    // does not count as expired yet.
    if (day.InOrder(row)) {
        p.result = "passed";
    } else if (e.CertExpiration < day.Day()) {
        p.result = "certificate expired";
    } else if (d.tested) {
        p.result = d.lastComFail ? "communication failure" : "failed, not yet passed";
    } else {
        p.result = "not tested";
    }
    return p;
}

// Required today by the exception report's rules and not on leave.
bool RequiredToday(const AlertDay& day, int row, const AlertScope& scope) {
    const EmployeeRecord& e = day.Table().rows[static_cast<size_t>(row)];
    return InTextExceptionReport(e.Id, "", scope.ignoredGroup) && ReportAttendanceLetter(e, day.Day()) == 'A';
}

// Gathers everyone who is late into one alert per rule. A group with its own time is judged by
// that time alone: with 07:00 in general and 06:00 for group 12, at 06:30 only people of group 12
// are listed. At exactly the set time the rule already applies.
void AddNotPassedBy(const AlertRules& rules, const AlertDay& day, const DateTime& now, const AlertScope& scope,
                    std::vector<Alert>& out) {
    // One alert per rule: the general time, and each group's own.
    std::map<std::string, Alert> byRule;  // "" general, else the upper-cased group
    const EmployeeTable& table = day.Table();
    for (int row = 0; row < table.EmployeeCount(); ++row) {
        if (!RequiredToday(day, row, scope) || day.InOrder(row)) continue;
        const std::string group(WorkGroupOf(table.rows[static_cast<size_t>(row)].Id));
        const std::string upper = ToUpper(group);
        const bool ownRule = rules.notPassedByGroup.count(upper) > 0;
        const auto by = rules.NotPassedByFor(group);
        if (!by || now.time < *by) continue;
        // The map entry is created only after all the tests above, so no alert without people can
        // arise. An empty key marks an entry that has just been made and still needs its common
        // fields.
        Alert& a = byRule[ownRule ? upper : std::string()];
        if (a.key.empty()) {
            a.kind = AlertKind::NotPassedBy;
            a.plant = scope.plant;
            a.group = ownRule ? group : std::string();
            a.due = DateTime{day.Day(), *by};
            // The key names the rule and not the people, so a list that shrinks or grows during
            // the day does not make a new alert.
            a.key = KeyHead(scope, day.Day()) + " " + HhMm(*by) + " not_passed_by" + (ownRule ? "." + upper : "");
        }
        a.people.push_back(PersonOf(day, row));
    }
    // Titles wait until here because they hold the final head count. The general rule comes first,
    // as its empty string sorts before any group.
    for (auto& [rule, a] : byRule) {
        a.title = "Not passed by " + HhMm(a.due.time) + (a.group.empty() ? "" : " (work group " + a.group + ")") +
                  ": " + People(a.people.size());
        out.push_back(std::move(a));
    }
}

// Makes one alert per person, counted from failedSince, where a negative value means there is no
// failure to follow up.
void AddFailedNotPassed(const AlertRules& rules, const AlertDay& day, const DateTime& now, const AlertScope& scope,
                        std::vector<Alert>& out) {
    if (!rules.failedNotPassedMinutes) return;
    const int minutes = *rules.failedNotPassedMinutes;
    const EmployeeTable& table = day.Table();
    for (int row = 0; row < table.EmployeeCount(); ++row) {
        const AlertPersonDay& d = day.Row(row);
        if (d.failedSince < 0 || !RequiredToday(day, row, scope) || day.InOrder(row)) continue;
        const int dueSeconds = d.failedSince + minutes * 60;
        // A failure at 06:10:00 is second 22200; with 15 minutes it falls due at 23100, or
        // 06:25:00. One at 23:50 would fall due at 86700, past the end of the day, and gives no
        // alert.
        if (dueSeconds >= 86400 || now.time.Seconds() < dueSeconds) continue;
        Alert a;
        a.kind = AlertKind::FailedNotPassed;
        a.plant = scope.plant;
        a.amount = minutes;
        a.due = DateTime{day.Day(), TimeOfDay::FromSeconds(dueSeconds)};
        a.people.push_back(PersonOf(day, row));
        a.group = a.people.front().group;
        // The time of the failure is part of the key, so a different failedSince for the same
        // person counts as a new alert.
        a.key = KeyHead(scope, day.Day()) + " " + FormatHhMmSs(TimeOfDay::FromSeconds(d.failedSince)) +
                " failed_not_passed " + a.people.front().name;
        a.title = "Failed at " + HhMm(TimeOfDay::FromSeconds(d.failedSince)) + " and not passed within " +
                  std::to_string(minutes) + " minutes: " + a.people.front().name;
        out.push_back(std::move(a));
    }
}

void AddStationSilent(const AlertRules& rules, const AlertDay& day, const DateTime& now, const AlertScope& scope,
                      std::vector<Alert>& out) {
    if (!rules.stationSilentMinutes) return;
    // Both ends of the hours are included; outside them no station is reported, however long it
    // has been silent.
    if (now.time < rules.hoursStart || now.time > rules.hoursEnd) return;
    const long minutes = *rules.stationSilentMinutes;
    // Moments are counted as day serial times 86400 plus seconds, so a last test from an earlier
    // day compares correctly with today's start.
    const long start = day.Day().Serial() * 86400L + rules.hoursStart.Seconds();
    for (const StationLastTest& s : day.stations) {
        // Silence counts from the last test, or from the start of the hours when that was earlier.
        long from = start;
        // With hours from 06:00 and 120 minutes, a last test at 05:30 counts from 06:00 and falls
        // due at 08:00, while one at 07:15 falls due at 09:15. A station with no test on record
        // counts from the start.
        if (s.lastTest) from = std::max(from, s.lastTest->date.Serial() * 86400L + s.lastTest->time.Seconds());
        const long due = from + minutes * 60;
        const long nowSeconds = now.date.Serial() * 86400L + now.time.Seconds();
        if (nowSeconds < due || due / 86400 != day.Day().Serial()) continue;
        Alert a;
        a.kind = AlertKind::StationSilent;
        a.plant = scope.plant;
        a.station = s.station;
        a.lastTest = s.lastTest;
        a.amount = static_cast<int>(minutes);
        a.due = DateTime{day.Day(), TimeOfDay::FromSeconds(static_cast<int>(due % 86400))};
        // The due time moves with the last test, so the key stays the same throughout one silence
        // and changes when a later test is followed by another.
        a.key = KeyHead(scope, day.Day()) + " " + FormatHhMmSs(a.due.time) + " station_silent " + s.station;
        a.title = "No test for " + std::to_string(minutes) + " minutes at station " + s.station;
        out.push_back(std::move(a));
    }
}

// Collects everyone concerned into a single alert whose key holds only the plant, the day and the
// rule, which limits it to one delivery per channel and day.
void AddCertExpiring(const AlertRules& rules, const AlertDay& day, const AlertScope& scope, std::vector<Alert>& out) {
    if (!rules.certExpiringDays) return;
    const Date last = day.Day().AddDays(*rules.certExpiringDays);
    Alert a;
    const EmployeeTable& table = day.Table();
    for (int row = 0; row < table.EmployeeCount(); ++row) {
        const EmployeeRecord& e = table.rows[static_cast<size_t>(row)];
        // The last day is included: on 01/04/2027 with 16 days, a certificate expiring 01/20/2027
        // is listed. There is no lower limit, so expired ones are listed too. Attendance is not
        // asked, unlike in RequiredToday, so people on leave also appear.
        if (!InTextExceptionReport(e.Id, "", scope.ignoredGroup) || e.CertExpiration > last) continue;
        AlertPerson p = PersonOf(day, row);
        p.certExpiration = e.CertExpiration;
        a.people.push_back(std::move(p));
    }
    if (a.people.empty()) return;
    a.kind = AlertKind::CertExpiring;
    a.plant = scope.plant;
    a.amount = *rules.certExpiringDays;
    a.due = DateTime{day.Day(), TimeOfDay{}};
    a.key = KeyHead(scope, day.Day()) + " cert_expiring";
    a.title =
        "Certification expired or expiring within " + std::to_string(a.amount) + " days: " + People(a.people.size());
    out.push_back(std::move(a));
}

void AddTesterDue(const AlertRules& rules, const AlertDay& day, const AlertScope& scope, std::vector<Alert>& out) {
    if (!rules.testerDueDays) return;
    const Date last = day.Day().AddDays(*rules.testerDueDays);
    Alert a;
    for (const TesterOnRecord& t : day.testers) {
        // A failed tester is listed whatever its due date; the others when due on or before the
        // last day, which takes in the overdue ones.
        if (t.failed || t.due <= last) a.testers.push_back(t);
    }
    if (a.testers.empty()) return;
    a.kind = AlertKind::TesterDue;
    a.plant = scope.plant;
    a.amount = *rules.testerDueDays;
    a.due = DateTime{day.Day(), TimeOfDay{}};
    a.key = KeyHead(scope, day.Day()) + " tester_due";
    // A single tester is named in the title; several are only counted there and listed in the
    // message.
    a.title = "Tester verification failed, overdue or due within " + std::to_string(a.amount) + " days: " +
              (a.testers.size() == 1 ? a.testers.front().testerId : std::to_string(a.testers.size()) + " testers");
    out.push_back(std::move(a));
}

}  // namespace

// These names go out as "kind" in the webhook body, so receivers depend on their spelling. The
// final return covers a value outside the enum.
const char* AlertKindName(AlertKind kind) {
    switch (kind) {
        case AlertKind::NotPassedBy:
            return "not_passed_by";
        case AlertKind::FailedNotPassed:
            return "failed_not_passed";
        case AlertKind::StationSilent:
            return "station_silent";
        case AlertKind::CertExpiring:
            return "cert_expiring";
        case AlertKind::TesterDue:
            return "tester_due";
    }
    return "";
}

std::vector<Alert> DueAlerts(const AlertRules& rules, const AlertDay& day, const DateTime& now,
                             const AlertScope& scope) {
    std::vector<Alert> out;
    // The helpers compare mostly times of day, which mean something only if now falls on the
    // snapshot's day; for any other date nothing is due.
    if (now.date != day.Day()) return out;
    AddNotPassedBy(rules, day, now, scope, out);
    AddFailedNotPassed(rules, day, now, scope, out);
    AddStationSilent(rules, day, now, scope, out);
    AddCertExpiring(rules, day, scope, out);
    AddTesterDue(rules, day, scope, out);
    return out;
}

}  // namespace tribolog

/*
 * Runs the alert rules over the day's tests and keeps the resulting alerts for the Today page.
 * RunPass gathers one AlertDay for the folder, or one for each plant with rules when there is a
 * database, hands them to RunAlertPasses and stores what comes back. TodayLines and AddTo read
 * that result, possibly from other threads. Two locks are used one after the other and never
 * together here: the monitor's while its data is copied, and mutex_ for the stored alerts, their
 * day and the generation.
 */
#include "web/web_alerts.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "alerts/folder_alerts.h"
#include "base/text_util.h"
#include "database/company_store.h"
#include "reports/report_dates.h"
#include "station/employee_change_log.h"
#include "web/company_view.h"
#include "web/station_monitor.h"

namespace tribolog::web {

namespace {

// Whether two passes' alerts look the same on the Today page and in /api/today.
bool SameShown(const std::vector<Alert>& a, const std::vector<Alert>& b) {
    // People are compared by name and in order. The std::equal form with both ends also returns
    // false for different lengths, so one more person in an alert counts as a change.
    const auto sameNames = [](const AlertPerson& p, const AlertPerson& q) { return p.name == q.name; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const Alert& x, const Alert& y) {
        return x.key == y.key && x.plant == y.plant && x.title == y.title &&
               std::equal(x.people.begin(), x.people.end(), y.people.begin(), y.people.end(), sameNames);
    });
}

void Report(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::fprintf(stderr, "tribolog-web: alert %s\n", line.c_str());
}

}  // namespace

WebAlerts::WebAlerts(StationMonitor& monitor, CompanyStore* company, WebhookRetry retry)
    : monitor_(monitor), company_(company), retry_(retry) {
    const SiteSettings& site = monitor_.Station().site;
    // Decided once, from the settings at construction: with a database at least one plant must
    // have rules, for a folder the alerts section must exist.
    enabled_ = company_ ? !PlantsWithAlertRules(site).empty() : site.HasSection(kAlertsSection);
}

// A failure that ends the pass early returns before the last lock, so the alerts of the previous
// pass stay on show.
void WebAlerts::RunPass() {
    if (!enabled_) return;
    StationConfig config;
    SiteSettings site;
    DateTime now;
    // What the pass needs is copied under the monitor's lock; reading the database and sending run without it.
    EmployeeTable table;
    // Declared outside the locked block, like the table it is started on, because both are used
    // after the lock is released.
    AlertDay folderDay;
    {
        std::lock_guard<std::mutex> lock(monitor_.Mutex());
        // Brings the history up to the newest records before it is copied; a database pass does
        // not use it.
        if (!company_) monitor_.Refresh();
        const StationContext& s = monitor_.Station();
        config = s.config;
        site = s.site;
        now = s.clock.Now();
        if (!company_) {
            table.rows = s.employees.rows;
            table.RebuildIndex();
            // The day of the history the pages show: each person's records in file order.
            folderDay.Start(table, now.date);
            const TestHistory& h = monitor_.History();
            const int32_t today = static_cast<int32_t>(now.date.Serial());
            const uint32_t stop = h.StopSequence(today);
            StationLastTest station{DatabaseStationName(site), std::nullopt};
            for (int person = 0; person < h.PersonCount(); ++person) {
                const int row = table.index.FindFullName(table.rows, h.PersonKey(person));
                for (const LoggedTest& t : h.Tests(person)) {
                    if (t.sequence >= stop) continue;
                    const DateTime moment{Date::FromSerial(t.date), TimeOfDay::FromSeconds(std::max(t.seconds, 0))};
                    // Every day before the stop counts here, not just today, so a station that has
                    // been silent for days still has its last test. Negative seconds mean no
                    // usable time: they are raised to 0 only to build the moment, which is then
                    // not taken.
                    if (t.seconds >= 0 && (!station.lastTest || moment > *station.lastTest)) station.lastTest = moment;
                    if (t.date == today) folderDay.Apply(row, t.codes, t.seconds, t.comFail);
                }
            }
            folderDay.stations.push_back(station);
        }
    }
    std::vector<PlantAlertDay> passes;
    std::vector<std::unique_ptr<AlertDay>> days;
    StoredDay stored;
    if (!company_) {
        auto rules = LoadAlertRules(site, kAlertsSection, config.AppDir);
        if (!rules) return Report({rules.Message()});
        // The tester's data is fetched only when a rule asks for it, so other installations cannot
        // fail on it.
        if (rules->testerDueDays) {
            if (auto added = AddFolderTester(folderDay, config, site); !added) return Report({added.Message()});
        }
        passes.push_back({"", rules.Value(), &folderDay});
    } else {
        auto read = company_->ReadDay(now.date, "");
        // Any of the three reads failing ends the whole pass, since rules run on half the data
        // could raise false alerts.
        if (!read) return Report({read.Message()});
        const auto stations = company_->ReadStations();
        if (!stations) return Report({stations.Message()});
        const auto testers = company_->ReadStationTesters();
        if (!testers) return Report({testers.Message()});
        // The days below are started on employee tables reached through `stored`, so it is
        // declared outside this branch and lives until the passes have run.
        stored = std::move(read.Value());
        std::map<std::string, size_t> byPlant;  // upper-cased plant -> its day
        for (const std::string& upper : PlantsWithAlertRules(site)) {
            const auto p = std::find_if(stored.asked.begin(), stored.asked.end(),
                                        [&](const StoredPlant& sp) { return ToUpper(sp.plant) == upper; });
            // A plant with rules but no data in the database is passed over. Rules that cannot be
            // loaded cost only their own plant its pass; the others go on.
            if (p == stored.asked.end()) continue;
            auto rules = LoadAlertRules(site, std::string(kAlertsSection) + "." + upper, config.AppDir);
            if (!rules) {
                Report({rules.Message()});
                continue;
            }
            // Held by pointer because `passes` keeps the address of each day, which must not move
            // when the vector grows.
            days.push_back(std::make_unique<AlertDay>());
            days.back()->Start(*p->employees, now.date);
            // `passes` and `days` grow together, so the position noted here is valid for both. The
            // first plant gets 0, the second 1, and plants skipped above take no number.
            byPlant[upper] = passes.size();
            passes.push_back({p->plant, rules.Value(), days.back().get()});
        }
        for (const StoredDayTest& t : stored.tests) {
            // Plants are matched in upper case, as the keys were stored. Tests of plants without
            // rules find no day and are dropped.
            auto it = byPlant.find(ToUpper(t.test.plant));
            if (it == byPlant.end()) continue;
            AlertDay& day = *days[it->second];
            const int row = day.Table().index.FindFullName(day.Table().rows, t.test.record.name);
            const LoggedTest logged = DayTestOf(t);
            day.Apply(row, logged.codes, logged.seconds, logged.comFail);
        }
        for (const StoredStation& s : *stations) {
            auto it = byPlant.find(ToUpper(s.plant));
            if (it != byPlant.end()) days[it->second]->stations.push_back({s.station, s.lastTest});
        }
        for (const StoredStationTester& t : *testers) {
            auto it = byPlant.find(ToUpper(t.plant));
            if (it == byPlant.end()) continue;
            days[it->second]->testers.push_back({t.station, t.testerId, t.lastVerification, t.failed, t.due});
        }
    }
    auto pass = RunAlertPasses(config, site, passes, now, retry_);
    if (!pass) return Report({pass.Message()});
    // Single failures are only logged; the alerts of the pass are still stored below.
    Report(pass->failures);
    // Taken only now, so pages do not wait while the database is read or messages are sent.
    std::lock_guard<std::mutex> lock(mutex_);
    // The generation moves only when something shown differs, which spares open pages a needless
    // redraw. A new day counts as a change even if both lists are empty.
    if (day_ != now.date || !SameShown(alerts_, pass->alerts)) ++generation_;
    day_ = now.date;
    alerts_ = std::move(pass->alerts);
}

// Takes no lock itself: the caller must hold mutex_, which is not recursive, so locking here would
// hang TodayLines and AddTo.
std::vector<TodayAlert> WebAlerts::TodayAlerts(const Date& day, const std::string& plant) const {
    std::vector<const Alert*> shown;
    // After midnight yesterday's alerts vanish at once, even before the first pass of the new day.
    if (day != day_) return {};
    for (const Alert& a : alerts_) {
        if (plant.empty() || a.plant == plant) shown.push_back(&a);
    }
    // Latest due first; alerts due at the same moment keep the order of the pass.
    std::stable_sort(shown.begin(), shown.end(), [](const Alert* x, const Alert* y) { return x->due > y->due; });
    std::vector<TodayAlert> alerts;
    for (const Alert* a : shown) {
        TodayAlert t{"", a->due.time.Seconds(), a->plant, a->title, {}};
        for (const AlertPerson& p : a->people) t.people.push_back(p.name);
        t.line = FormatHhMm(a->due.time.hour, a->due.time.minute) + " " + (a->plant.empty() ? "" : a->plant + ": ") +
                 a->title;
        std::string names;
        // The line names at most 20 people, so 21 give 20 names and "; ..."; `people` still holds
        // them all.
        for (size_t i = 0; i < a->people.size() && i < 20; ++i) names += (i ? "; " : "") + a->people[i].name;
        if (a->people.size() > 20) names += "; ...";
        // For this kind the line ends with the title, and the names are found only in `people`.
        if (a->kind != AlertKind::FailedNotPassed && !names.empty()) t.line += ": " + names;
        alerts.push_back(std::move(t));
    }
    return alerts;
}

std::vector<std::string> WebAlerts::TodayLines(const Date& day, const std::string& plant) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> lines;
    for (TodayAlert& a : TodayAlerts(day, plant)) lines.push_back(std::move(a.line));
    return lines;
}

// Call it once for each list, after its day and version are set: the lines are appended, so a
// second call would show them twice. Adding the generation gives the list a new version when only
// the alerts changed.
void WebAlerts::AddTo(TodayList& list, const std::string& plant) const {
    std::lock_guard<std::mutex> lock(mutex_);
    list.alertParts = TodayAlerts(list.day, plant);
    for (const TodayAlert& a : list.alertParts) list.alerts.push_back(a.line);
    list.version += generation_;
}

uint64_t WebAlerts::Generation() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return generation_;
}

}  // namespace tribolog::web

/*
 * Turns the lists and views made elsewhere into JSON text. Each answer is built as a JSON value
 * from small shared pieces (readings, limits, straps, testers, counts) and written out by dump()
 * at the end. Station text goes through Utf8 on the way, since dump() throws on a string that is
 * not valid UTF-8. A value that does not exist is given as null, while the fields that belong to a
 * company-wide view are left out altogether when the view is of one folder.
 */
#include "web/api_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "base/calendar.h"
#include "web/iso_time.h"
#include "web/web_text.h"

namespace tribolog::web {

namespace {
using nlohmann::json;

// NaN, a reading that does not exist, becomes null. The rounding to two decimals is done in
// double, which also removes the float's own error: 35.1f is about 35.0999985, times 100 rounds to
// 3510, and 35.1 is sent.
json Megohms(float value) {
    return std::isnan(value) ? json(nullptr) : json(std::round(value * 100.0) / 100.0);
}

// Zero, a negative number and NaN all fail the comparison, so each is given as null, that is, no
// limit.
json Limit(float value) {
    return value > 0 ? json(std::round(value * 100.0) / 100.0) : json(nullptr);
}

// The text is passed on without Utf8, so it must already be valid UTF-8.
json OrNull(const std::string& text) {
    return text.empty() ? json(nullptr) : json(text);
}

// A station's tester as both /api/stations answers give it.
json TesterJson(const std::string& id, const std::optional<DateTime>& lastVerification, const std::string& result,
                const Date& due, bool overdue, bool failed) {
    // The due date is given even when there is no verification yet; only the time and the result
    // can be null.
    return {{"id", Utf8(id)},
            {"lastVerification", lastVerification
                                     ? json(FormatIsoLocalWithOffset(lastVerification->date, lastVerification->time))
                                     : json(nullptr)},
            {"result", OrNull(result)},
            {"due", FormatIsoDate(due)},
            {"overdue", overdue},
            {"failed", failed}};
}

json Strap(char code, float value) {
    return {{"result", StrapResult(code)}, {"megohms", Megohms(value)}};
}
}  // namespace

// The codes are case-sensitive: 'g' is a good strap, but 'G' or 'l' would read "not used".
const char* StrapResult(char code) {
    switch (code) {
        case 'g':
            return "ok";
        case 'L':
            return "low";
        case 'H':
            return "high";
        default:
            return "not used";
    }
}

namespace {
// Returns an object of its own: TodayJson nests it under "counts", while PlantsJson adds the plant
// and date to it directly.
json CountsJson(const TodayCounts& c) {
    return {{"required", c.required},   {"passed", c.passed},   {"failed", c.failed},
            {"notTested", c.notTested}, {"onLeave", c.onLeave}, {"certificateExpired", c.certificateExpired}};
}
}  // namespace

std::string TodayJson(const TodayList& list, const TodayFilters& filters) {
    const EmployeeTable& table = *list.table;
    json employees = json::array();
    for (const TodayEntry* e : ShownEntries(list, filters)) {
        // The entry's row is an index into this list's own employee table, so entries and table
        // must come from the same list.
        const EmployeeRecord& r = table.rows[static_cast<size_t>(e->row)];
        // A leave letter of 'A' is given as null; any other letter goes out as a one-character
        // string.
        json item = {{"name", Utf8(r.FullName)},
                     {"id", Utf8(r.Id)},
                     {"workGroup", Utf8(r.WorkGroup())},
                     {"state", TodayStateName(e->state)},
                     {"stateLabel", TodayStateLabel(e->state)},
                     {"codes", Utf8(e->codes)},
                     {"leave", e->leaveLetter == 'A' ? json(nullptr) : json(Utf8(std::string(1, e->leaveLetter)))},
                     {"lastTest", OrNull(IsoLocalDateTime(list.day, e->lastSeconds))},
                     {"certificateExpiration", FormatIsoDate(r.CertExpiration)},
                     {"certificateExpired", e->certificateExpired}};
        // Without a company list these keys are absent, not null.
        if (list.company) {
            item["plant"] = Utf8(e->plant);
            item["station"] = e->station.empty() ? json(nullptr) : json(Utf8(e->station));
        }
        employees.push_back(std::move(item));
    }
    // The alerts are taken whole from the list; the filters narrow the employees but not these.
    json alerts = json::array();
    for (const TodayAlert& a : list.alertParts) {
        json people = json::array();
        for (const std::string& name : a.people) people.push_back(Utf8(name));
        json item = {{"due", IsoLocalDateTime(list.day, a.dueSeconds)},
                     {"title", Utf8(a.title)},
                     {"people", std::move(people)},
                     {"text", Utf8(a.line)}};
        if (list.company) item["plant"] = Utf8(a.plant);
        alerts.push_back(std::move(item));
    }
    // The counts are made from all entries, not from the ones shown: with 40 entries and a filter
    // that leaves 3, "employees" has 3 items and the counts still cover the 40.
    json out = {{"date", FormatIsoDate(list.day)},
                {"dateLabel", Utf8(list.dayLabel)},
                {"version", list.version},
                {"workGroup", Utf8(filters.workGroup)},
                {"name", Utf8(filters.name)},
                {"state", filters.state},
                {"counts", CountsJson(CountStates(list.entries))},
                {"employees", std::move(employees)},
                {"alerts", std::move(alerts)}};
    if (list.company) out["plant"] = Utf8(filters.plant);
    return out.dump();
}

// `date` goes out as it was given, the same for each plant, so the caller must have formatted it.
// No plants give an empty array.
std::string PlantsJson(const std::string& date, const std::vector<PlantCounts>& plants) {
    json list = json::array();
    for (const PlantCounts& p : plants) {
        json item = CountsJson(p.counts);
        item["plant"] = Utf8(p.plant);
        item["date"] = date;
        list.push_back(std::move(item));
    }
    return list.dump();
}

std::string CompanyStationsJson(const std::vector<StoredStation>& stations,
                                const std::vector<StoredStationTester>& testers) {
    json list = json::array();
    for (const StoredStation& s : stations) {
        // Stays null when no tester is found for this plant and station.
        json tester = nullptr;
        if (const StoredStationTester* t = FindStationTester(testers, s.plant, s.station)) {
            tester = TesterJson(t->testerId, t->lastVerification, t->result, t->due, t->overdue, t->failed);
        }
        list.push_back({{"plant", Utf8(s.plant)},
                        {"station", Utf8(s.station)},
                        {"lastTest", FormatIsoLocalWithOffset(s.lastTest.date, s.lastTest.time)},
                        {"lastReceived", FormatIsoWithOffset(s.lastReceived)},
                        {"sentLastHour", s.sentLastHour},
                        {"tester", tester}});
    }
    // The inner braces hold a pair that starts with a string, which the library reads as a key and
    // its value, so this makes an object and not an array.
    return json{{"stations", std::move(list)}}.dump();
}

std::string UnchangedJson(uint64_t version) {
    return json{{"version", version}, {"unchanged", true}}.dump();
}

std::string EmployeeJson(const EmployeeView& view) {
    const EmployeeRecord& e = view.employee;
    json tests = json::array();
    for (const PeriodTest& shown : view.tests) {
        const LoggedTest& t = shown.test;
        const Date day = Date::FromSerial(t.date);
        // The readings are stored by position, 0 wrist, 1 left heel, 2 right heel, and must stay
        // paired with the codes W, L and R.
        tests.push_back({{"date", FormatIsoDate(day)},
                         {"testedAt", OrNull(IsoLocalDateTime(day, t.seconds))},
                         {"comFail", t.comFail},
                         {"wrist", Strap(t.codes.W, t.megohms[0])},
                         {"leftHeel", Strap(t.codes.L, t.megohms[1])},
                         {"rightHeel", Strap(t.codes.R, t.megohms[2])},
                         {"inOrder", TestInOrder(t, e)}});
        if (view.company) {
            // back() is the test just added, so this has to follow the push_back.
            tests.back()["plant"] = Utf8(shown.plant);
            tests.back()["station"] = Utf8(shown.station);
        }
    }
    json trends = json::array();
    for (const TrendNotice& n : view.trends) {
        trends.push_back({{"strap", StrapName(n.strap)}, {"latest", Megohms(n.latest)}, {"limit", Limit(n.limit)}});
    }
    // The two "required" numbers are compared with 0 so that clients get true or false.
    json out = {{"name", Utf8(e.FullName)},
                {"id", Utf8(e.Id)},
                {"workGroup", Utf8(e.WorkGroup())},
                {"wristRequired", e.WristRequired != 0},
                {"footRequired", e.FootRequired != 0},
                {"limits",
                 {{"wristLow", Limit(e.WristMin)},
                  {"wristHigh", Limit(e.WristMax)},
                  {"heelLow", Limit(e.FootMin)},
                  {"heelHigh", Limit(e.FootMax)}}},
                {"certificateExpiration", FormatIsoDate(e.CertExpiration)},
                {"from", FormatIsoDate(view.period.from)},
                {"to", FormatIsoDate(view.period.to)},
                {"tests", std::move(tests)},
                {"trends", std::move(trends)}};
    if (view.company) {
        json changes = json::array();
        for (const StoredChange& c : view.changes) {
            // An old or new value that is absent becomes null, while an empty one stays an empty
            // string, so a client can tell the two apart.
            changes.push_back({{"plant", Utf8(c.plant)},
                               {"field", c.field},
                               {"old", c.oldValue ? json(Utf8(*c.oldValue)) : json(nullptr)},
                               {"new", c.newValue ? json(Utf8(*c.newValue)) : json(nullptr)},
                               {"changedAt", FormatIsoWithOffset(c.changedAt)},
                               {"program", Utf8(c.program)},
                               {"station", Utf8(c.station)}});
        }
        out["plant"] = Utf8(view.plant);
        out["changes"] = std::move(changes);
    }
    return out.dump();
}

std::string StationsJson(const std::vector<StationStatus>& stations, bool listFound) {
    json list = json::array();
    for (const StationStatus& s : stations) {
        json last = nullptr;
        if (s.lastTest) last = FormatIsoLocalWithOffset(s.lastTest->date, s.lastTest->time);
        json tester = nullptr;
        if (s.tester) {
            tester = TesterJson(s.tester->id, s.tester->lastVerification, s.tester->result, s.tester->due,
                                s.tester->overdue, s.tester->failed);
        }
        // With no log the size is null, so 0 means a log that exists and is empty.
        list.push_back({{"directory", Utf8(s.directory)},
                        {"reachable", s.reachable},
                        {"logBytes", s.hasLog ? json(s.logBytes) : json(nullptr)},
                        {"lastTest", last},
                        {"tester", tester},
                        {"own", s.own}});
    }
    return json{{"stationList", listFound}, {"stations", std::move(list)}}.dump();
}

// Quotes and control characters are escaped by dump(), but the text must already be valid UTF-8.
std::string ErrorJson(const std::string& text) {
    return json{{"error", text}}.dump();
}

}  // namespace tribolog::web

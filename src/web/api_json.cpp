#include "web/api_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "base/number_format.h"
#include "web/station_monitor.h"
#include "web/web_text.h"

namespace tribolog::web {

namespace {
using nlohmann::json;

json Megohms(float value) {
    return std::isnan(value) ? json(nullptr) : json(std::round(value * 100.0) / 100.0);
}

json Limit(float value) {
    return value > 0 ? json(std::round(value * 100.0) / 100.0) : json(nullptr);
}

json Strap(char code, float value) {
    return {{"result", StrapResult(code)}, {"megohms", Megohms(value)}};
}
}  // namespace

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

std::string IsoDate(const Date& d) {
    std::string year = std::to_string(d.year);
    if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
    return year + "-" + TwoDigits(d.month) + "-" + TwoDigits(d.day);
}

std::string IsoTime(int32_t seconds) {
    if (seconds < 0) return "";
    return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
}

std::string TodayJson(const StationMonitor& monitor, const std::vector<TodayEntry>& entries,
                      const std::string& workGroup, const std::string& nameFilter) {
    const EmployeeTable& table = monitor.Station().employees;
    const Date& day = monitor.Tally().Day();
    const TodayCounts c = CountStates(entries);
    json list = json::array();
    for (const TodayEntry& e : entries) {
        const EmployeeRecord& r = table.rows[static_cast<size_t>(e.row)];
        list.push_back({{"name", Utf8(r.FullName)},
                        {"id", Utf8(r.Id)},
                        {"workGroup", Utf8(r.WorkGroup())},
                        {"state", TodayStateName(e.state)},
                        {"stateLabel", TodayStateLabel(e.state)},
                        {"codes", Utf8(e.codes)},
                        {"leave", e.leaveLetter == 'A' ? json(nullptr) : json(Utf8(std::string(1, e.leaveLetter)))},
                        {"lastTest", e.lastSeconds < 0 ? json(nullptr) : json(IsoTime(e.lastSeconds))},
                        {"certificateExpiration", IsoDate(r.CertExpiration)},
                        {"certificateExpired", e.certificateExpired}});
    }
    json out = {{"date", IsoDate(day)},
                {"dateLabel", Utf8(monitor.Station().formats.LongDate(day))},
                {"version", monitor.Version()},
                {"workGroup", Utf8(workGroup)},
                {"name", Utf8(nameFilter)},
                {"counts",
                 {{"required", c.required},
                  {"passed", c.passed},
                  {"failed", c.failed},
                  {"notTested", c.notTested},
                  {"onLeave", c.onLeave},
                  {"certificateExpired", c.certificateExpired}}},
                {"employees", std::move(list)}};
    return out.dump();
}

std::string UnchangedJson(uint64_t version) {
    return json{{"version", version}, {"unchanged", true}}.dump();
}

std::string EmployeeJson(const EmployeeView& view) {
    const EmployeeRecord& e = view.employee;
    json tests = json::array();
    for (const LoggedTest& t : view.tests) {
        tests.push_back({{"date", IsoDate(Date::FromSerial(t.date))},
                         {"time", t.seconds < 0 ? json(nullptr) : json(IsoTime(t.seconds))},
                         {"comFail", t.comFail},
                         {"wrist", Strap(t.codes.W, t.megohms[0])},
                         {"leftHeel", Strap(t.codes.L, t.megohms[1])},
                         {"rightHeel", Strap(t.codes.R, t.megohms[2])},
                         {"inOrder", TestInOrder(t, e)}});
    }
    json trends = json::array();
    for (const TrendNotice& n : view.trends) {
        trends.push_back({{"strap", StrapName(n.strap)}, {"latest", Megohms(n.latest)}, {"limit", Limit(n.limit)}});
    }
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
                {"certificateExpiration", IsoDate(e.CertExpiration)},
                {"from", IsoDate(view.period.from)},
                {"to", IsoDate(view.period.to)},
                {"tests", std::move(tests)},
                {"trends", std::move(trends)}};
    return out.dump();
}

std::string StationsJson(const std::vector<StationStatus>& stations, bool listFound) {
    json list = json::array();
    for (const StationStatus& s : stations) {
        json last = nullptr;
        if (s.lastTest) last = IsoDate(s.lastTest->date) + "T" + IsoTime(s.lastTest->time.Seconds());
        list.push_back({{"directory", Utf8(s.directory)},
                        {"reachable", s.reachable},
                        {"logBytes", s.hasLog ? json(s.logBytes) : json(nullptr)},
                        {"lastTest", last}});
    }
    return json{{"stationList", listFound}, {"stations", std::move(list)}}.dump();
}

std::string ErrorJson(const std::string& text) {
    return json{{"error", text}}.dump();
}

}  // namespace tribolog::web

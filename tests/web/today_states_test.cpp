// The Today view against the exception report: who is listed, with which codes, and the state of every row, kept
// up record by record as the log grows, after midnight, after a reload of the employee file.
#include "web/today_states.h"

#include <gtest/gtest.h>

#include <map>

#include "base/file_util.h"
#include "reports/exception_report.h"
#include "reports/report_request.h"
#include "reports/report_sink.h"
#include "web/station_monitor.h"
#include "web/web_fixture.h"

namespace tribolog::web {
namespace {

using test::WebStation;

const char* const kGood = "Wok, Lok, Rok, 01.25, 12.50, 10.00";

// Name -> state of every row the Today view shows.
std::map<std::string, std::string> States(StationMonitor& monitor, const std::string& group = "") {
    monitor.Refresh();
    std::map<std::string, std::string> out;
    const auto& table = monitor.Station().employees;
    for (const TodayEntry& e : TodayEntries(table, monitor.Tally(), group, "!M!", "")) {
        out[table.rows[static_cast<size_t>(e.row)].FullName] = std::string(TodayStateName(e.state)) + " " + e.codes;
    }
    return out;
}

// Name -> codes of every row EXCEPT.TXT lists for the day.
std::map<std::string, std::string> ReportRows(WebStation& fx) {
    ReportRequest request;
    request.ReportEmployeeIndex = -1;
    request.ReportDate = fx.clock.Today();
    ReportSink txt, csv;
    const BuiltReport built = BuildExceptionReport(
        {fx.station.config, fx.station.employees, fx.station.formats, fx.clock.Now()}, request, txt, csv);
    EXPECT_TRUE(built.worked);
    const std::string& text = txt.Text();
    std::map<std::string, std::string> rows;
    size_t pos = 0;
    for (int line = 0; pos < text.size(); ++line) {
        const size_t end = text.find("\r\n", pos);
        const std::string l = text.substr(pos, end - pos);
        pos = end + 2;
        if (line < 6) continue;
        const std::string name = l.substr(5, l.find("  ", 5) - 5);
        rows[name] = l.substr(43, 3);
    }
    return rows;
}

TEST(TodayStates, AgreeWithTheExceptionReportRecordByRecord) {
    WebStation fx;
    fx.Add("Both", "Untested", "ESD-1");
    fx.Add("Wrist", "HighHeels", "ESD-2", -1, 0);
    fx.Add("Nothing", "Required", "ESD-3", 0, 0);
    fx.Add("Last", "Wins", "ESD-4");
    fx.Add("Good", "Later", "ESD-5");
    fx.Add("Com", "Fail", "ESD-6");
    fx.Add("On", "Leave", "ESD-7").Attendance[fx.clock.Today().DayOfYear() - 1] = 'V';
    fx.Add("Leave", "Tested", "ESD-8").Attendance[fx.clock.Today().DayOfYear() - 1] = 'S';
    fx.Add("Cert", "Expired", "ESD-9").CertExpiration = Date{2004, 3, 14};
    fx.Add("Cert", "Today", "ESD-10").CertExpiration = Date{2004, 3, 15};
    fx.Add("Ignored", "Group", "!M!-11");
    fx.Add("Yesterday", "Only", "ESD-12");
    fx.Add("Case", "Mixed", "ESD-13");
    fx.Add("Late", "Record", "ESD-14");
    fx.SaveNames();
    const std::vector<std::vector<std::string>> log = {
        {"Yesterday, Only", "03-14-2004", kGood},
        {"Wrist, HighHeels", "03-15-2004", "Wok, Lhi, Rhi, 01.25, 120.00, 130.00"},
        {"Last, Wins", "03-15-2004", kGood},
        {"Last, Wins", "03-15-2004", "Whi, Lok, Rok, 12.00, 12.50, 10.00"},
        {"Good, Later", "03-15-2004", "Whi, Lok, Rok, 12.00, 12.50, 10.00"},
        {"Good, Later", "03-15-2004", kGood},
        {"Com, Fail", "03-15-2004", "ComFail,  *,  *,  *,  *,  *,  *"},
        {"Leave, Tested", "03-15-2004", kGood},
        {"Ignored, Group", "03-15-2004", "Whi, Lok, Rok, 12.00, 12.50, 10.00"},
        {"CASE, MIXED", "03-15-2004", kGood},
        {"Nobody, Known", "03-15-2004", kGood},
        // A record dated after the day ends the report's reading, and so the tally.
        {"Both, Untested", "03-16-2004", kGood},
        {"Late, Record", "03-15-2004", kGood},
    };

    StationMonitor growing(fx.station);
    growing.Refresh();
    for (const auto& r : log) {
        fx.Log(r[0], "ESD-0", r[1], "08:00:00", r[2]);
        growing.Refresh();
    }
    const auto states = States(growing);
    EXPECT_EQ(states, (std::map<std::string, std::string>{
                          {"Both, Untested", "not-tested xxx"},
                          {"Wrist, HighHeels", "passed g--"},
                          {"Nothing, Required", "not-tested ---"},
                          {"Last, Wins", "failed Hgg"},
                          {"Good, Later", "passed ggg"},
                          {"Com, Fail", "failed xxx"},
                          {"On, Leave", "on-leave VVV"},
                          {"Leave, Tested", "passed SSS"},
                          {"Cert, Expired", "certificate-expired xxx"},
                          {"Cert, Today", "not-tested xxx"},
                          {"Yesterday, Only", "not-tested xxx"},
                          {"Case, Mixed", "passed ggg"},
                          {"Late, Record", "not-tested xxx"},
                      }));

    // The report lists exactly the rows that have not passed, with the same codes.
    std::map<std::string, std::string> notPassed;
    for (const auto& [name, state] : states) {
        if (state.rfind("passed", 0) != 0) notPassed[name] = state.substr(state.size() - 3);
    }
    EXPECT_EQ(ReportRows(fx), notPassed);

    // Read at once, the same log gives the same states.
    StationContext again(fx.ui, fx.clock, *fx.formats);
    again.config = fx.station.config;
    StationMonitor whole(again);
    EXPECT_EQ(States(whole), states);
}

TEST(TodayStates, WorkGroupAndNameFilters) {
    WebStation fx;
    fx.Add("Doe", "Jane", "ESD-1");
    fx.Add("Roe", "Richard", "QA-2");
    fx.Add("Jensen", "Peter", "!M!-3");
    fx.SaveNames();
    StationMonitor monitor(fx.station);
    monitor.Refresh();
    auto names = [&](const std::string& group, const std::string& name) {
        std::string out;
        const auto& table = monitor.Station().employees;
        for (const TodayEntry& e : TodayEntries(table, monitor.Tally(), group, "!M!", name)) {
            out += table.rows[static_cast<size_t>(e.row)].LastName + ";";
        }
        return out;
    };
    EXPECT_EQ(names("", ""), "Doe;Roe;");    // all groups: the ignored one left out, as in the report
    EXPECT_EQ(names("!M!", ""), "Jensen;");  // named explicitly, it is shown
    EXPECT_EQ(names("QA", ""), "Roe;");
    EXPECT_EQ(names("", "jAnE"), "Doe;");
}

TEST(TodayStates, NewDayNewEmployeesAndAResetLog) {
    WebStation fx;
    fx.Add("Doe", "Jane", "ESD-1");
    fx.SaveNames();
    fx.Log("Doe, Jane", "ESD-1", "03-15-2004", "07:00:00", kGood);
    StationMonitor monitor(fx.station);
    EXPECT_EQ(States(monitor)["Doe, Jane"], "passed ggg");

    // After midnight nobody has tested yet; the first record of the new day counts.
    fx.clock.Set({{2004, 3, 16}, {0, 0, 5}});
    EXPECT_EQ(States(monitor)["Doe, Jane"], "not-tested xxx");
    fx.Log("Doe, Jane", "ESD-1", "03-16-2004", "07:00:00", "Wok, Llo, Rok, 01.25, 00.50, 10.00");
    EXPECT_EQ(States(monitor)["Doe, Jane"], "failed gLg");

    // An employee added to Names.txt: his test of the day, read before he was added, counts.
    fx.Log("Roe, Richard", "ESD-2", "03-16-2004", "07:05:00", kGood);
    EXPECT_EQ(States(monitor).count("Roe, Richard"), 0u);
    fx.Add("Roe", "Richard", "ESD-2");
    fx.SaveNames();
    EXPECT_EQ(States(monitor)["Roe, Richard"], "passed ggg");

    // The log reset (deleted; the next test starts a new one): nothing of today is left.
    ASSERT_TRUE(DeleteFile(fx.LogPath()));
    EXPECT_EQ(States(monitor)["Doe, Jane"], "not-tested xxx");
    fx.Log("Doe, Jane", "ESD-1", "03-16-2004", "08:00:00", kGood);
    EXPECT_EQ(States(monitor)["Doe, Jane"], "passed ggg");
    EXPECT_EQ(monitor.History().RecordCount(), 1u);
}

}  // namespace
}  // namespace tribolog::web

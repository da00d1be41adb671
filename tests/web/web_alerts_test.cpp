// tribolog-web's alert pass over the folder it shows: the rules of [alerts] applied to the day the monitor keeps,
// each alert mailed once to the real SMTP server on loopback whatever the number of passes, the same day as
// `tribolog-cli alerts run` sees it (both leave the same AlertsSent.txt), and the day's alerts at the top of the
// Today page.
#include "web/web_alerts.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "alerts/folder_alerts.h"
#include "base/date_formats.h"
#include "smtp_sink.h"
#include "station/site_settings.h"
#include "web/api_json.h"
#include "web/report_runner.h"
#include "web/station_monitor.h"
#include "web/today_list.h"
#include "web/today_page.h"
#include "web/web_fixture.h"
#include "web/web_server.h"

namespace tribolog::web {
namespace {

TEST(WebAlerts, EachAlertOnceAndOnTheTodayPage) {
    test::SmtpSink sink;
    ASSERT_TRUE(sink.Running()) << "python3 -m aiosmtpd is needed for the alert tests";
    test::WebStation fx({{2027, 1, 4}, {6, 50, 0}});
    fx.Add("Doe", "Jane", "ESD-1");
    fx.Add("Roe", "Rick", "ESD-2");
    fx.Add("Poe", "Pam", "ESD-3");
    fx.SaveNames();
    fx.station.site = SiteSettings::FromText("[mail]\nurl=smtp://127.0.0.1:" + std::to_string(sink.Port()) +
                                             "\n[alerts]\nnot_passed_by=07:00\nfailed_not_passed_minutes=10\n"
                                             "mail_to=coord@example.com\n");
    fx.Log("Doe, Jane", "ESD-1", "01-04-2027", "06:30:00", "Wok, Lok, Rok, 01.25, 12.50, 10.00");
    fx.Log("Roe, Rick", "ESD-2", "01-04-2027", "06:45:00", "Wok, Llo, Rok, 01.25, 00.50, 10.00");
    StationMonitor monitor(fx.station);
    WebAlerts alerts(monitor, nullptr);
    ASSERT_TRUE(alerts.Enabled());

    alerts.RunPass();
    EXPECT_TRUE(sink.Received().empty());
    EXPECT_TRUE(alerts.TodayLines(fx.clock.Today()).empty());

    fx.clock.Set({{2027, 1, 4}, {7, 0, 0}});
    alerts.RunPass();
    alerts.RunPass();
    // Roe failed at 06:45 and is due at 06:55: the pass at 07:00 sends both.
    const auto mails = sink.Received();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].subject, "Tribolog alert: Not passed by 07:00: 2 people (01/04/2027)");
    EXPECT_EQ(mails[1].subject,
              "Tribolog alert: Failed at 06:45 and not passed within 10 minutes: Roe, Rick (01/04/2027)");

    // The command finds them sent.
    auto rules = FolderAlertRules(fx.station);
    ASSERT_TRUE(rules && *rules);
    auto cli =
        RunFolderAlertPass(fx.station.config, fx.station.site, fx.station.employees, rules->Value(), fx.clock.Now());
    ASSERT_TRUE(cli);
    EXPECT_TRUE(cli->sent.empty());
    ASSERT_EQ(cli->alerts.size(), 2u);

    const auto lines = alerts.TodayLines(fx.clock.Today());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "07:00 Not passed by 07:00: 2 people: Roe, Rick; Poe, Pam");
    EXPECT_EQ(lines[1], "06:55 Failed at 06:45 and not passed within 10 minutes: Roe, Rick");

    std::lock_guard<std::mutex> lock(monitor.Mutex());
    TodayList list = FolderTodayList(monitor, {});
    list.alerts = lines;
    const std::string page = RenderTodayPage(list, {}, "ACME");
    const size_t section = page.find(
        "<section class=\"alerts\" aria-label=\"Alerts today\"><h2>Alerts today</h2><ul>"
        "<li>07:00 Not passed by 07:00: 2 people: Roe, Rick; Poe, Pam</li>");
    ASSERT_NE(section, std::string::npos) << page;
    EXPECT_LT(section, page.find("<table id=\"today\""));
}

// /api/today carries the alerts the page shows, with their parts, and a poll that knows the version it shows is
// told when a pass brings new ones although no test came.
TEST(WebAlerts, InApiToday) {
    test::SmtpSink sink;
    ASSERT_TRUE(sink.Running()) << "python3 -m aiosmtpd is needed for the alert tests";
    test::WebStation fx({{2027, 1, 4}, {6, 50, 0}});
    fx.Add("Roe", "Rick", "ESD-2");
    fx.Add("Poe", "Pam", "ESD-3");
    fx.SaveNames();
    fx.station.site = SiteSettings::FromText("[mail]\nurl=smtp://127.0.0.1:" + std::to_string(sink.Port()) +
                                             "\n[alerts]\nnot_passed_by=07:00\nmail_to=coord@example.com\n");
    fx.Log("Roe, Rick", "ESD-2", "01-04-2027", "06:45:00", "Wok, Llo, Rok, 01.25, 00.50, 10.00");
    StationMonitor monitor(fx.station);
    WebAlerts alerts(monitor, nullptr);
    ReportRunner reports(MakeDateFormatsFor("C"));
    WebAccess access;
    access.port = 0;
    WebServer server(monitor, reports, access);
    server.SetAlerts(&alerts);
    const int port = server.Bind();
    std::thread serving([&] { server.Run(); });
    const auto today = [&](const std::string& query) {
        httplib::Client client("127.0.0.1", port);
        auto res = client.Get(("/api/today" + query).c_str());
        EXPECT_TRUE(res && res->status == 200);
        return res ? nlohmann::json::parse(res->body) : nlohmann::json();
    };

    alerts.RunPass();
    const nlohmann::json before = today("");
    EXPECT_EQ(before["alerts"], nlohmann::json::array());
    const std::string known = "?known=" + before["version"].dump();
    EXPECT_EQ(today(known)["unchanged"], true);

    fx.clock.Set({{2027, 1, 4}, {7, 0, 0}});
    alerts.RunPass();
    const nlohmann::json after = today(known);
    EXPECT_FALSE(after.contains("unchanged")) << after.dump();
    ASSERT_EQ(after["alerts"].size(), 1u) << after.dump();
    const nlohmann::json& alert = after["alerts"][0];
    EXPECT_EQ(alert["text"], "07:00 Not passed by 07:00: 2 people: Roe, Rick; Poe, Pam");
    EXPECT_EQ(alert["title"], "Not passed by 07:00: 2 people");
    EXPECT_EQ(alert["people"], nlohmann::json::array({"Roe, Rick", "Poe, Pam"}));
    EXPECT_EQ(alert["due"].get<std::string>().substr(0, 19), "2027-01-04T07:00:00");
    EXPECT_FALSE(alert.contains("plant"));
    // The next pass finds the same alerts: the version stays.
    alerts.RunPass();
    EXPECT_EQ(today("?known=" + after["version"].dump())["unchanged"], true);

    server.Stop();
    serving.join();
}

// With the database each alert names its plant, and the names come as UTF-8 from the files' Windows-1252.
TEST(WebAlerts, InTheCompanysApiTodayWithTheirPlant) {
    const EmployeeTable table;
    TodayList list;
    list.day = {2027, 1, 4};
    list.table = &table;
    list.company = true;
    list.alertParts.push_back({"06:55 Plant A: Failed at 06:45 and not passed within 10 minutes: G\xf3mez, Jos\xe9",
                               6 * 3600 + 55 * 60,
                               "Plant A",
                               "Failed at 06:45 and not passed within 10 minutes: G\xf3mez, Jos\xe9",
                               {"G\xf3mez, Jos\xe9"}});
    const nlohmann::json alerts = nlohmann::json::parse(TodayJson(list, {}))["alerts"];
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]["plant"], "Plant A");
    EXPECT_EQ(alerts[0]["people"], nlohmann::json::array({"G\xc3\xb3mez, Jos\xc3\xa9"}));
    EXPECT_EQ(alerts[0]["text"],
              "06:55 Plant A: Failed at 06:45 and not passed within 10 minutes: G\xc3\xb3mez, Jos\xc3\xa9");
    EXPECT_EQ(alerts[0]["due"].get<std::string>().substr(0, 19), "2027-01-04T06:55:00");
}

}  // namespace
}  // namespace tribolog::web

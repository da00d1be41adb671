// tribolog-web --db makes the alert pass of every plant that has [alerts.PLANT] in the central SITE.INI, over the
// plant's day and stations as the database holds them (a PostgreSQL server of the test's own), mailing each alert
// once to a real SMTP server on loopback; a plant without rules gets none.
#include <gtest/gtest.h>

#include <ctime>

#include "database/company_store.h"
#include "database/database_settings.h"
#include "database/db_test_folder.h"
#include "employees/employee_file.h"
#include "smtp_sink.h"
#include "station/settings_file.h"
#include "support/run_program.h"
#include "support/test_employee.h"
#include "support/test_station.h"
#include "web/station_monitor.h"
#include "web/web_alerts.h"

namespace tribolog::web {
namespace {

// The computer's date, as the database view reckons today.
Date LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void Send(const test::TempDir& dir, const std::vector<std::string>& args) {
    const test::RunResult r = test::RunCli(dir, args);
    ASSERT_EQ(r.status, 0) << args[1] << ": " << r.err;
}

TEST(CompanyAlerts, EachPlantWithRulesOverItsDayInTheDatabase) {
    test::SmtpSink sink;
    ASSERT_TRUE(sink.Running());
    test::PgServer server;
    ASSERT_EQ(server.Problem(), "");
    test::TempDir a, b;
    test::SetUpDatabaseFolder(a, server, "A1", "Plant A");
    test::SetUpDatabaseFolder(b, server, "B1", "Plant B");
    Send(a, {"db", "init"});
    const Date today = LocalToday();
    const std::string date = FormatMmDdYyyy(today, "-");
    std::string names = NamesFileHeader();
    for (const char* id : {"ESD-1", "ESD-2", "ESD-3"}) {
        names += FormatEmployeeLine(test::TestEmployee(id == std::string("ESD-1")   ? "Doe"
                                                       : id == std::string("ESD-2") ? "Roe"
                                                                                    : "Poe",
                                                       "Pat", id)) +
                 "\r\n";
    }
    a.Write("Names.txt", names);
    b.Write("Names.txt", names);
    Send(a, {"db", "sync-names"});
    Send(b, {"db", "sync-names"});
    a.Write("LOG.TXT", test::RecordLine("Doe, Pat", "ESD-1", date, "07:00:00") + "\r\n" +
                           test::RecordLine("Roe, Pat", "ESD-2", date, "07:01:00", "Whi, Lok, Rok") + "\r\n");
    Send(a, {"db", "import", a.File("LOG.TXT")});
    // Station A1 has a tester on record that was never verified: due at once.
    a.Write("SITE.INI", a.Read("SITE.INI") + "[tester]\r\nid=T-A1\r\n");
    Send(a, {"db", "ship"});
    // The central folder: the database, the mail, and rules for Plant A only.
    test::TempDir central;
    test::SetUpDatabaseFolder(central, server, "CENTRAL", "Plant A");
    central.Write("SITE.INI", central.Read("SITE.INI") +
                                  "[mail]\r\nurl=smtp://127.0.0.1:" + std::to_string(sink.Port()) +
                                  "\r\n[alerts.plant a]\r\nnot_passed_by=00:00\r\nfailed_not_passed_minutes=30\r\n"
                                  "station_silent_minutes=60\r\ntester_due_days=7\r\nmail_to=coord-a@example.com\r\n");

    test::TestStation fx({today, {23, 59, 0}});
    std::string folder = central.Path();
    folder.pop_back();
    ReadStationSettings(fx.station, folder);
    fx.station.site = SiteSettings::Load(fx.station.config.AppDir);
    StationMonitor monitor(fx.station);
    CompanyStore store(LoadDatabaseSettings(fx.station.site, fx.station.config.AppDir));
    WebAlerts alerts(monitor, &store);
    ASSERT_TRUE(alerts.Enabled());
    alerts.RunPass();
    alerts.RunPass();

    const auto mails = sink.Received();
    ASSERT_EQ(mails.size(), 4u);
    for (const auto& m : mails) EXPECT_EQ(m.to, "coord-a@example.com");
    EXPECT_EQ(mails[0].subject,
              "Tribolog alert at Plant A: Not passed by 00:00: 2 people (" + FormatMmDdYyyy(today) + ")");
    EXPECT_NE(mails[0].body.find("Roe, Pat | ESD-2 | group ESD | failed, not yet passed (Hgg) | last test 07:01:00"),
              std::string::npos)
        << mails[0].body;
    EXPECT_NE(mails[0].body.find("Poe, Pat | ESD-3"), std::string::npos);
    EXPECT_EQ(mails[1].subject,
              "Tribolog alert at Plant A: Failed at 07:01 and not passed within 30 minutes: Roe, "
              "Pat (" +
                  FormatMmDdYyyy(today) + ")");
    EXPECT_EQ(mails[2].subject,
              "Tribolog alert at Plant A: No test for 60 minutes at station A1 (" + FormatMmDdYyyy(today) + ")");
    EXPECT_EQ(mails[3].subject,
              "Tribolog alert at Plant A: Tester verification failed, overdue or due within 7 days: "
              "T-A1 (" +
                  FormatMmDdYyyy(today) + ")");
    EXPECT_NE(mails[3].body.find("T-A1 | A1 | none | "), std::string::npos) << mails[3].body;
    EXPECT_EQ(alerts.TodayLines(today, "Plant A").size(), 4u);
    EXPECT_TRUE(alerts.TodayLines(today, "Plant B").empty());
}

}  // namespace
}  // namespace tribolog::web

#pragma once
// A station folder the alert tests run passes in: its employees, its log of one day (01/04/2027), SITE.INI with
// [mail] to the real SMTP server on loopback and the test's own [alerts] rules, and the pass at a time of day.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alerts/folder_alerts.h"
#include "smtp_sink.h"
#include "support/temp_dir.h"
#include "support/test_employee.h"
#include "support/test_station.h"

namespace tribolog::test {

inline const Date kAlertDay{2027, 1, 4};

class AlertFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sink_ = new SmtpSink; }
    static void TearDownTestSuite() {
        delete sink_;
        sink_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(sink_->Running()) << "python3 -m aiosmtpd is needed for the alert tests";
        sink_->Clear();
        StationConfig& c = test_.station.config;
        c.AppDir = dir_.Path();
        c.LogDir = dir_.Path();
        c.LogPath = dir_.File("Log.txt");
        c.IgnoreWorkGroup = "!M!";
    }

    // SITE.INI with mail to the sink (or to `mailUrl`) and these [alerts] lines.
    void Rules(const std::string& alerts, const std::string& mailUrl = "") {
        rulesText_ = alerts;
        test_.station.site = SiteSettings::FromText(
            "[mail]\nurl=" + (mailUrl.empty() ? "smtp://127.0.0.1:" + std::to_string(sink_->Port()) : mailUrl) +
            "\nfrom=station@example.com\n[database]\nstation=LINE-1\n" + moreSite_ + "[alerts]\n" + alerts);
    }
    EmployeeRecord& Person(const std::string& last, const std::string& first, const std::string& id) {
        test_.station.employees.rows.push_back(TestEmployee(last, first, id));
        test_.station.employees.RebuildIndex();
        return test_.station.employees.rows.back();
    }
    // One record of the day; `results` as the log writes them ("Wok, Lok, Rok").
    void Log(const std::string& fullName, const std::string& id, const std::string& time, const std::string& results,
             const std::string& date = "01-04-2027") {
        std::string text = dir_.Read("Log.txt");
        text += fullName + ", " + id + ", " + date + ", " + time + ", " + results + ", 01.25, 12.50, 10.00\r\n";
        dir_.Write("Log.txt", text);
    }
    // A pass at `time` of `day`: the lines of the alerts sent; failures go to failures_.
    std::vector<std::string> PassAt(const std::string& time, const Date& day = kAlertDay) {
        auto rules = LoadAlertRules(test_.station.site, kAlertsSection, dir_.Path());
        EXPECT_TRUE(rules) << rules.Message();
        if (!rules) return {};
        const DateTime now{day, *ParseTimeText(time)};
        auto pass = RunFolderAlertPass(test_.station.config, test_.station.site, test_.station.employees, rules.Value(),
                                       now, WebhookRetry{3, 50});
        EXPECT_TRUE(pass) << pass.Message();
        if (!pass) return {};
        failures_ = pass->failures;
        return pass->sent;
    }

    static SmtpSink* sink_;
    TempDir dir_;
    TestStation test_;
    std::string rulesText_;
    std::string moreSite_;  // sections SITE.INI has besides [mail], [database] and [alerts]
    std::vector<std::string> failures_;
};

}  // namespace tribolog::test

// The [alerts] settings: what each line sets, and the values that are refused with the reason.
#include "alerts/alert_rules.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.h"

namespace tribolog {
namespace {

// Loads alert rules from SITE.INI text held in memory and compares what comes out, field by field
// for accepted lines and word for word for refusal messages. The first test puts the settings into
// one text, with a second section for a plant; the second loads one small text per bad value. Both
// need a real folder, because the webhook secret is read from a file there and that file's mode
// decides whether it is accepted.
TEST(AlertRulesTest, EveryRuleAndItsGroupForms) {
    test::TempDir dir;
    dir.Write("hook.secret", "s3cret\n");
    ::chmod(dir.File("hook.secret").c_str(), 0600);
    // The text mixes the case of the keys, puts spaces around an address and ends the list with a
    // comma; the two addresses still come out trimmed, with no empty third one.
    const auto site = SiteSettings::FromText(
        "[alerts]\nnot_passed_by=7:00\nNot_Passed_By.12=06:30\nfailed_not_passed_minutes=15\n"
        "station_silent_minutes=60\nhours=06:00-18:30\ncert_expiring_days=30\ntester_due_days=5\nmail_to= a@x.org , "
        "b@x.org,\n"
        "mail_to.12=line12@x.org\nwebhook=http://127.0.0.1:9/hook\nwebhook_secret_file=hook.secret\n"
        "[alerts.North]\nnot_passed_by=08:00\n");
    auto rules = LoadAlertRules(site, kAlertsSection, dir.Path());
    ASSERT_TRUE(rules) << rules.Message();
    const AlertRules& r = rules.Value();
    EXPECT_EQ(r.notPassedBy, (TimeOfDay{7, 0, 0}));
    EXPECT_EQ(r.NotPassedByFor("12"), (TimeOfDay{6, 30, 0}));
    // ESD has no line of its own, so it gets the 7:00 of the plain key, while 12 gets 6:30.
    EXPECT_EQ(r.NotPassedByFor("ESD"), (TimeOfDay{7, 0, 0}));
    EXPECT_EQ(r.failedNotPassedMinutes, 15);
    EXPECT_EQ(r.stationSilentMinutes, 60);
    EXPECT_EQ(r.hoursStart, (TimeOfDay{6, 0, 0}));
    EXPECT_EQ(r.hoursEnd, (TimeOfDay{18, 30, 0}));
    EXPECT_EQ(r.certExpiringDays, 30);
    EXPECT_EQ(r.testerDueDays, 5);
    EXPECT_EQ(r.mailTo, (std::vector<std::string>{"a@x.org", "b@x.org"}));
    EXPECT_EQ(r.MailToFor("12"), (std::vector<std::string>{"line12@x.org"}));
    EXPECT_EQ(r.MailToFor("ESD"), r.mailTo);
    EXPECT_EQ(r.webhookSecret, "s3cret");
    // The plant's name comes back in capitals although the section is written [alerts.North].
    EXPECT_EQ(PlantsWithAlertRules(site), (std::vector<std::string>{"NORTH"}));
    auto north = LoadAlertRules(site, "alerts.North", dir.Path());
    ASSERT_TRUE(north);
    EXPECT_EQ(north->notPassedBy, (TimeOfDay{8, 0, 0}));
    // A plant's section stands by itself: the 15 minutes set in [alerts] are not carried over.
    EXPECT_FALSE(north->failedNotPassedMinutes);
}

TEST(AlertRulesTest, RefusedValues) {
    test::TempDir dir;
    dir.Write("open.secret", "s3cret\n");
    ::chmod(dir.File("open.secret").c_str(), 0644);
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"not_passed_by=7", "[alerts] not_passed_by=7 in SITE.INI is not a time of day (HH:MM)"},
        {"not_passed_by.12=25:00", "[alerts] not_passed_by.12=25:00 in SITE.INI is not a time of day (HH:MM)"},
        {"failed_not_passed_minutes=0",
         "[alerts] failed_not_passed_minutes=0 in SITE.INI is not a whole number above 0"},
        {"cert_expiring_days=ten", "[alerts] cert_expiring_days=ten in SITE.INI is not a whole number above 0"},
        {"hours=18:00-06:00", "[alerts] hours=18:00-06:00 in SITE.INI is not a span of the day (HH:MM-HH:MM)"},
        {"webhook=http://h/", "[alerts] webhook= in SITE.INI needs webhook_secret_file= (the signing secret)"},
        {"not_pased_by=07:00", "[alerts] not_pased_by= in SITE.INI is not an alert setting"},
        {"tester_due_days=-1", "[alerts] tester_due_days=-1 in SITE.INI is not a whole number above 0"},
        {"webhook=http://h/\nwebhook_secret_file=open.secret",
         "the webhook secret file OPEN may be read by other users (chmod 600 it)"},
    };
    for (const auto& c : cases) {
        auto rules =
            LoadAlertRules(SiteSettings::FromText(std::string("[alerts]\n") + c.line), kAlertsSection, dir.Path());
        ASSERT_FALSE(rules) << c.line;
        std::string expected = c.message;
        // The real message holds the temporary folder's path, known only at run time, so the table
        // writes OPEN and the path is put in here.
        if (auto at = expected.find("OPEN"); at != std::string::npos) expected.replace(at, 4, dir.File("open.secret"));
        EXPECT_EQ(rules.Message(), expected) << c.line;
    }
}

}  // namespace
}  // namespace tribolog

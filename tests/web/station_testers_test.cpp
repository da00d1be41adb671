// The Stations page with each station's tester: its last verification, result and due date, an overdue or failed
// one marked, as read from the station folders' SITE.INI and TesterLog.txt.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/date_formats.h"
#include "station/site_settings.h"
#include "station/station_config.h"
#include "support/local_zone.h"
#include "support/temp_dir.h"
#include "web/api_json.h"
#include "web/station_overview.h"
#include "web/stations_page.h"

namespace tribolog::web {
namespace {

TEST(StationTesters, EachStationShowsItsTesterAndMarksAnOverdueOrFailedOne) {
    const test::LocalZone utc("UTC0");
    test::TempDir central, good, overdue, failed, none;
    good.Write("SITE.INI", "[tester]\nid=T-1\n");
    good.Write("TesterLog.txt", "T-1, S1, 03-01-2004, 08:00:00, Smith, PASS, 0, \r\n");
    overdue.Write("SITE.INI", "[tester]\nid=T-2\nverify_every_days=7\n");
    overdue.Write("TesterLog.txt", "T-2, S2, 03-01-2004, 08:00:00, Smith, PASS, 0, \r\n");
    failed.Write("SITE.INI", "[tester]\nid=T-3\n");
    failed.Write("TesterLog.txt",
                 "T-3, S3, 03-01-2004, 08:00:00, Smith, PASS, 0, \r\n"
                 "T-3, S3, 03-10-2004, 09:30:00, Lee, FAIL, 0, \r\n");
    central.Write("NetList.txt",
                  good.Path() + "\r\n" + overdue.Path() + "\r\n" + failed.Path() + "\r\n" + none.Path() + "\r\n");
    bool found = false;
    const auto list = ReadStationOverview(central.Path(), 2004, &found, Date{2004, 3, 15});
    ASSERT_TRUE(found);
    ASSERT_EQ(list.size(), 4u);
    ASSERT_TRUE(list[0].tester && list[1].tester && list[2].tester);
    EXPECT_FALSE(list[3].tester.has_value());
    EXPECT_EQ(list[0].tester->due, (Date{2004, 3, 31}));
    EXPECT_FALSE(list[0].tester->overdue || list[0].tester->failed);
    EXPECT_TRUE(list[1].tester->overdue);
    EXPECT_EQ(list[1].tester->due, (Date{2004, 3, 8}));
    EXPECT_TRUE(list[2].tester->failed);
    EXPECT_EQ(list[2].tester->result, "FAIL");

    const auto formats = MakeDateFormatsFor("C");
    const std::string page = RenderStationsPage(list, found, *formats, "Acme");
    EXPECT_NE(page.find("<th>Tester</th><th>Last verification</th><th>Result</th><th>Due</th>"), std::string::npos);
    // Dates and times as <time> elements the page's script writes in the browser's locale.
    const std::string verified =
        "<time datetime=\"2004-03-01T08:00:00+00:00\" data-style=\"date-time\">3/1/2004 08:00:00</time>";
    EXPECT_NE(
        page.find("<td>T-1</td><td>" + verified +
                  "</td><td>PASS</td><td><time datetime=\"2004-03-31\" data-style=\"date\">3/31/2004</time></td>"),
        std::string::npos)
        << page;
    EXPECT_NE(page.find("<td class=\"tester-overdue\">T-2</td><td>" + verified +
                        "</td><td class=\"tester-overdue\">PASS</td><td class=\"tester-overdue\"><time "
                        "datetime=\"2004-03-08\" data-style=\"date\">3/8/2004</time> <strong>overdue</strong>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<td class=\"tester-failed\">T-3</td><td><time datetime=\"2004-03-10T09:30:00+00:00\" "
                        "data-style=\"date-time\">3/10/2004 09:30:00</time></td><td "
                        "class=\"tester-failed\"><strong>FAIL</strong></td>"),
              std::string::npos)
        << page;

    const auto json = nlohmann::json::parse(StationsJson(list, found));
    EXPECT_EQ(json["stations"][1]["tester"]["id"], "T-2");
    EXPECT_EQ(json["stations"][1]["tester"]["due"], "2004-03-08");
    EXPECT_EQ(json["stations"][1]["tester"]["overdue"], true);
    EXPECT_EQ(json["stations"][2]["tester"]["lastVerification"], "2004-03-10T09:30:00+00:00");
    EXPECT_TRUE(json["stations"][3]["tester"].is_null());
}

// A folder without NetList.txt is one station: it shows its own tester, from its SITE.INI and the TesterLog.txt of
// its log folder, and nothing when it registers none.
TEST(StationTesters, AFolderWithoutAStationListShowsItsOwnTester) {
    const test::LocalZone utc("UTC0");
    test::TempDir app, logs;
    app.Write("SITE.INI", "[tester]\nid=T-9\n");
    logs.Write("TesterLog.txt", "T-9, S9, 03-10-2004, 09:30:00, Smith, FAIL, 0, \r\n");
    logs.Write("Log.txt", "Doe, Jane, ESD-1, 03-15-2004, 07:58:12, Wok, Lok, Rok, 01.25, 03.40, 02.10\r\n");
    StationConfig config;
    config.AppDir = app.Path();
    config.LogDir = logs.Path();
    config.LogPath = logs.File("Log.txt");
    const Date today{2004, 3, 15};

    bool found = true;
    auto list = ReadStationOverview(app.Path(), 2004, &found, today);
    ASSERT_FALSE(found);
    auto own = ReadOwnStation(config, SiteSettings::Load(app.Path()), 2004, today);
    ASSERT_TRUE(own && own->tester);
    list.push_back(*own);
    EXPECT_TRUE(list[0].hasLog);
    EXPECT_EQ(list[0].tester->id, "T-9");
    EXPECT_TRUE(list[0].tester->failed);

    const auto formats = MakeDateFormatsFor("C");
    const std::string page = RenderStationsPage(list, found, *formats, "Acme");
    EXPECT_EQ(page.find("it lists no stations"), std::string::npos) << page;
    EXPECT_NE(page.find("This folder has no NetList.txt: it shows its own station."), std::string::npos) << page;
    EXPECT_NE(page.find("<td class=\"tester-failed\">T-9</td>"), std::string::npos) << page;
    const auto json = nlohmann::json::parse(StationsJson(list, found));
    EXPECT_EQ(json["stationList"], false);
    ASSERT_EQ(json["stations"].size(), 1u);
    EXPECT_EQ(json["stations"][0]["own"], true);
    EXPECT_EQ(json["stations"][0]["tester"]["id"], "T-9");
    EXPECT_EQ(json["stations"][0]["tester"]["lastVerification"], "2004-03-10T09:30:00+00:00");
    EXPECT_EQ(json["stations"][0]["lastTest"], "2004-03-15T07:58:12+00:00");

    // No tester registered: nothing of it, and the page says as before that no station is listed.
    app.Write("SITE.INI", "[tester]\nid=\n");
    EXPECT_FALSE(ReadOwnStation(config, SiteSettings::Load(app.Path()), 2004, today).has_value());
    EXPECT_NE(
        RenderStationsPage({}, false, *formats, "Acme").find("This folder has no NetList.txt: it lists no stations."),
        std::string::npos);
}

}  // namespace
}  // namespace tribolog::web

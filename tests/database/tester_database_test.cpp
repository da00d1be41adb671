// The tester on record in the database: each test shipped carries the tester registered at the station, and its
// verifications arrive in tribolog.tester_verifications, each once however often they are sent.
#include <gtest/gtest.h>

#include "db_test_folder.h"
#include "support/run_program.h"

namespace tribolog {
namespace {

using test::RunCli;

TEST(TesterDatabase, ShippedTestsCarryTheTesterInForceAndVerificationsArriveOnce) {
    test::PgServer server;
    ASSERT_EQ(server.Problem(), "");
    test::TempDir dir;
    test::SetUpDatabaseFolder(dir, server);
    dir.Write("SITE.INI", dir.Read("SITE.INI") + "[tester]\r\nid=T-1001\r\n");
    ASSERT_EQ(RunCli(dir, {"db", "init"}).status, 0);

    dir.Write("LOG.TXT", test::RecordLines(2));
    ASSERT_EQ(RunCli(dir, {"--as-of", "03/15/2004 09:00:00", "tester", "record", "--by", "Doe, Jane", "--result",
                           "PASS", "--note", "meter 7"})
                  .status,
              0);
    ASSERT_EQ(
        RunCli(dir, {"--as-of", "03/16/2004 09:00:00", "tester", "record", "--by", "Smith", "--result", "FAIL"}).status,
        0);
    auto shipped = RunCli(dir, {"db", "ship"});
    ASSERT_EQ(shipped.status, 0) << shipped.err;
    ASSERT_EQ(RunCli(dir, {"db", "ship"}).status, 0);  // again: nothing twice

    EXPECT_EQ(server.Query("SELECT DISTINCT coalesce(tester_id, 'none') FROM tribolog.tests"),
              std::vector<std::string>{"T-1001"});
    // Who verified as typed: TesterLog.txt keeps the comma as a semicolon, the view shows it as the comma.
    EXPECT_EQ(
        server.Query("SET ROLE tribolog_reader; SELECT concat_ws('|', plant, station, tester_id, verified_at, "
                     "verified_by, result, points, note) FROM tribolog.tester_verifications ORDER BY verified_at"),
        (std::vector<std::string>{"Plant 1|ST1|T-1001|2004-03-15 09:00:00|Doe, Jane|PASS|0|meter 7",
                                  "Plant 1|ST1|T-1001|2004-03-16 09:00:00|Smith|FAIL|0|"}));

    // Imported logs of other stations are not said to be measured by this station's tester.
    dir.Write("other.txt", test::RecordLines(1, 100));
    ASSERT_EQ(RunCli(dir, {"db", "import", "other.txt"}).status, 0);
    EXPECT_EQ(server.Count("SELECT count(*) FROM tribolog.tests WHERE tester_id IS NULL"), 1);
}

}  // namespace
}  // namespace tribolog

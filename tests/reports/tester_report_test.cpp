// "Tests since last good verification": which tests the register puts in doubt, from the station's LogHist.txt
// and Log.txt, for every order of good and failed verifications.
#include "reports/tester_report.h"

#include <gtest/gtest.h>

#include "reports/report_fixture.h"
#include "testing/tester_register.h"

namespace tribolog {
namespace {

struct TesterReportTest : ::testing::Test, test::ReportFixture {
    TesterReportTest() : ReportFixture(DateTime{{2027, 1, 20}, {9, 0, 0}}) {
        station.config.LogDir = dir.Path();
        dir.Write("SITE.INI", "[tester]\nid=T-7\n");
    }
    static std::string Line(const char* date, const char* time) {
        return LogLine("Doe, Jane", "ESD-1234", date, time, "Wok, Lok, Rok, 01.25, 03.40, 02.10");
    }
    static std::string Check(const char* id, const char* date, const char* time, const char* result,
                             const char* by = "Smith") {
        return std::string(id) + ", LINE-3, " + date + ", " + time + ", " + by + ", " + result + ", 0, \r\n";
    }
};

TEST_F(TesterReportTest, TheTestsInDoubtLieBetweenTheLastPassAndTheFailAfterIt) {
    // One test a day at 08:00 from 01-02 to 01-08; the first three went to LogHist.txt in a merge.
    std::string history, log;
    for (int day = 2; day <= 8; ++day) {
        const std::string date = "01-0" + std::to_string(day) + "-2027";
        (day <= 4 ? history : log) += Line(date.c_str(), "08:00:00") + "\r\n";
    }
    dir.Write("LogHist.txt", history);
    WriteLog(log);

    struct Case {
        const char* name;
        std::string testerLog;
        std::vector<std::string> doubt;  // the dates of the tests between the PASS and the FAIL
        std::vector<std::string> since;  // after the PASS (or after the FAIL)
    };
    const Case cases[] = {
        {"never verified", "", {}, {"02", "03", "04", "05", "06", "07", "08"}},
        {"good", Check("T-7", "01-04-2027", "08:00:00", "PASS"), {}, {"05", "06", "07", "08"}},
        {"failed after a good one",
         Check("T-7", "01-03-2027", "12:00:00", "PASS") + Check("T-7", "01-06-2027", "12:00:00", "FAIL"),
         {"04", "05", "06"},
         {"07", "08"}},
        {"failed, then repaired",
         Check("T-7", "01-03-2027", "12:00:00", "PASS") + Check("T-7", "01-06-2027", "12:00:00", "FAIL") +
             Check("T-7", "01-07-2027", "07:00:00", "PASS"),
         {},
         {"07", "08"}},
        {"another tester's checks do not count",
         Check("T-7", "01-05-2027", "12:00:00", "PASS") + Check("T-8", "01-06-2027", "12:00:00", "FAIL"),
         {},
         {"06", "07", "08"}},
        {"failed without a good one before",
         Check("T-7", "01-03-2027", "12:00:00", "FAIL"),
         {"02", "03"},
         {"04", "05", "06", "07", "08"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("TesterLog.txt", c.testerLog);
        ASSERT_TRUE(Make(ReportId::Tester));
        std::vector<std::string> doubt, since;
        for (const std::string& line : test::CrLfLines(Csv("TESTER"))) {
            const size_t date = line.find("01-");
            if (line.rfind("ASSESS, ", 0) == 0) doubt.push_back(line.substr(date + 3, 2));
            if (line.rfind("SINCE, ", 0) == 0 || line.rfind("AFTERFAIL, ", 0) == 0) {
                since.push_back(line.substr(date + 3, 2));
            }
        }
        EXPECT_EQ(doubt, c.doubt);
        EXPECT_EQ(since, c.since);
    }
}

TEST_F(TesterReportTest, TheFilesNameTheTesterItsChecksAndTheTestsAsLogged) {
    WriteLog(Line("01-05-2027", "08:00:00") + "\r\n" + Line("01-07-2027", "08:00:00") + "\r\n");
    // A comma in who verified is stored as a semicolon, and read as the comma the supervisor typed.
    TesterVerification typed{"T-7", "LINE-3", {{2027, 1, 4}, {12, 0, 0}}, "Jones, Pat", true, {}, ""};
    const std::string stored = FormatTesterVerification(typed);
    ASSERT_NE(stored.find(", Jones; Pat, "), std::string::npos) << stored;
    dir.Write("TesterLog.txt", stored + "\r\n" + Check("T-7", "01-06-2027", "12:00:00", "FAIL"));
    ASSERT_TRUE(Make(ReportId::Tester));
    EXPECT_EQ(Txt("TESTER"),
              "  Tests since last good verification of tester T-7    as of 1/20/2027 09:00:00\r\n"
              "\r\n"
              " Last good verification: 1/4/2027 12:00:00 by Jones, Pat\r\n"
              " Failed verification:    1/6/2027 12:00:00 by Smith\r\n"
              "\r\n"
              " Tests between the last good verification and the failed one, whose validity must be assessed: 1\r\n" +
                  Line("01-05-2027", "08:00:00") +
                  "\r\n"
                  "\r\n"
                  " Tests since the failed verification: 1\r\n" +
                  Line("01-07-2027", "08:00:00") + "\r\n");
    EXPECT_EQ(Csv("TESTER"),
              "T-7, 01/04/2027 12:00:00, 01/06/2027 12:00:00\r\n"
              "ASSESS, Doe, Jane, ESD-1234, 01-05-2027, 08:00:00, Wok, Lok, Rok, 01.25, 03.40, 02.10\r\n"
              "AFTERFAIL, Doe, Jane, ESD-1234, 01-07-2027, 08:00:00, Wok, Lok, Rok, 01.25, 03.40, 02.10\r\n");

    // Without a registered tester nothing is made, and the files stay as they were.
    dir.Write("SITE.INI", "");
    EXPECT_FALSE(Make(ReportId::Tester));
    EXPECT_NE(Csv("TESTER").find("ASSESS"), std::string::npos);
    EXPECT_EQ(ui.Texts().back(), kNoTesterText);
}

}  // namespace
}  // namespace tribolog

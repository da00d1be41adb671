// `tribolog-cli alerts run` as a systemd timer runs it each minute: one line per alert sent, exit 1 while a mail
// cannot be delivered (and the alert tried again next time), nothing twice; without [alerts] it says so.
#include <gtest/gtest.h>

#include <cstdlib>

#include "alert_fixture.h"
#include "base/file_util.h"
#include "employees/employee_file.h"
#include "support/run_program.h"

namespace tribolog::test {
namespace {

// Runs the real command-line program in a temporary folder and checks its exit status, its output
// and the mails the sink received. The fixture keeps employees only in memory, so a test first
// adds people with Person, then calls Folder, which writes them and SITE.INI to disk for the other
// process to read. What was sent is remembered in the folder between runs, so successive calls of
// Run behave like successive timer ticks.
class AlertsRunCommandTest : public AlertFolderTest {
protected:
    // Writes the people known at this moment; one added later is not in Names.txt. Calling it
    // again with another address leaves the log and the record of sent alerts alone.
    void Folder(const std::string& mailUrl) {
        const std::string demo = ReadDemoNames();
        // The inner find ends the first line, the outer one the second, and the last + 1 keeps
        // that line's own line end.
        std::string names = demo.substr(0, demo.find('\n', demo.find('\n') + 1) + 1);  // the two comment lines
        for (const EmployeeRecord& e : test_.station.employees.rows) names += FormatEmployeeLine(e) + "\r\n";
        dir_.Write("Names.txt", names);
        dir_.Write("SITE.INI",
                   "[mail]\nurl=" + mailUrl +
                       "\nfrom=station@example.com\n[alerts]\nnot_passed_by=07:00\nmail_to=coord@example.com\n");
    }
    static std::string ReadDemoNames() {
        std::string text;
        EXPECT_TRUE(ReadWholeFile(std::string(TRIBOLOG_SOURCE_DIR) + "/demo/Names.txt", text));
        return text;
    }
    RunResult Run(const std::string& time) { return RunCli(dir_, {"--as-of", "01/04/2027 " + time, "alerts", "run"}); }
};

TEST_F(AlertsRunCommandTest, OneLinePerAlertExitOneWhileTheMailFails) {
    Person("Poe", "Pam", "ESD-3");
    Person("Doe", "Jane", "ESD-1");
    Log("Doe, Jane", "ESD-1", "06:30:00", "Wok, Lok, Rok");
    Folder("smtp://127.0.0.1:1");
    RunResult r = Run("07:00:00");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("01/04/2027 07:00 not_passed_by: mail coord@example.com: "), std::string::npos) << r.err;

    Folder("smtp://127.0.0.1:" + std::to_string(sink_->Port()));
    r = Run("07:01:00");
    EXPECT_EQ(r.status, 0) << r.err;
    // The alert keeps the rule's 07:00 although this run is at 07:01; Jane passed at 06:30, which
    // leaves one person.
    EXPECT_EQ(r.out, "01/04/2027 07:00 not_passed_by: Not passed by 07:00: 1 person -> mail coord@example.com\n");
    r = Run("07:02:00");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(sink_->Received().size(), 1u);
    EXPECT_NE(sink_->Received()[0].body.find("Poe, Pam"), std::string::npos);
}

TEST_F(AlertsRunCommandTest, ARefusedAddressIsToldOnce) {
    Person("Poe", "Pam", "ESD-3");
    Folder("smtp://127.0.0.1:" + std::to_string(sink_->Port()));
    std::string site = dir_.Read("SITE.INI");
    site.replace(site.find("coord@"), 6, "refused@");
    dir_.Write("SITE.INI", site);
    const RunResult r = Run("07:00:00");
    EXPECT_EQ(r.status, 1);
    const std::string failure = "01/04/2027 07:00 not_passed_by: mail refused@example.com: ";
    const size_t first = r.err.find(failure);
    ASSERT_NE(first, std::string::npos) << r.err;
    // Searching on from one character past the first hit shows that the failure is printed once.
    EXPECT_EQ(r.err.find(failure, first + 1), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("RCPT failed: 550"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("RCPT failed: 550"), r.err.rfind("RCPT failed: 550")) << r.err;
}

TEST_F(AlertsRunCommandTest, TwoPassesAtOnceSendOnce) {
    for (int i = 0; i < 30; ++i) Person("P" + std::to_string(i), "Pat", "ESD-" + std::to_string(i));
    Folder("smtp://127.0.0.1:" + std::to_string(sink_->Port()));
    // Two processes at the same moment, each with its own output.
    const std::string cli = std::string(TRIBOLOG_BIN_DIR) + "/tribolog-cli --as-of \"01/04/2027 07:00:00\" alerts run";
    // The first program runs in the background beside the second, and wait holds the shell until
    // it ends, so both outputs are complete. A bare wait returns 0, so the status below does not
    // tell how the programs themselves ended.
    const std::string both =
        "cd '" + dir_.Path() + "' && { " + cli + " > one.out 2>/dev/null & " + cli + " > two.out 2>/dev/null; wait; }";
    ASSERT_EQ(std::system(both.c_str()), 0);
    const std::string one = dir_.Read("one.out"), two = dir_.Read("two.out");
    EXPECT_TRUE(one.empty() != two.empty()) << one << "\n" << two;  // one of them sent it
    EXPECT_EQ(sink_->Received().size(), 1u);
}

TEST_F(AlertsRunCommandTest, WithoutAlertsSection) {
    dir_.Write("SITE.INI", "[mail]\nurl=smtp://127.0.0.1:1\n");
    const RunResult r = Run("07:00:00");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("No [alerts] section in SITE.INI"), std::string::npos) << r.err;
    // A surplus argument gives a status of its own, 2, apart from the 1 of a run that could not do
    // its work.
    EXPECT_EQ(RunCli(dir_, {"alerts", "run", "extra"}).status, 2);
}

}  // namespace
}  // namespace tribolog::test

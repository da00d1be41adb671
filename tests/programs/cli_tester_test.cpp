// tribolog-cli tester: status and record on the register, and the whole verification through the real serial code
// with the tester emulator on a pseudo-terminal playing a tester on a verification unit. The test plays the
// supervisor: it reads each prompt and "connects" the resistor by telling the emulator which one was pressed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "support/prepared_program.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

using test::RunCli;

// A child process with the given standard streams piped to the test (-1 where not wanted).
struct Child {
    pid_t pid = -1;
    int in = -1;   // its standard input
    int out = -1;  // its standard output or error, as asked

    ~Child() {
        if (in >= 0) ::close(in);
        if (out >= 0) ::close(out);
        if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // Exit status, waiting for it.
    int Wait() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Starts `program` in `dir`; with `pipeIn` its standard input comes from the test; its stream `outFd` (1 or 2)
// goes to the test.
void Start(Child& child, const test::TempDir& dir, const std::string& program, const std::vector<std::string>& args,
           bool pipeIn, int outFd) {
    int inPipe[2] = {-1, -1}, outPipe[2];
    if (pipeIn) {
        ASSERT_EQ(::pipe(inPipe), 0);
    }
    ASSERT_EQ(::pipe(outPipe), 0);
    const test::PreparedProgram prepared(std::string(TRIBOLOG_BIN_DIR) + "/" + program, args, {"LC_ALL=C"});
    child.pid = ::fork();
    if (child.pid == 0) {
        if (::chdir(dir.Path().c_str()) != 0) ::_exit(126);
        if (pipeIn) ::dup2(inPipe[0], 0);
        ::dup2(outPipe[1], outFd);
        if (outFd == 2) ::dup2(::open("/dev/null", O_WRONLY), 1);
        prepared.Exec();
    }
    if (pipeIn) {
        ::close(inPipe[0]);
        child.in = inPipe[1];
    }
    ::close(outPipe[1]);
    child.out = outPipe[0];
}

// The next line the child wrote, waiting at most until `deadline`; false at its end or on time out.
bool ReadLine(int fd, std::string& pending, std::string& line, std::chrono::steady_clock::time_point deadline) {
    while (true) {
        if (auto nl = pending.find('\n'); nl != std::string::npos) {
            line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        pending.append(buffer, static_cast<size_t>(n));
    }
}

struct Verified {
    int status = -1;
    std::string err;  // everything the verification said
    int presses = 0;
};

// Runs `tester verify` against the emulator started with `emulatorArgs`, answering each prompt with a press.
// With `firstPress`, the first press sends that text instead (a reading cut short).
Verified RunVerification(const test::TempDir& dir, const std::vector<std::string>& emulatorArgs,
                         const std::string& points, const std::string& firstPress = "") {
    Verified result;
    Child emulator;
    std::vector<std::string> args = {"--unit", "--delay-ms", "0"};
    args.insert(args.end(), emulatorArgs.begin(), emulatorArgs.end());
    Start(emulator, dir, "tester-emulator", args, true, 1);
    std::string pending, device;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    EXPECT_TRUE(ReadLine(emulator.out, pending, device, deadline));
    dir.Write("SITE.INI", "[serial]\ncom1=" + device + "\n[tester]\nid=T-1001\npoints=" + points + "\n");

    Child cli;
    Start(cli, dir, "tribolog-cli", {"--as-of", "01/04/2027 08:30:00", "tester", "verify", "--by", "Smith"}, false, 2);
    const std::regex prompt("Connect ([0-9.]+) MOhm to the (wrist jack|foot plate),");
    std::string cliPending, line, lastPress;
    while (ReadLine(cli.out, cliPending, line, deadline)) {
        result.err += line + "\n";
        std::smatch m;
        std::string press;
        if (std::regex_search(line, m, prompt)) {
            lastPress = (m[2] == "wrist jack" ? "wrist " : "foot ") + m[1].str() + "\n";
            press = lastPress;
        } else if (line.find("garbled") != std::string::npos) {
            press = lastPress;  // the same resistor, pressed again
        }
        if (!press.empty()) {
            if (result.presses == 0 && !firstPress.empty()) press = firstPress + "\n";
            ++result.presses;
            EXPECT_EQ(::write(emulator.in, press.data(), press.size()), static_cast<ssize_t>(press.size()));
        }
    }
    result.status = cli.Wait();
    return result;
}

const char* kPoints = "wrist:0.5:low, wrist:1.0:ok, foot:40:high";

TEST(CliTesterTest, AVerificationReadsEachPointFromTheTesterAndRecordsIt) {
    struct Case {
        const char* name;
        std::vector<std::string> emulator;
        std::string firstPress;
        int status;
        int presses;
        std::string line;  // TesterLog.txt after it, host name cut off
    };
    const Case cases[] = {
        {"pass",
         {},
         "",
         0,
         3,
         "T-1001, HOST, 01-04-2027, 08:30:00, Smith, PASS, 3, wrist 0.5 LOW 00.50 LOW PASS, wrist 1.0 OK 01.00 OK "
         "PASS, foot 40 HIGH 40.00/40.00 HIGH/HIGH PASS, \r\n"},
        // A tester reading 30 % high still says LOW for 0.5 MΩ, but the value is out of tolerance.
        {"failing",
         {"--off", "30"},
         "",
         1,
         3,
         "T-1001, HOST, 01-04-2027, 08:30:00, Smith, FAIL, 3, wrist 0.5 LOW 00.65 LOW FAIL, wrist 1.0 OK 01.30 OK "
         "FAIL, foot 40 HIGH 52.00/52.00 HIGH/HIGH FAIL, \r\n"},
        // The second reading arrives garbled: that point is asked again and then passes.
        {"garbled",
         {"--garble", "2"},
         "",
         0,
         4,
         "T-1001, HOST, 01-04-2027, 08:30:00, Smith, PASS, 3, wrist 0.5 LOW 00.50 LOW PASS, wrist 1.0 OK 01.00 OK "
         "PASS, foot 40 HIGH 40.00/40.00 HIGH/HIGH PASS, \r\n"},
        // The first reading stops after 20 characters: 2 seconds later it is taken as garbled and asked again.
        {"cut short",
         {},
         "W=00.50M=LO, L=99.99",
         0,
         4,
         "T-1001, HOST, 01-04-2027, 08:30:00, Smith, PASS, 3, wrist 0.5 LOW 00.50 LOW PASS, wrist 1.0 OK 01.00 OK "
         "PASS, foot 40 HIGH 40.00/40.00 HIGH/HIGH PASS, \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        Verified v = RunVerification(dir, c.emulator, kPoints, c.firstPress);
        EXPECT_EQ(v.status, c.status) << v.err;
        EXPECT_EQ(v.presses, c.presses) << v.err;
        std::string log = dir.Read("TesterLog.txt");
        const size_t host = log.find(", ");
        const size_t hostEnd = log.find(", ", host + 2);
        ASSERT_NE(hostEnd, std::string::npos) << v.err;
        log.replace(host + 2, hostEnd - host - 2, "HOST");
        EXPECT_EQ(log, c.line);
        EXPECT_NE(v.err.find("1. Connect 0.5 MOhm to the wrist jack, then press and hold the test button"),
                  std::string::npos)
            << v.err;
        if (c.presses == 4) {
            EXPECT_NE(v.err.find("The tester's reading was garbled."), std::string::npos);
        }
    }
}

TEST(CliTesterTest, StatusAndRecordWorkOnTheRegister) {
    test::TempDir dir;
    auto none = RunCli(dir, {"tester", "status"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("No tester is registered in SITE.INI"), std::string::npos);

    dir.Write("SITE.INI", "[tester]\nid=T-1001\nverify_every_days=30\n");
    auto fresh = RunCli(dir, {"--as-of", "01/31/2028 10:00:00", "tester", "status"});
    EXPECT_EQ(fresh.status, 0);
    EXPECT_EQ(fresh.out, "Tester=T-1001\nLastVerification=\nResult=\nDue=01/31/2028\nOverdue=1\n");

    // Words a command does not take are a usage error, not ignored.
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{"tester", "status", "--bogus"}, {"report", "tester", "monthly"}}) {
        auto refused = RunCli(dir, extra);
        EXPECT_EQ(refused.status, 2) << extra[0] << " " << extra[1];
        EXPECT_NE(refused.err.find(extra[0] + " " + extra[1] + " takes no arguments"), std::string::npos)
            << refused.err;
    }
    EXPECT_EQ(RunCli(dir, {"tester", "record", "--result", "PASS"}).status, 2);
    EXPECT_EQ(RunCli(dir, {"tester", "record", "--by", "Smith", "--result", "maybe"}).status, 2);
    auto recorded = RunCli(dir, {"--as-of", "01/31/2028 10:00:00", "tester", "record", "--by", "Smith", "--result",
                                 "PASS", "--note", "Fluke 1587, cal 2027"});
    EXPECT_EQ(recorded.status, 0) << recorded.err;
    const std::string log = dir.Read("TesterLog.txt");
    EXPECT_NE(log.find(", 01-31-2028, 10:00:00, Smith, PASS, 0, Fluke 1587; cal 2027\r\n"), std::string::npos) << log;

    auto later = RunCli(dir, {"--as-of", "03/01/2028 09:00:00", "tester", "status"});
    EXPECT_EQ(later.out,
              "Tester=T-1001\nLastVerification=01/31/2028 10:00:00\nResult=PASS\nDue=03/01/2028\nOverdue=0\n");
    auto overdue = RunCli(dir, {"--as-of", "03/02/2028 09:00:00", "tester", "status"});
    EXPECT_NE(overdue.out.find("Overdue=1"), std::string::npos);

    RunCli(dir, {"--as-of", "03/02/2028 09:05:00", "tester", "record", "--by", "Smith", "--result", "FAIL"});
    auto failed = RunCli(dir, {"--as-of", "03/02/2028 09:10:00", "tester", "status"});
    EXPECT_NE(failed.out.find("LastVerification=03/02/2028 09:05:00\nResult=FAIL\nDue=03/01/2028\nOverdue=1\n"),
              std::string::npos)
        << failed.out;
}

}  // namespace
}  // namespace tribolog

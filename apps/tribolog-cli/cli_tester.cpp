// tester status / record / verify: the register of the station's tester and its verification on the terminal,
// through the tester port and the same framing, parser and strap rules as a test.
#include <chrono>
#include <cstdio>

#include "base/number_format.h"
#include "base/text_util.h"
#include "cli_command.h"
#include "station/termios_serial_port.h"
#include "testing/event_waiter.h"
#include "testing/tester_register.h"
#include "testing/tester_verification.h"

namespace tribolog::cli {

namespace {

// A point waits this long for the supervisor to connect the resistor and press the button.
constexpr int kPointWaitSeconds = 300;
// Milliseconds from a StartTimer step until Verify calls TimedOut on the run, unless other input
// settles the reading first.
constexpr int kReadingTimerMs = 2000;

// Shows the reason itself when the settings can't be read or no tester is registered, so a caller
// that gets nullopt only has to return kFailed.
std::optional<TesterSettings> RegisteredTester(CliInvocation& inv) {
    auto tester = ReadTesterSettings(inv.station.site, inv.station.config);
    if (!tester) {
        inv.station.ui.ShowMessageBox(tester.Message());
        return std::nullopt;
    }
    if (!tester->Registered()) {
        inv.station.ui.ShowMessageBox(kNoTesterText);
        return std::nullopt;
    }
    return tester.Value();
}

// Prints the usage error here and drops its return value; callers turn nullopt into kUsage. A name
// of blanks only counts as missing, and the name is returned trimmed.
std::optional<std::string> ByOption(CliInvocation& inv, const char* command) {
    auto by = inv.Option("by");
    if (!by || Trim(*by).empty()) {
        UsageError(std::string(command) + " needs --by NAME");
        return std::nullopt;
    }
    return Trim(*by);
}

int Status(CliInvocation& inv) {
    if (!inv.args.empty()) return UsageError("tester status takes no arguments");
    auto tester = RegisteredTester(inv);
    if (!tester) return kFailed;
    auto log = ReadTesterLog(TesterLogPath(inv.station.config));
    if (!log) {
        inv.station.ui.ShowMessageBox(log.Message());
        return kFailed;
    }
    // The day comes from the station clock, so with --as-of the due and overdue lines are worked
    // out for that day.
    const Date today = inv.station.clock.Now().date;
    const TesterStatus status = TesterStatusOf(tester->id, tester->verifyEveryDays, log.Value(), today);
    inv.PrintLine("Tester=" + tester->id);
    // A tester with no verification in the log still gets this line and the Result line, with
    // nothing after the equals sign, so the output has the same five lines either way.
    inv.PrintLine("LastVerification=" +
                  (status.last ? FormatMmDdYyyy(status.last->at.date) + " " + FormatHhMmSs(status.last->at.time) : ""));
    inv.PrintLine("Result=" + std::string(status.last ? (status.last->passed ? "PASS" : "FAIL") : ""));
    inv.PrintLine("Due=" + FormatMmDdYyyy(status.due));
    inv.PrintLine("Overdue=" + std::string(status.overdue ? "1" : "0"));
    return kDone;
}

// Logs a verification whose result is given by hand, without opening the port. Both options are
// checked before the settings are read, so a usage error leaves the log untouched.
int Record(CliInvocation& inv) {
    auto by = ByOption(inv, "tester record");
    if (!by) return kUsage;
    auto result = inv.Option("result");
    // Case does not matter: "pass" becomes PASS and is accepted. Anything else stops here, so
    // below, a result that isn't PASS can only be FAIL.
    if (!result || (ToUpper(*result) != "PASS" && ToUpper(*result) != "FAIL")) {
        return UsageError("tester record needs --result PASS or --result FAIL");
    }
    auto tester = RegisteredTester(inv);
    if (!tester) return kFailed;
    TesterVerification v;
    v.testerId = tester->id;
    v.station = tester->station;
    v.at = inv.station.clock.Now();
    v.by = *by;
    v.passed = ToUpper(*result) == "PASS";
    v.note = inv.Option("note").value_or("");
    if (auto appended = AppendTesterVerification(TesterLogPath(inv.station.config), v, &inv.station.ui); !appended) {
        inv.station.ui.ShowMessageBox(appended.Message());
        return kFailed;
    }
    return kDone;
}

// Prompts and progress go to standard error; standard output gets only the final Result line. A
// verification that fails is still logged, but the command then returns kFailed.
int Verify(CliInvocation& inv) {
    auto by = ByOption(inv, "tester verify");
    if (!by) return kUsage;
    auto tester = RegisteredTester(inv);
    if (!tester) return kFailed;
    StationContext& station = inv.station;
    const std::string sign = inv.utf8Output ? "M\xCE\xA9" : "MOhm";

    TermiosSerialPort port(station.site);
    port.SetPortNumber(station.config.ComboComport);
    if (!port.SetSettings("9600,N,7,1") || !port.Open()) {
        station.ui.ShowMessageBox("Error trying to read Com port " + SignSpace(station.config.ComboComport) +
                                  ".  Please make sure the correct com port is selected in the setup menu.");
        return kFailed;
    }
    // Input that arrived before this moment is dropped, so old bytes are not taken for the first
    // point's reading.
    port.SetDtr(true);
    port.DiscardInput();
    UserInterfaceWaiter waiter(station.ui);

    TesterVerificationRun run(*tester, station.config);
    auto say = [](const std::string& line) {
        std::fputs((line + "\n").c_str(), stderr);
        std::fflush(stderr);
    };
    say("Verifying tester " + tester->id + ": " + FormatWhole(static_cast<long>(run.PointCount())) + " points");
    using Clock = std::chrono::steady_clock;
    while (!run.Finished()) {
        say(FormatWhole(static_cast<long>(run.PointNumber())) + ". " + VerificationPrompt(run.CurrentPoint(), sign));
        // Set once per point: asking again does not extend it, so all attempts at a point share
        // the 300 seconds.
        const auto giveUp = Clock::now() + std::chrono::seconds(kPointWaitSeconds);
        bool timing = false;  // the 2-second reading timer runs
        Clock::time_point readingEnds{};
        // The run moves on by itself inside Receive or TimedOut; the inner loop notices by
        // comparing its number with this one.
        const size_t point = run.PointNumber();
        while (!run.Finished() && run.PointNumber() == point) {
            // The earlier deadline wins. If a reading starts 299 seconds into the point, its timer
            // would end at 301, but the wait ends at 300 and the verification is given up.
            const auto until = timing ? std::min(readingEnds, giveUp) : giveUp;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            TesterVerificationRun::Step step;
            // Waits last at most one second, and the time left is worked out anew on each turn, so
            // a 2000 ms timer takes at least two waits when no input comes.
            if (left > 0 && port.WaitForInput(static_cast<int>(std::min<long long>(left, 1000)))) {
                step = run.Receive(port.ReadAll());
            } else if (timing && Clock::now() >= readingEnds) {
                timing = false;
                step = run.TimedOut();
            } else if (Clock::now() >= giveUp) {
                // Leaving here skips the append below, so points already checked are not logged
                // either.
                station.ui.ShowMessageBox("No reading came from the tester.  The verification was not recorded.");
                return kFailed;
            }
            if (step.kind == TesterVerificationRun::StepKind::StartTimer) {
                timing = true;
                readingEnds = Clock::now() + std::chrono::milliseconds(kReadingTimerMs);
            } else if (step.kind == TesterVerificationRun::StepKind::AskAgain) {
                timing = false;
                port.DiscardInput();
                say(step.message);
            } else if (step.kind == TesterVerificationRun::StepKind::PointDone) {
                // The check is taken from the step, since the run may already stand at the next
                // point.
                const PointCheck& c = step.check;
                say("   read " + c.measured + " " + c.verdict + ", expected " + VerdictName(c.point.expected) + ": " +
                    (c.passed ? "PASS" : "FAIL"));
                SendPointResultToTester(&port, c, waiter);
                // Drops whatever came in while the result was being sent, so that it does not
                // count towards the next point.
                port.DiscardInput();
            }
        }
    }
    port.Close();

    const TesterVerification record = run.Record(*by, station.clock.Now());
    if (auto appended = AppendTesterVerification(TesterLogPath(station.config), record, &station.ui); !appended) {
        station.ui.ShowMessageBox(appended.Message());
        return kFailed;
    }
    say(record.passed ? "The tester PASSED its verification."
                      : "The tester FAILED its verification.  The tests since its last good verification are in "
                        "doubt (report tester).");
    inv.PrintLine(std::string("Result=") + (record.passed ? "PASS" : "FAIL"));
    return record.passed ? kDone : kFailed;
}

}  // namespace

TRIBOLOG_CLI_COMMAND("tester status", "tester status", Status);
TRIBOLOG_CLI_COMMAND("tester record", "tester record --by NAME --result PASS|FAIL [--note TEXT]", Record);
TRIBOLOG_CLI_COMMAND("tester verify", "tester verify --by NAME", Verify);

}  // namespace tribolog::cli

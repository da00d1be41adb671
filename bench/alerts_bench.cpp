// The alert pass over many plants at once, as tribolog-web --db makes it every minute: each plant's day read and
// judged (ReadAlertDayFromLog over a day's log of the plant), the rules applied (DueAlerts) and the deliveries
// checked against AlertsSent.txt (RunAlertPass, mail to a transport that only counts). The first pass finds every
// alert new; the next ones, the minute-by-minute case, find them all sent. Reference in the same run: `wc -l` over
// the same logs, the floor for reading them.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "alerts/alert_day.h"
#include "alerts/alert_pass.h"
#include "alerts/due_alerts.h"
#include "base/calendar.h"
#include "base/file_util.h"

namespace {

using namespace tribolog;

// Builds synthetic plants in a temporary folder, then times the same pass over them at one fixed
// moment, so that rounds differ only in what was already sent. MakePlant leaves each plant's
// employee table in memory and its log on disk; OnePass reads the logs again each time. The passes
// are linked by the sent-alerts record in the root folder: the first must run on a fresh root, and
// later ones must get that same root. Building the plants and removing the folder stay outside the
// timings.
const Date kToday{2027, 1, 4};

// Reports success for each message without delivering it, so the timings hold no mail traffic. The
// count runs on across passes; main prints it right after the first pass, when it still covers
// that pass alone.
class CountingTransport final : public MailTransport {
public:
    Result<void> Send(const MailMessage&) override {
        ++sent;
        return {};
    }
    long sent = 0;
};

struct Plant {
    std::string dir;
    EmployeeTable table;
};

// `employees` people: most test good twice, some fail first and pass later, some fail and stay failed, some never
// test, some are on leave; the day's tests in time order.
Plant MakePlant(const std::string& root, int number, int employees) {
    // The kinds of employee follow from the row number, so the same arguments give the same data
    // in each run.
    Plant p;
    p.dir = root + "plant" + std::to_string(number) + "/";
    std::filesystem::create_directories(p.dir);
    for (int i = 0; i < employees; ++i) {
        EmployeeRecord r;
        r.LastName = "Last" + std::to_string(i);
        r.FirstName = "P" + std::to_string(number);
        r.FullName = r.LastName + ", " + r.FirstName;
        r.Id = std::to_string(10 + i % 12) + "-" + std::to_string(100000 + i);
        // Expirations run from today to 399 days ahead and then repeat, so only a small share
        // comes near the 30 days of the rule.
        r.CertExpiration = kToday.AddDays(i % 400);
        // One letter per day from January 1: the fourth stands for January 4, which is kToday.
        // Moving kToday means changing this length too. Rows 7, 57, 107 and so on get the V, and
        // still have tests in the log.
        r.Attendance = std::string(3, 'A') + (i % 50 == 7 ? 'V' : 'A');
        p.table.rows.push_back(std::move(r));
    }
    // The rows are pushed straight into the table, so the index is built once, after the last of
    // them.
    p.table.RebuildIndex();
    std::vector<std::pair<int, std::string>> lines;
    for (int i = 0; i < employees; ++i) {
        if (i % 20 == 3) continue;  // never tests
        const EmployeeRecord& r = p.table.rows[static_cast<size_t>(i)];
        // First tests spread from 05:00:00 to 08:59:59 and second ones follow four hours later, so
        // the last possible test is at 12:59:59, over an hour before the 14:00 of OnePass. Row 100
        // gives 3,700 seconds past five: 06:01:40, then 10:01:40.
        const int first = 5 * 3600 + (i * 37) % (4 * 3600);
        // Rows ending in 1 fail the left foot first and pass later. Rows 2, 27, 52 and 77 of each
        // hundred fail now and fail the wrist in the second test. The two groups never overlap.
        const char* firstCodes = i % 10 == 1 || i % 25 == 2 ? "Wok, Llo, Rok" : "Wok, Lok, Rok";
        for (int t = 0; t < 2; ++t) {
            const int seconds = first + t * 4 * 3600;
            const char* codes = t == 0 ? firstCodes : (i % 25 == 2 ? "Whi, Lok, Rok" : "Wok, Lok, Rok");
            // The date is written out here and must name the same day as kToday.
            lines.push_back({seconds, r.FullName + ", " + r.Id + ", 01-04-2027, " +
                                          FormatHhMmSs(TimeOfDay::FromSeconds(seconds)) + ", " + codes +
                                          ", 01.25, 12.50, 10.00\r\n"});
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string log;
    for (const auto& [seconds, line] : lines) log += line;
    if (!ReplaceFile(p.dir + "Log.txt", log)) std::abort();
    return p;
}

// `alerts` counts what the rules found due, `sent` what this pass delivered; after the first pass
// `alerts` should stay while `sent` falls to zero.
struct PassFigures {
    double ms = 0;
    size_t alerts = 0;
    size_t sent = 0;
};

PassFigures OnePass(std::vector<Plant>& plants, const AlertRules& rules, const std::string& sentFolder,
                    CountingTransport& mail) {
    const auto start = std::chrono::steady_clock::now();
    PassFigures f;
    // Loaded inside the timed part, once for all plants, as the cost of reading the record belongs
    // to a pass.
    auto sent = AlertsSent::Load(sentFolder, kToday);
    if (!sent) std::abort();
    AlertSenders senders;
    senders.mail = &mail;
    const DateTime now{kToday, {14, 0, 0}};
    for (size_t i = 0; i < plants.size(); ++i) {
        auto day = ReadAlertDayFromLog(plants[i].dir + "Log.txt", plants[i].table, kToday, "S" + std::to_string(i));
        if (!day) std::abort();
        // The plants share one sent record, so each gets a scope name of its own.
        const AlertScope scope{"Plant " + std::to_string(i), "!M!"};
        AlertPassResult r = RunAlertPass(rules, DueAlerts(rules, day.Value(), now, scope), sent.Value(), senders, now);
        f.alerts += r.alerts.size();
        f.sent += r.sent.size();
    }
    f.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return f;
}

// The time includes starting the shell and wc. The logs have been read by the passes before, so
// this too is a repeated read. Returns -1 when the command fails.
double WcMs(const std::vector<Plant>& plants) {
    std::string command = "wc -l";
    for (const Plant& p : plants) command += " " + p.dir + "Log.txt";
    command += " > /dev/null";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

const char* const kUsage =
    "usage: alerts_bench [--plants N] [--employees N] [--rounds N]\n"
    "  One alert pass over N plants (default 20) of N employees each (default 5000): every plant's day read\n"
    "  from its log and judged, the rules of [alerts] applied (not passed by 07:00, per work group at 06:30,\n"
    "  failed and not passed within 15 minutes, a station silent for 60 minutes, certifications expiring within\n"
    "  30 days) and the deliveries checked against AlertsSent.txt. Prints the first pass (every alert new, mail\n"
    "  to a counting transport) and the fastest of the next rounds (default 5; all sent before), beside wc -l\n"
    "  over the same logs.\n";

}  // namespace

int main(int argc, char** argv) {
    int plantCount = 20, employees = 5000, rounds = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc || (a != "--plants" && a != "--employees" && a != "--rounds")) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        // Zero, negative or non-numeric values become 1, so at least one plant, one employee and
        // one later round exist, and `best` gets a real time.
        const int value = std::max(1, std::atoi(argv[++i]));
        (a == "--plants" ? plantCount : a == "--employees" ? employees : rounds) = value;
    }
    std::string root = (std::filesystem::temp_directory_path() / "tribolog-alerts-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so the slash can only be added
    // afterwards.
    if (!::mkdtemp(root.data())) return 1;
    root += "/";
    std::vector<Plant> plants;
    for (int i = 0; i < plantCount; ++i) plants.push_back(MakePlant(root, i, employees));

    AlertRules rules;
    rules.notPassedBy = TimeOfDay{7, 0, 0};
    // Group 12 matches the Id prefix MakePlant gives to rows 2, 14, 26 and so on.
    rules.notPassedByGroup["12"] = TimeOfDay{6, 30, 0};
    rules.failedNotPassedMinutes = 15;
    rules.stationSilentMinutes = 60;
    rules.certExpiringDays = 30;
    rules.mailTo = {"coordinator@example.com"};
    CountingTransport mail;

    const PassFigures first = OnePass(plants, rules, root, mail);
    std::printf("alerts over %d plants of %d employees: first pass %.1f ms (%zu alerts, %ld mails)\n", plantCount,
                employees, first.ms, first.alerts, mail.sent);
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const PassFigures again = OnePass(plants, rules, root, mail);
        // A nonzero count means the round did not measure the all-sent case; it is reported, but
        // its time still enters `best`.
        if (again.sent != 0) std::fprintf(stderr, "alerts_bench: a later pass sent %zu alerts again\n", again.sent);
        best = std::min(best, again.ms);
    }
    std::printf("  a pass with everything sent before: %.1f ms (best of %d)\n", best, rounds);
    std::printf("  wc -l over the same logs: %.1f ms\n", WcMs(plants));
    std::filesystem::remove_all(root);
    return 0;
}

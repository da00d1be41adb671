// tribolog-web: a read-only web view of one station folder for the ESD coordinator. Reads the folder's
// TRIBOLOG.INI, SITE.INI, Names.txt and test log as the station does, and never writes them.
//
//   tribolog-web --dir FOLDER [--db] [--listen ADDRESS] [--port N]
//   tribolog-web --hash-password        reads a password on standard input, prints its stored form
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/console_user_interface.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "base/standard_options.h"
#include "base/text_codec.h"
#include "base/text_util.h"
#include "database/background_sender.h"
#include "database/company_store.h"
#include "database/database_settings.h"
#include "mqtt/log_outbox_feed.h"
#include "mqtt/mqtt_sender.h"
#include "station/passwords.h"
#include "station/program_start.h"
#include "station/record_queue.h"
#include "station/settings_file.h"
#include "station/site_settings.h"
#include "station/station_context.h"
#include "web/memory_arena.h"
#include "web/minute_ticker.h"
#include "web/report_runner.h"
#include "web/station_monitor.h"
#include "web/web_access.h"
#include "web/web_alerts.h"
#include "web/web_server.h"

namespace {

using namespace tribolog;
using namespace tribolog::web;

constexpr FolderOptions kFolderOptions = FolderOptions::Dir;
// How long after a stop signal the program may take to end.
constexpr auto kStopMoment = std::chrono::milliseconds(1500);

std::string HelpText() {
    return "usage: tribolog-web --dir FOLDER [--db] [--listen ADDRESS] [--port N]\n"
           "       tribolog-web --hash-password   (reads the password on standard input)\n"
           "Serves the Today, Employee, Stations and Reports pages of the station folder, and /api/.\n"
           "Listens on 127.0.0.1:8080 unless SITE.INI [web] or the options say otherwise; any other address\n"
           "needs [web] password= (stored form) and certificate= and key= for TLS.\n"
           "options:\n"
           "  --db              read every plant's tests and employees from the database of SITE.INI [database]:\n"
           "                    the Company page, and Today, Employee and Stations across plants\n"
           "  --listen ADDRESS  listen on ADDRESS instead of SITE.INI's [web] listen=\n"
           "  --port N          listen on port N (0: any free port, printed on start)\n"
           "  --hash-password   print the stored form of the password read on standard input\n" +
           StandardOptionsHelp(kFolderOptions);
}

int Usage(const std::string& problem) {
    std::fprintf(stderr, "tribolog-web: %s\nTry 'tribolog-web --help'.\n", problem.c_str());
    return 2;
}

// One line of standard input, without echo when it is a terminal.
std::string ReadPasswordLine() {
    termios saved{};
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::fputs("Password: ", stderr);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputs("\n", stderr);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    const StandardOptions standard = ParseStandardOptionsAnywhere(ProgramArguments(argc, argv), kFolderOptions);
    std::optional<std::string> listen, port;
    bool hashPassword = false, fromDatabase = false;
    const std::vector<std::string>& args = standard.rest;
    for (size_t i = 0; i < args.size() && standard.error.empty(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::optional<std::string>& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (a == "--hash-password") {
            hashPassword = true;
        } else if (a == "--db") {
            fromDatabase = true;
        } else if (a == "--listen") {
            if (!value(listen)) return Usage("--listen needs an address");
        } else if (a == "--port") {
            if (!value(port)) return Usage("--port needs a number");
        } else {
            return Usage("unknown option " + a);
        }
    }
    if (standard.error.empty() && !standard.help && !standard.version) {
        if (hashPassword) {
            const std::string password = TerminalTextToCp1252(ReadPasswordLine());
            if (password.empty()) return Usage("an empty password cannot protect anything");
            std::printf("%s\n", HashPassword(password).c_str());
            return 0;
        }
        if (standard.dir.empty()) return Usage("--dir FOLDER is required");
    }
    // Relative directories in TRIBOLOG.INI mean what they mean at the station, which runs in its folder.
    if (int status = 0; AnswerStandardOptions("tribolog-web", standard, HelpText(), status)) return status;

    LimitMemoryArenas();
    ConsoleUserInterface ui;
    ui.SetUtf8Output(LocaleUsesUtf8());
    SystemClock clock;
    std::unique_ptr<DateFormats> formats = MakeLocaleDateFormats();
    StationContext station(ui, clock, *formats);
    ReadStationSettings(station, CurrentDirectory());
    station.site = SiteSettings::Load(station.config.AppDir);

    WebAccess access = ReadWebAccess(station.site, station.config.AppDir);
    if (listen) access.address = *listen;
    if (port) {
        long value = 0;
        if (!IsNumberText(*port) || !ParseWholeNumber(*port, 0, 65535, value)) return Usage("--port needs 0 to 65535");
        access.port = static_cast<int>(value);
        access.portProblem.clear();
    }
    if (!access.portProblem.empty()) return Usage(access.portProblem);
    if (const Result<void> may = MayStart(access); !may) {
        std::fprintf(stderr, "tribolog-web: will not start: %s\n", may.Message().c_str());
        return 1;
    }

    // Signals are taken by a thread of their own, which stops the server; every other thread blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A browser that goes away in the middle of a TLS answer must not end the server.
    signal(SIGPIPE, SIG_IGN);

    // The company view reads the database named in SITE.INI; the folder still gives the settings and reports.
    std::unique_ptr<CompanyStore> company;
    if (fromDatabase) {
        DatabaseSettings db = LoadDatabaseSettings(station.site, station.config.AppDir);
        if (!db.configured) return Usage(std::string("--db needs the database: ") + kNoDatabaseSectionText);
        if (!db.problem.empty()) return Usage("--db: " + db.problem);
        company = std::make_unique<CompanyStore>(std::move(db));
    }

    StationMonitor monitor(station);
    {
        const auto start = std::chrono::steady_clock::now();
        std::lock_guard<std::mutex> lock(monitor.Mutex());
        monitor.Refresh();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "tribolog-web: %u tests of %d people read from %s in %.1f s\n",
                     monitor.History().RecordCount(), monitor.History().PersonCount(), station.config.LogPath.c_str(),
                     seconds);
    }
    ReportRunner reports(MakeLocaleDateFormats());
    WebServer server(monitor, reports, access, company.get());
    if (!server.IsValid()) {
        std::fprintf(stderr, "tribolog-web: the certificate or key cannot be loaded\n");
        return 1;
    }
    const int bound = server.Bind();
    if (bound < 0) {
        std::fprintf(stderr, "tribolog-web: cannot listen on %s port %d\n", access.address.c_str(), access.port);
        return 1;
    }
    const bool v6 = access.address.find(':') != std::string::npos && access.address.front() != '[';
    std::printf("Serving %s://%s%s%s:%d/\n", access.Tls() ? "https" : "http", v6 ? "[" : "", access.address.c_str(),
                v6 ? "]" : "", bound);
    std::fflush(stdout);

    // With [database] in SITE.INI the folder's queued tests (a station's, while its window is closed) keep being
    // sent while the view runs.
    std::unique_ptr<RecordQueue> testQueue;
    std::unique_ptr<BackgroundSender> testSender;
    if (DatabaseSettings db = LoadDatabaseSettings(station.site, station.config.AppDir);
        db.configured && db.problem.empty()) {
        testQueue = std::make_unique<RecordQueue>(station.config.AppDir);
        testSender = std::make_unique<BackgroundSender>(
            std::move(db), *testQueue, nullptr, station.config.LogPath,
            [](const std::string& notice) { std::fprintf(stderr, "tribolog-web: %s\n", notice.c_str()); });
    }

    // With [mqtt] (the folder's own view) the tests that reach the folder's log are published from its outbox,
    // for a central computer whose stations have no broker.
    std::unique_ptr<RecordQueue> eventQueue;
    std::unique_ptr<LogOutboxFeed> eventFeed;
    std::unique_ptr<MqttSender> eventSender;
    if (MqttSettings mqtt = LoadMqttSettings(station.site, station.config.AppDir); mqtt.configured && !fromDatabase) {
        if (!mqtt.problem.empty()) {
            std::fprintf(stderr, "tribolog-web: no tests are published: %s\n", mqtt.problem.c_str());
        } else {
            eventQueue = std::make_unique<RecordQueue>(station.config.AppDir, kMqttQueueFiles);
            eventFeed = std::make_unique<LogOutboxFeed>(station.config.LogPath, *eventQueue, clock.Today().year);
            eventSender = std::make_unique<MqttSender>(
                std::move(mqtt), *eventQueue, "web",
                [&feed = *eventFeed] {
                    if (auto fed = feed.Poll(); !fed) std::fprintf(stderr, "tribolog-web: %s\n", fed.Message().c_str());
                },
                2000);
        }
    }
    // With alert rules, the pass of `tribolog-cli alerts run` every minute; the Today page shows the day's alerts.
    WebAlerts alerts(monitor, company.get());
    std::unique_ptr<MinuteTicker> alertTicker;
    if (alerts.Enabled()) {
        server.SetAlerts(&alerts);
        alertTicker = std::make_unique<MinuteTicker>([&alerts] { alerts.RunPass(); });
    }

    // A stop signal ends the server at once; what is left to end after it (the sender, a statement to a database
    // that hangs) gets a moment, then the process leaves without it: the queue is resent whole by the next sender.
    std::mutex stoppedMutex;
    std::condition_variable stoppedCondition;
    bool stopped = false;
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
        std::unique_lock<std::mutex> lock(stoppedMutex);
        if (!stoppedCondition.wait_for(lock, kStopMoment, [&] { return stopped; })) {
            std::fprintf(stderr, "tribolog-web: stopped without waiting for the database\n");
            std::_Exit(0);
        }
    });
    const bool ran = server.Run();
    // Run also ends when listening fails; the stopper must not wait for a signal then.
    pthread_kill(stopper.native_handle(), SIGTERM);
    testSender.reset();
    // A pass under way and the publisher (which says offline) end within the same moment, or the will says it.
    alertTicker.reset();
    eventSender.reset();
    {
        std::lock_guard<std::mutex> lock(stoppedMutex);
        stopped = true;
    }
    stoppedCondition.notify_all();
    stopper.join();
    return ran ? 0 : 1;
}

// tribolog-cli: the station's logic without windows. The current directory (or the folder of --dir) is the
// program directory; the settings are read from it before the command runs, exactly as the station reads them
// at start-up.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/calendar.h"
#include "base/clock.h"
#include "base/console_user_interface.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "base/large_page_heap.h"
#include "base/standard_options.h"
#include "base/text_codec.h"
#include "cli_command.h"
#include "station/employee_change_log.h"
#include "station/settings_file.h"
#include "station/site_settings.h"
#include "station/station_context.h"
#include "station/station_folder.h"

namespace {

using namespace tribolog;

// Digits only, 1 to `maxDigits` of them.
std::optional<int> SmallNumber(const std::string& text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

// "MM/DD/YYYY HH:MM:SS" (one-digit month, day and hour accepted).
std::optional<DateTime> ParseAsOf(const std::string& text) {
    auto blank = text.find(' ');
    if (blank == std::string::npos || text.find_first_not_of(' ', blank) == std::string::npos) return std::nullopt;
    auto dateParts = Split(text.substr(0, blank), '/');
    const auto time = ParseTimeText(std::string_view(text).substr(text.find_first_not_of(' ', blank)),
                                    {TimeDigits::OneOrTwo, TimeSeconds::Required});
    if (dateParts.size() != 3 || !time) return std::nullopt;
    auto month = SmallNumber(dateParts[0], 2), day = SmallNumber(dateParts[1], 2);
    auto year = SmallNumber(dateParts[2], 4);
    if (!month || !day || !year || dateParts[2].size() != 4) return std::nullopt;
    DateTime result;
    result.date = Date{*year, *month, *day};
    result.time = *time;
    if (!result.date.IsValid()) return std::nullopt;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tribolog::cli;
    tribolog::UseLargePageHeap();
    // Files are Windows-1252; a terminal types UTF-8 ("Gómez, José" must find the employee in Names.txt).
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) words.push_back(TerminalTextToCp1252(argv[i]));
    // A folder name is bytes for the file system, as typed: it is not converted.
    const std::vector<std::string> rawWords = ProgramArguments(argc, argv);
    const bool utf8Terminal = LocaleUsesUtf8();

    std::optional<DateTime> asOf;
    StandardOptions standard;
    size_t first = 0;
    while (first < words.size()) {
        const std::string& w = words[first];
        if (size_t used = TakeStandardOption(rawWords, first, FolderOptions::Dir, standard)) {
            if (!standard.error.empty()) return UsageError(standard.error);
            if (standard.help) break;
            if (standard.version) {
                std::fputs(VersionLine("tribolog-cli").c_str(), stdout);
                return kDone;
            }
            first += used;
            continue;
        }
        if (w == "help") {
            standard.help = true;
            break;
        }
        std::string value;
        if (w == "--as-of") {
            if (first + 1 >= words.size()) return UsageError("--as-of needs \"MM/DD/YYYY HH:MM:SS\"");
            value = words[first + 1];
            first += 2;
        } else if (w.rfind("--as-of=", 0) == 0) {
            value = w.substr(8);
            first += 1;
        } else {
            break;
        }
        asOf = ParseAsOf(value);
        if (!asOf) return UsageError("--as-of needs \"MM/DD/YYYY HH:MM:SS\", not \"" + value + "\"");
    }
    if (standard.help) {
        std::string usage = UsageText();
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return kDone;
    }
    if (first >= words.size()) return UsageError("no command given");

    std::vector<std::string> rest(words.begin() + static_cast<long>(first), words.end());
    size_t consumed = 0;
    const CliCommand* command = FindCommand(rest, consumed);
    if (!command) return UsageError(UnknownCommandText(rest));
    // --as-of may also follow the command ("schedule run --as-of ..."), as long as no lone "--" came before it.
    for (size_t i = consumed; i < rest.size() && rest[i] != "--"; ++i) {
        std::string value;
        if (rest[i] == "--as-of") {
            if (i + 1 >= rest.size()) return UsageError("--as-of needs \"MM/DD/YYYY HH:MM:SS\"");
            value = rest[i + 1];
            rest.erase(rest.begin() + static_cast<long>(i), rest.begin() + static_cast<long>(i) + 2);
        } else if (rest[i].rfind("--as-of=", 0) == 0) {
            value = rest[i].substr(8);
            rest.erase(rest.begin() + static_cast<long>(i));
        } else {
            continue;
        }
        asOf = ParseAsOf(value);
        if (!asOf) return UsageError("--as-of needs \"MM/DD/YYYY HH:MM:SS\", not \"" + value + "\"");
        --i;
    }

    if (const auto entered = EnterStationFolder(standard); !entered) return UsageError(entered.Message());

    ConsoleUserInterface ui;
    ui.SetUtf8Output(utf8Terminal);
    std::unique_ptr<Clock> clock;
    if (asOf) {
        clock = std::make_unique<FixedClock>(*asOf);
    } else {
        clock = std::make_unique<SystemClock>();
    }
    std::unique_ptr<DateFormats> formats = MakeLocaleDateFormats();
    StationContext station(ui, *clock, *formats);

    // A missing or unreadable TRIBOLOG.INI shows the station's warning and leaves the defaults in force; the
    // command still runs and that warning alone is not its failure.
    ReadStationSettings(station, CurrentDirectory());
    station.site = SiteSettings::Load(station.config.AppDir);
    // With [database] each save of the employee file queues its changes in the folder, named after the command;
    // the station's sender or db ship takes them to the database.
    station.employees.changeLog =
        MakeEmployeeChangeLog(station.site, station.config.AppDir, "tribolog-cli " + command->words);

    CliInvocation invocation{station,
                             std::vector<std::string>(rest.begin() + static_cast<long>(consumed), rest.end()),
                             stdout,
                             &ui,
                             ui.MessagesShown(),
                             utf8Terminal};
    int status = command->handler(invocation);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "tribolog-cli: error writing standard output\n");
        if (status == kDone) status = kFailed;
    }
    return status;
}

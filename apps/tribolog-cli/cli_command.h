#pragma once
// The command table of tribolog-cli. Each command lives in its own cli_<topic>.cpp and registers itself with
// TRIBOLOG_CLI_COMMAND, so adding one touches no other file.
//
// Before a command runs, main has read TRIBOLOG.INI (and SITE.INI) from the current directory into
// `station`, set the clock (--as-of) and the locale date formats. A warning shown while reading the settings
// does not count as a failure of the command.

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/console_user_interface.h"
#include "station/station_context.h"

namespace tribolog::cli {

// Exit codes.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;  // the operation reported a failure message
inline constexpr int kUsage = 2;   // bad usage

struct CliInvocation {
    StationContext& station;        // settings already read from the current directory
    std::vector<std::string> args;  // the words after the command words
    std::FILE* out = stdout;
    ConsoleUserInterface* ui = nullptr;  // the same object as station.ui; lets a command pre-load input answers
    int messagesBefore = 0;              // boxes shown before the command started (settings warnings)
    bool utf8Output = false;             // the terminal takes UTF-8; the texts are Windows-1252 like the files

    // True once anything was shown as a failure (a box or message window) since the command started; commands
    // return kFailed then.
    bool FailureShown() const;
    // --name VALUE (or --name=VALUE) lookup in args; `name` may be given with or without its leading "--".
    // nullopt when absent or when the option is the last word and has no value.
    std::optional<std::string> Option(const std::string& name) const;
    // True when the flag is among args ("--log", "log" or a literal word such as "/i").
    bool Flag(const std::string& name) const;
    // The args that are not options; a word after an option named in `valued` is that option's value and is
    // skipped too. A lone "--" ends the options: every later word is positional.
    std::vector<std::string> Positionals(const std::vector<std::string>& valued) const;
    // Writes `line` and a LF to `out`.
    void PrintLine(const std::string& line) const;
    // Writes `text` (Windows-1252) to `out`, converted for the terminal.
    void Write(const std::string& text) const;
};

using CliHandler = std::function<int(CliInvocation&)>;

struct CliCommand {
    std::string words;  // "settings show", "report monthly"
    std::string usage;  // one line of the usage text
    CliHandler handler;
};

std::vector<CliCommand>& CliCommands();

struct CliRegistration {
    CliRegistration(const char* words, const char* usage, CliHandler handler) {
        CliCommands().push_back({words, usage, handler});
    }
};

// The command whose words match the longest leading sequence of `words`; nullptr when none does. `consumed`
// receives the number of words it used.
const CliCommand* FindCommand(const std::vector<std::string>& words, size_t& consumed);
// What to say when `words` name no command: the words tried, and for a group such as "db" the commands it holds.
std::string UnknownCommandText(const std::vector<std::string>& words);
// The usage text: the synopsis line and every command's usage line, each ended by LF.
std::string UsageText();
// Prints "tribolog-cli: <message>" (when given) and the usage text to stderr and returns kUsage.
int UsageError(const std::string& message = "");

}  // namespace tribolog::cli

#define TRIBOLOG_CLI_CONCAT2(a, b) a##b
#define TRIBOLOG_CLI_CONCAT(a, b) TRIBOLOG_CLI_CONCAT2(a, b)
#define TRIBOLOG_CLI_COMMAND(words, usage, handler) \
    static ::tribolog::cli::CliRegistration TRIBOLOG_CLI_CONCAT(cliRegistration_, __LINE__)(words, usage, handler)

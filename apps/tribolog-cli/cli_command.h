#pragma once
// The command table of tribolog-cli. Each command lives in its own cli_<topic>.cpp and registers itself with
// TRIBOLOG_CLI_COMMAND, so adding one touches no other file.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "station/station_context.h"

namespace tribolog::cli {

// Exit codes.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;   // the operation reported a failure message
inline constexpr int kUsage = 2;    // bad usage

struct CliInvocation {
    StationContext& station;       // settings already read from the current directory
    std::vector<std::string> args; // the words after the command words
    std::FILE* out = stdout;
    // True once anything was shown as a failure (a box or message window); commands return kFailed then.
    bool FailureShown() const;
    // --name VALUE lookup in args; nullopt when absent. `present` tells a flag without value.
    std::optional<std::string> Option(const std::string& name) const;
    bool Flag(const std::string& name) const;
    // The args that are not options (and not option values listed in `valued`).
    std::vector<std::string> Positionals(const std::vector<std::string>& valued) const;
};

using CliHandler = int (*)(CliInvocation&);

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

// Prints "usage: ..." with every command's usage line to stderr and returns kUsage.
int UsageError(const std::string& message = "");

} // namespace tribolog::cli

#define TRIBOLOG_CLI_CONCAT2(a, b) a##b
#define TRIBOLOG_CLI_CONCAT(a, b) TRIBOLOG_CLI_CONCAT2(a, b)
#define TRIBOLOG_CLI_COMMAND(words, usage, handler) \
    static ::tribolog::cli::CliRegistration TRIBOLOG_CLI_CONCAT(cliRegistration_, __LINE__)(words, usage, handler)

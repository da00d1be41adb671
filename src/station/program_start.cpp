/*
 * Settles the standard options in a fixed order: a fault wins over --help and --version, and those
 * return before the station folder is entered, so they work without a usable one.
 */
#include "station/program_start.h"

#include <cstdio>

#include "station/station_folder.h"

namespace tribolog {

namespace {

// Without the flush, text still in the buffer would count as written; a failed --help must end
// with status 1.
bool Print(std::FILE* stream, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

bool UsageError(const std::string& program, const std::string& reason, int& status) {
    Print(stderr, program + ": " + reason + "\nTry '" + program + " --help'.\n");
    status = 2;
    return true;
}

}  // namespace

bool AnswerStandardOptions(const std::string& program, const StandardOptions& options, const std::string& helpText,
                           int& status) {
    if (!options.error.empty()) return UsageError(program, options.error, status);
    if (options.help || options.version) {
        status = Print(stdout, options.help ? helpText : VersionLine(program)) ? 0 : 1;
        return true;
    }
    if (const auto entered = EnterStationFolder(options); !entered)
        return UsageError(program, entered.Message(), status);
    return false;
}

}  // namespace tribolog

/*
 * Recognises the shared options one position at a time: TakeStandardOption updates the options and
 * returns how far to advance, and both parsers loop on that count. They differ when it is 0, where
 * one stops and the other sets the word aside and goes on. Faults are recorded, not thrown, and
 * the first message is kept. Parsing continues after a fault, so a --help that follows a faulty
 * --dir is still noticed.
 */
#include "base/standard_options.h"

#include "base/version.h"

namespace tribolog {

namespace {

constexpr const char* kDirNeedsFolder = "--dir needs a station folder";

// Called after each folder option taken, so the clash is found in either order. An earlier error
// keeps its place.
void CheckFolderChoice(StandardOptions& options) {
    if (options.error.empty() && options.userStation && !options.dir.empty()) {
        options.error = "--dir and --user-station name two station folders; give one of them";
    }
}

}  // namespace

size_t TakeStandardOption(const std::vector<std::string>& args, size_t at, FolderOptions folder,
                          StandardOptions& options) {
    if (at >= args.size()) return 0;
    const std::string& word = args[at];
    if (word == "--help" || word == "-h") {
        options.help = true;
        return 1;
    }
    if (word == "--version") {
        options.version = true;
        return 1;
    }
    // Placed after --help and --version, which every program takes; from here on --dir is an
    // ordinary word for a program without a station folder.
    if (folder == FolderOptions::None) return 0;
    size_t used = 0;
    if (word == "--dir") {
        // A missing folder must not swallow the next option ("--dir --help").
        const bool hasValue = at + 1 < args.size() && !args[at + 1].empty() && args[at + 1].rfind("--", 0) != 0;
        // For "--dir --help" this is false: one word is used, the error is set, and the next call
        // sees --help. A folder whose name begins with two dashes can still be given as
        // --dir=NAME.
        if (hasValue) {
            options.dir = args[at + 1];
        } else if (options.error.empty()) {
            options.error = kDirNeedsFolder;
        }
        used = hasValue ? 2 : 1;
    } else if (word.rfind("--dir=", 0) == 0) {
        // 6 is the length of "--dir=", so "--dir=/srv" yields "/srv" and a bare "--dir=" counts as
        // a missing folder.
        if (word.size() > 6) {
            options.dir = word.substr(6);
        } else if (options.error.empty()) {
            options.error = kDirNeedsFolder;
        }
        used = 1;
    } else if (word == "--user-station" && folder == FolderOptions::DirOrUserStation) {
        options.userStation = true;
        used = 1;
    }
    if (used > 0) CheckFolderChoice(options);
    return used;
}

StandardOptions ParseLeadingStandardOptions(const std::vector<std::string>& args, FolderOptions folder) {
    StandardOptions options;
    size_t at = 0;
    while (at < args.size()) {
        const size_t used = TakeStandardOption(args, at, folder, options);
        if (used == 0) break;
        at += used;
    }
    // `at` cannot pass the end, because two words are used only when the second one exists.
    options.rest.assign(args.begin() + static_cast<long>(at), args.end());
    return options;
}

StandardOptions ParseStandardOptionsAnywhere(const std::vector<std::string>& args, FolderOptions folder) {
    StandardOptions options;
    size_t at = 0;
    while (at < args.size()) {
        const size_t used = TakeStandardOption(args, at, folder, options);
        // For "a --dir x b" the folder is "x" and rest becomes "a", "b".
        if (used == 0) options.rest.push_back(args[at]);
        at += used == 0 ? 1 : used;
    }
    return options;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
}

std::string StandardOptionsHelp(FolderOptions folder) {
    std::string text;
    if (folder != FolderOptions::None) {
        text += "  --dir DIR       work in the station folder DIR (default: the current directory)\n";
    }
    if (folder == FolderOptions::DirOrUserStation) {
        text +=
            "  --user-station  work in the user's station folder, $XDG_DATA_HOME/tribolog/station\n"
            "                  (~/.local/share/tribolog/station), made from the demo station on first start\n";
    }
    text +=
        "  -h, --help      show this help and exit\n"
        "  --version       show the version and exit\n";
    return text;
}

std::string VersionLine(const std::string& program) {
    return program + " (Tribolog) " + kVersionText + "\n";
}

}  // namespace tribolog

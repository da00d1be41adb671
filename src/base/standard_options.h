#pragma once
// The options every Tribolog program takes the way Linux programs do: --help (-h) and --version, and for the
// programs that work in a station folder --dir DIR (and, for those started from the desktop menu,
// --user-station). Each program's main takes them off its arguments and leaves the rest to its own command line.

#include <cstddef>
#include <string>
#include <vector>

namespace tribolog {

// The station-folder options a program takes besides --help and --version.
enum class FolderOptions {
    None,              // the emulators: no station folder
    Dir,               // --dir DIR
    DirOrUserStation,  // --dir DIR or --user-station (the programs with a desktop entry)
};

struct StandardOptions {
    bool help = false;
    bool version = false;
    std::string dir;                // --dir: the station folder; empty: the current directory
    bool userStation = false;       // --user-station: the user's own station folder
    std::vector<std::string> rest;  // every other argument, in order
    std::string error;              // what is wrong with the standard options; empty when nothing is
};

// Takes the standard option at args[at] into `options` and returns how many words it used: 0 when args[at] is
// not one the program takes (then nothing changes), 1 or 2 otherwise. A faulty one sets `options.error` and
// counts as used.
size_t TakeStandardOption(const std::vector<std::string>& args, size_t at, FolderOptions folder,
                          StandardOptions& options);

// Takes the standard options before the first other word; that word and everything after it go to `rest`
// unchanged, so a program's own words (Combiner's file names, "/i") are never taken for options.
StandardOptions ParseLeadingStandardOptions(const std::vector<std::string>& args, FolderOptions folder);
// Takes the standard options wherever they stand; the others go to `rest` in their order.
StandardOptions ParseStandardOptionsAnywhere(const std::vector<std::string>& args, FolderOptions folder);

// argv[1..argc-1] as strings.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The help lines of the standard options, worded the same in every program.
std::string StandardOptionsHelp(FolderOptions folder);
// "<program> (Tribolog) <version>" and a line end.
std::string VersionLine(const std::string& program);

}  // namespace tribolog

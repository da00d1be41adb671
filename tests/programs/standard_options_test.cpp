// --help, --version and the station folder of --dir, answered by every built program as a Linux user expects.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "base/file_util.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

using test::RunProgram;
using test::RunResult;

const std::vector<std::string> kPrograms = {"tribolog",     "tribolog-cli",    "tribolog-names", "tribolog-combiner",
                                            "tribolog-web", "tester-emulator", "reader-emulator"};
// The programs that accept --dir in these tests. The two emulators are left out, so they are held
// to the help and version rules alone.
const std::vector<std::string> kStationPrograms = {"tribolog", "tribolog-cli", "tribolog-names", "tribolog-combiner",
                                                   "tribolog-web"};

TEST(ProgramOptions, HelpAndVersionGoToStandardOutputWithoutADisplay) {
    test::TempDir dir;
    for (const std::string& program : kPrograms) {
        RunResult version = RunProgram(dir, program, {"--version"});
        EXPECT_EQ(version.status, 0) << program;
        // The whole output is compared, so a program that prints anything besides its name and the
        // project version fails here.
        EXPECT_EQ(version.out, program + " (Tribolog) " + TRIBOLOG_PROJECT_VERSION + "\n");
        EXPECT_EQ(version.err, "") << program;

        RunResult help = RunProgram(dir, program, {"--help"});
        EXPECT_EQ(help.status, 0) << program;
        // rfind with start position 0 can match at the beginning alone, which makes this a prefix
        // test. The blank after the name keeps "tribolog" from accepting the usage text of
        // "tribolog-cli".
        EXPECT_EQ(help.out.rfind("usage: " + program + " ", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos) << program;
        EXPECT_EQ(help.err, "") << program;
    }
    // The emulators offer their help also as -h; before, any option they did not know ended in a usage error.
    EXPECT_EQ(RunProgram(dir, "tester-emulator", {"-h"}).status, 0);
}

TEST(ProgramOptions, AStationFolderThatCannotBeUsedStopsBeforeAnyWork) {
    test::TempDir dir;
    const std::string missing = dir.File("no such station");
    for (const std::string& program : kStationPrograms) {
        // The command line tool needs a command besides --dir; without one it would end in its
        // usage error, also with status 2, and the folder would not be what was tested. The others
        // take --dir by itself.
        const std::vector<std::string> args = program == "tribolog-cli"
                                                  ? std::vector<std::string>{"--dir", missing, "settings", "show"}
                                                  : std::vector<std::string>{"--dir", missing};
        RunResult r = RunProgram(dir, program, args);
        EXPECT_EQ(r.status, 2) << program;
        EXPECT_NE(r.err.find(program + ": cannot use the station folder " + missing), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << program;

        // An option at the end of the line without its value has a message of its own, apart from
        // the one for a folder that cannot be used.
        RunResult noFolder = RunProgram(dir, program, {"--dir"});
        EXPECT_EQ(noFolder.status, 2) << program;
        EXPECT_NE(noFolder.err.find("--dir needs a station folder"), std::string::npos) << noFolder.err;
    }
    // Checked once after all programs have run, so a file left by any of them shows. It also
    // proves that the missing folder was not created, as its name lies in this same directory.
    EXPECT_TRUE(ListDirectory(dir.Path()).empty()) << "nothing may be written where the program was started";
}

TEST(ProgramOptions, CliWorksInTheFolderOfDir) {
    // The program is started in one directory and pointed at another, so a path taken from the
    // wrong one shows up as a file in the first.
    test::TempDir started, station;
    // A folder name is bytes for the file system: a UTF-8 name must not be converted like the other words.
    const std::string folder = station.File("Estaci\xC3\xB3n");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    RunResult r = test::RunCli(started, {"--as-of", "03/15/2004 08:00:00", "--dir", folder, "settings", "show"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The folder is passed without a final slash and the program must add it. The folder is empty,
    // which is enough for settings show: it prints defaults and exits with 0.
    EXPECT_NE(r.out.find("IniPath=" + folder + "/TRIBOLOG.INI\n"), std::string::npos) << r.out;
    EXPECT_TRUE(ListDirectory(started.Path()).empty());
}

TEST(ProgramOptions, CombinerWorksInTheFolderOfDir) {
    test::TempDir started, station;
    station.Write("a.txt", "Doe, Jane, 1, 03-15-2004, 08:00:00, x\r\n");
    station.Write("b.txt", "Roe, Rick, 2, 03-16-2004, 09:00:00, y\r\n");
    // The file names are relative and must be looked up in the station folder, not where the
    // program was started. The last name is the output, the ones before it are merged into it.
    RunResult r = RunProgram(started, "tribolog-combiner", {"--dir", station.Path(), "a.txt", "b.txt", "c.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(station.Read("c.txt"),
              "Doe, Jane, 1, 03-15-2004, 08:00:00, x\r\nRoe, Rick, 2, 03-16-2004, 09:00:00, y\r\n");
    // DONE.TXT belongs in the station folder as well, beside the merged file.
    EXPECT_TRUE(FileExists(station.File("DONE.TXT")));
    EXPECT_TRUE(ListDirectory(started.Path()).empty());
}

}  // namespace
}  // namespace tribolog

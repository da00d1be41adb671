// What the test window tells an employee before his test, for each combination of required straps, and the clock
// synchronisation it starts first.
#include "testing/strap_prompt.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "station/station_context.h"
#include "support/recording_launcher.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_station.h"
#include "testing/clock_synchronisation.h"

namespace tribolog {
namespace {

// -1 means the strap is required and 0 that it is not. When neither is required the rocker switch
// decides, so both straps are described as "if switch", both sets of limits apply and the extra
// rocker line is shown.
TEST(StrapPrompt, FollowsTheRequiredStraps) {
    const char* both = "Please plug in wrist strap, Step on foot plate, Press and hold the button.";
    struct Case {
        int wrist, foot;
        const char *wristUsage, *footUsage;
        // Goes false just for the strap that is "not used", as the wrist is for 0/-1.
        bool wristLimits, footLimits;
        const char* instruction;
        bool rockerLine;
    } cases[] = {
        {-1, -1, "Required", "Required", true, true, both, false},
        {-1, 0, "Required", "not used", true, false, "Please plug in wrist strap, Press and hold the button.", false},
        {0, -1, "not used", "Required", false, true, "Step on foot plate, Press and hold the button.", false},
        {0, 0, "if switch", "if switch", true, true, both, true},
        // Values other than -1 and 0 from a hand-edited file: both asked for, as for -1/-1.
        {1, 5, "Required", "Required", true, true, both, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wrist) + "/" + std::to_string(c.foot));
        const StrapPrompt p = StrapPromptFor(c.wrist, c.foot);
        EXPECT_EQ(p.wristUsage, c.wristUsage);
        EXPECT_EQ(p.footUsage, c.footUsage);
        EXPECT_EQ(p.wristLimitsApply, c.wristLimits);
        EXPECT_EQ(p.footLimitsApply, c.footLimits);
        EXPECT_EQ(p.instruction, c.instruction);
        EXPECT_EQ(p.rockerLine, c.rockerLine);
    }
}

// Two independent starts are covered: the batch file runs when it is present, and the configured
// command runs when NET.BAT or NET.PIF is present and the command is not blank. Blanks and tabs
// separate the arguments, so "  ntpdate  -b\tpool.example " becomes ntpdate with two arguments.
TEST(ClockSynchronisation, StartsWhatTheStationFolderAsksFor) {
    using Starts = std::vector<test::RecordingLauncher::Start>;
    struct Case {
        const char* name;
        std::vector<const char*> files;  // in the station's folder
        const char* command;             // [clock] command of SITE.INI
        bool synch;                      // SYNCH.BAT started
        Starts program;                  // the clock command started
    } cases[] = {
        {"nothing installed", {}, "  ntpdate  -b\tpool.example ", false, {}},
        {"SYNCH.BAT only", {"SYNCH.BAT"}, "ntpdate", true, {}},
        {"NET.BAT marks a server station",
         {"NET.BAT"},
         "  ntpdate  -b\tpool.example ",
         false,
         {{"ntpdate", {"-b", "pool.example"}}}},
        {"NET.PIF as well, any case", {"synch.bat", "net.pif"}, "chronyc makestep", true, {{"chronyc", {"makestep"}}}},
        {"no command", {"NET.BAT"}, "", false, {}},
        {"blank command", {"NET.BAT"}, " \t ", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so that marker files from one case cannot switch on a
        // start in the next.
        test::TempDir dir;
        test::TestStation parts;
        StationContext& station = parts.station;
        station.config.AppDir = dir.Path();
        // Empty files will do, because their presence is what counts.
        for (const char* file : c.files) ReplaceFile(dir.File(file), "");
        station.site = SiteSettings::FromText(std::string("[clock]\ncommand=") + c.command + "\n");

        test::RecordingLauncher launcher;
        SynchroniseClock(station, launcher);
        Starts expected;
        // The path goes through ResolvePath because one case creates the file in lower case, as
        // synch.bat.
        if (c.synch) expected.push_back({"/bin/sh", {ResolvePath(dir.File("SYNCH.BAT"))}});
        // The batch file comes first and the command second; the comparison below covers order as
        // well as content, so an extra start fails too.
        expected.insert(expected.end(), c.program.begin(), c.program.end());
        EXPECT_EQ(launcher.started, expected);
    }
}

}  // namespace
}  // namespace tribolog

// The directories window: what it shows, how typed directories are kept, and that OK writes, reads back and
// loads the employee file from the new place while Cancel touches nothing.
#include "station/ui/directories_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "base/clock.h"
#include "base/date_formats.h"
#include "employees/employee_file.h"
#include "station/settings_file.h"
#include "station/station_context.h"
#include "station_program/ui/settings_windows.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_employee.h"
#include "support/test_station.h"
#include "support/ui/modal_helpers.h"
#include "support/ui/user_input.h"

namespace tribolog {
namespace {

// Drives the directories window against two temporary folders, one serving as the program
// directory and one as a shared place. The fixture points the station's directories at the first;
// each test registers a hook for the modal window and then calls RunDirectories, which returns
// once the window has closed. The hook types and clicks, and the test afterwards compares the
// settings, the loaded employees and the settings file. The program directory is shown and written
// as an empty text, while the settings hold its full path.
struct Directories : ::testing::Test, test::TestStation {
    test::TempDir app;
    test::TempDir shared;

    Directories() {
        station.config.AppDir = app.Path();
        station.config.NamesDir = station.config.LogDir = app.Path();
        station.config.ReportTxtDir = station.config.ReportCsvDir = app.Path();
        ComputeDerivedPaths(station.config);
    }
    // An employee file with one employee in `where`.
    void WriteNames(const std::string& where, const std::string& lastName) {
        // A copy takes the other directory, so the file lands in `where` while the station's own
        // settings stay as they are.
        StationConfig c = station.config;
        c.NamesDir = where;
        ComputeDerivedPaths(c);
        EmployeeTable t;
        t.rows.push_back(test::TestEmployee(lastName, "Jane", "7"));
        ASSERT_TRUE(SaveEmployeeFile(c, t, ui));
    }
};

// Both folders hold an employee file, and the differing last names tell which one was loaded.
TEST_F(Directories, OkKeepsTypedDirectoriesReadsBackAndLoadsTheEmployeeFileFromThere) {
    WriteNames(app.Path(), "Local");
    WriteNames(shared.Path(), "Shared");
    station.config.LogDir = shared.Path();
    std::string namesShown, logShown;
    test::WhenModalAppears([&](QWidget* f) {
        EXPECT_EQ(f->windowTitle(), "Directories");
        namesShown = test::Control<QLineEdit>(f, "NamesText")->text().toStdString();
        logShown = test::Control<QLineEdit>(f, "LogText")->text().toStdString();
        std::string typed = shared.Path();
        typed.pop_back();  // without the final separator
        // The blanks around the path have to be dropped and the missing final separator put back,
        // so that the setting equals shared.Path() again.
        test::Retype(f, "NamesText", QString::fromStdString("  " + typed + " "));
        // Both kinds of separator are tried, the backslash here and the slash in the report field.
        test::Retype(f, "LogText", "\\");
        test::Retype(f, "ReportCSVText", "/");
        test::Click(test::Control<QPushButton>(f, "OKBut"));
    });
    // Set so that the clearing checked below can be seen.
    station.EnteredPassword = "admin";
    EXPECT_TRUE(RunDirectories(station, nullptr));
    EXPECT_EQ(namesShown, "");  // the program directory shows empty
    EXPECT_EQ(logShown, shared.Path());

    EXPECT_EQ(station.config.NamesDir, shared.Path());
    EXPECT_EQ(station.config.NamesPath, shared.Path() + "NAMES.TXT");
    EXPECT_EQ(station.config.LogDir, app.Path());  // a lone separator means the program directory
    EXPECT_EQ(station.config.LogPath, app.Path() + "LOG.TXT");
    EXPECT_EQ(station.config.ReportCsvDir, app.Path());
    ASSERT_EQ(station.employees.EmployeeCount(), 1);
    EXPECT_EQ(station.employees.rows[0].LastName, "Shared");
    EXPECT_EQ(station.EnteredPassword, "");  // reading the settings locks the administrator again

    const std::string ini = app.Read("TRIBOLOG.INI");
    EXPECT_NE(ini.find("\r\n" + shared.Path() + ", Directory to read the Names.txt"), std::string::npos);
    // The line break directly before the comma proves that the value itself is empty.
    EXPECT_NE(ini.find("\r\n, Directory to read the Log.txt"), std::string::npos);
}

TEST_F(Directories, CancelChangesAndWritesNothing) {
    test::WhenModalAppears([&](QWidget* f) {
        test::Retype(f, "NamesText", "/elsewhere");
        test::Click(test::Control<QPushButton>(f, "CancelBut"));
    });
    EXPECT_FALSE(RunDirectories(station, nullptr));
    EXPECT_EQ(station.config.NamesDir, app.Path());
    // No settings file existed before, so its absence shows that Cancel wrote none.
    EXPECT_FALSE(std::filesystem::exists(app.File("TRIBOLOG.INI")));
}

// The typed directory is used although it could not be saved: the names path derives from it and
// the employees come from it, while the log directory, which was not edited, keeps its value.
TEST_F(Directories, AFailedWriteKeepsTheNewDirectoriesInForce) {
    WriteNames(shared.Path(), "Shared");
    station.config.IniPath = app.Path() + "missing/TRIBOLOG.INI";  // cannot be written
    test::WhenModalAppears([&](QWidget* f) {
        test::Retype(f, "NamesText", QString::fromStdString(shared.Path()));
        test::Click(test::Control<QPushButton>(f, "OKBut"));
    });
    RunDirectories(station, nullptr);
    EXPECT_EQ(station.config.NamesDir, shared.Path());
    EXPECT_EQ(station.config.LogDir, app.Path());
    EXPECT_EQ(station.config.NamesPath, shared.Path() + "NAMES.TXT");
    ASSERT_EQ(station.employees.EmployeeCount(), 1);
    EXPECT_EQ(station.employees.rows[0].LastName, "Shared");
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown[0].text, "Error writing " + app.Path() + "missing/TRIBOLOG.INI");
}

}  // namespace
}  // namespace tribolog

#pragma once
// A station with an employee file in a temporary folder, a scripted user and a fixed day (Monday 15 March 2004).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "employees/employee_file.h"
#include "station/station_context.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_station.h"

namespace tribolog::test {

class StationFixture : public ::testing::Test, public test::TestStation {
protected:
    StationFixture() : TestStation(DateTime{{2004, 3, 15}, {8, 0, 0}}) {
        station.config.NamesPath = dir.Path() + "NAMES.TXT";
    }

    // Writes the employee file with these record lines and loads it.
    void WriteNames(const std::vector<std::string>& lines) {
        std::string text = NamesFileHeader();
        for (const auto& line : lines) text += line + "\r\n";
        dir.Write("NAMES.TXT", text);
        ASSERT_TRUE(LoadEmployeeFile(station.config, station.employees, ui, clock));
    }
    // Re-reads the file as written, into a separate table.
    EmployeeTable ReadBack() {
        EmployeeTable t;
        ScriptedUserInterface quiet;
        LoadEmployeeFile(station.config, t, quiet, clock);
        return t;
    }
    void SetMode(int mode) {
        StationConfig& c = station.config;
        c.EmployeeSelectionType = IdentificationModeFromNumber(mode);
        c.DontShowNamesFlag = mode == 0 ? 0 : -1;
        c.UseBadgeToIdentifyFlag = mode == 2 ? -1 : 0;
        c.UseIdToIdentifyFlag = mode == 3 || mode == 4 ? -1 : 0;
        c.UseNameToIdentifyFlag = mode == 1 || mode == 4 ? -1 : 0;
    }
    EmployeeRecord& Row(int i) { return station.employees.rows[static_cast<size_t>(i)]; }

    TempDir dir;
    int testsOpened = 0;
    std::function<void()> openTest = [this] { ++testsOpened; };
};

}  // namespace tribolog::test

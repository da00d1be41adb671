/*
 * Builds a station configuration rooted in one folder and writes it through the station's own
 * settings writer, with a scripted interface catching what that writer reports.
 */
#include "support/station_settings_file.h"

#include <gtest/gtest.h>

#include "station/settings_file.h"
#include "support/scripted_user_interface.h"

namespace tribolog::test {

StationConfig FolderSettings(const std::string& folder) {
    StationConfig c;
    c.AppDir = folder;
    ComputeDerivedPaths(c);
    c.IniPath = folder + "TRIBOLOG.INI";
    return c;
}

bool WriteFolderSettings(const std::string& folder, const std::function<void(StationConfig&)>& edit) {
    StationConfig c = FolderSettings(folder);
    if (edit) edit(c);
    ScriptedUserInterface writer;
    const bool written = WriteSettings(c, writer);
    // The first message the writer showed becomes the text of the test failure.
    EXPECT_TRUE(written) << (writer.shown.empty() ? std::string() : writer.shown.front().text);
    return written;
}

}  // namespace tribolog::test

#pragma once
// Settings files as text for the tests of their reader and of `tribolog-cli settings`.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/file_util.h"
#include "station/settings_file.h"
#include "station/station_config.h"

namespace tribolog::test {

// A stored settings file under tests/data/settings/.
inline std::string SettingsData(const std::string& name) {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(std::string(TRIBOLOG_TEST_DATA) + "/settings/" + name, text)) << name;
    return text;
}

// A settings file with the header and settings 1..`count`, each line `value` + its comment; values not given
// are those of a default configuration.
inline std::string MakeIni(int count, const std::map<int, std::string>& values = {}) {
    const StationConfig defaults;
    std::string text = std::string(kSettingsHeaderLine) + "\r\n";
    for (int n = 1; n <= count; ++n) {
        auto it = values.find(n);
        text += (it != values.end() ? it->second : SettingValueText(defaults, n)) + SettingComment(n) + "\r\n";
    }
    return text;
}

}  // namespace tribolog::test

#pragma once
// A station (or central) folder set up for the database tests: TRIBOLOG.INI, SITE.INI with [database] pointing
// at the test's own server, the password file, and log lines written as the station writes them.

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "support/pg_server.h"
#include "support/station_settings_file.h"
#include "support/temp_dir.h"

namespace tribolog::test {

// One record line as the station writes it (name and ID padded), without CR LF.
inline std::string RecordLine(const std::string& name, const std::string& id, const std::string& date,
                              const std::string& time, const std::string& codes = "Wok, Lok, Rok",
                              const std::string& readings = "01.25, 02.50, 03.75") {
    std::string line = name;
    if (line.size() < 20) line.append(20 - line.size(), ' ');
    line += ", " + id;
    if (line.size() < 41) line.append(41 - line.size(), ' ');
    return line + ", " + date + ", " + time + ", " + codes + ", " + readings;
}

// `count` distinct record lines (one a second from 08:00:00 of 03-15-2004 on), each with CR LF.
inline std::string RecordLines(int count, int first = 0) {
    std::string text;
    for (int i = first; i < first + count; ++i) {
        const int day = 1 + (i / 86400) % 28, seconds = i % 86400;
        char date[16], time[16];
        std::snprintf(date, sizeof date, "03-%02d-2004", day);
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
        text += RecordLine("Doe, Jane", "A-" + std::to_string(i % 50), date, time) + "\r\n";
    }
    return text;
}

// `folder` ends with "/".
inline void SetUpDatabaseFolder(const std::string& folder, const PgServer& server, const std::string& station = "ST1",
                                const std::string& plant = "Plant 1") {
    WriteFolderSettings(folder);
    std::ofstream(folder + "SITE.INI", std::ios::binary) << "[database]\r\nurl=" + server.Url() +
                                                                "\r\npassword_file=db.pw\r\nplant=" + plant +
                                                                "\r\nstation=" + station + "\r\n";
    std::ofstream(folder + "db.pw", std::ios::binary) << std::string(PgServer::kPassword) + "\n";
    ::chmod((folder + "db.pw").c_str(), 0600);
}

inline void SetUpDatabaseFolder(const TempDir& dir, const PgServer& server, const std::string& station = "ST1",
                                const std::string& plant = "Plant 1") {
    SetUpDatabaseFolder(dir.Path(), server, station, plant);
}

}  // namespace tribolog::test

/*
 * Reads the list of station directories, tells whether one of them can be used, and builds the
 * path of a file in it. The list is read line by line without checking its entries, so a directory
 * that is listed may still be out of reach.
 */
#include "station/station_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string_view>

#include "base/file_util.h"

namespace tribolog {

std::vector<std::string> ReadStationList(const std::string& directory, bool* found) {
    std::vector<std::string> stations;
    // Joined without a separator, so `directory` must be empty or end with "/"; StationFilePath
    // below adds one where needed.
    const std::string path = directory + kStationListName;
    if (found) *found = FileExists(path);
    LineReader reader(path);
    std::string_view line;
    while (reader.Next(line)) {
        if (!line.empty()) stations.emplace_back(line);
    }
    return stations;
}

bool StationDirectoryReachable(const std::string& directory) {
    const std::string dir = ResolvePath(directory.empty() ? "." : directory);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    bool holdsFile = false;
    while (dirent* e = ::readdir(d)) {
        if (e->d_type == DT_REG) {
            holdsFile = true;
        } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            // Network file systems do not always tell the type in the listing.
            struct stat st;
            std::string full = StationFilePath(dir, e->d_name);
            // stat follows links: a link to a regular file counts, a dangling link or one to a
            // directory does not.
            holdsFile = ::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        }
        // One file settles the answer, so a large directory is not read to its end.
        if (holdsFile) break;
    }
    ::closedir(d);
    return holdsFile;
}

std::string StationFilePath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

}  // namespace tribolog

/*
 * Chooses the station folder, creates the user's own one on first use and makes it the current
 * directory. EnterStationFolder drives the rest: for a user station it takes the path from
 * UserStationFolder and has PrepareUserStation fill it from InstalledDemoFolder, and only then
 * changes directory. Relative paths used before that call resolve against the old directory.
 */
#include "station/station_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/file_util.h"

namespace tribolog {

namespace fs = std::filesystem;

std::string UserStationFolder(const char* xdgDataHome, const char* home) {
    // "/data" gives "/data/tribolog/station". An unset, empty or relative value falls through to
    // HOME, which must be absolute too.
    if (xdgDataHome && xdgDataHome[0] == '/') return (fs::path(xdgDataHome) / "tribolog" / "station").string();
    if (home && home[0] == '/') return (fs::path(home) / ".local" / "share" / "tribolog" / "station").string();
    return "";
}

std::string InstalledDemoFolder() {
    std::error_code error;
    // The link names the running executable, so /usr/bin/x leads to /usr/share/tribolog/demo
    // wherever the programs are installed.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return "";
    return (program.parent_path().parent_path() / "share" / "tribolog" / "demo").string();
}

Result<void> PrepareUserStation(const std::string& folder, const std::string& seedFolder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) return {};
    const fs::path target(folder);
    fs::create_directories(target.parent_path(), error);
    // Filled beside its place and renamed into it, so an interrupted first start leaves no half-made station
    // that the next start would take as made.
    const fs::path part = target.string() + ".part-" + std::to_string(::getpid());
    // A process id can come round again, so a folder left by an interrupted run may already bear
    // this name; create_directory would then return false.
    fs::remove_all(part, error);
    if (!fs::create_directory(part, error))
        return Failure{"cannot make the station folder " + folder + ": " + error.message()};
    // No demo folder is not a failure: the station is then made empty.
    if (fs::is_directory(seedFolder, error)) {
        for (const auto& entry : fs::directory_iterator(seedFolder, error)) {
            // Subfolders of the demo are not copied, only the files directly in it.
            if (!entry.is_regular_file()) continue;
            const std::string name = entry.path().filename().string();
            if (!CopyFile(entry.path().string(), (part / name).string())) {
                fs::remove_all(part, error);
                return Failure{"cannot copy " + entry.path().string() + " into the new station folder " + folder};
            }
        }
    }
    fs::rename(part, target, error);
    if (error) {
        fs::remove_all(part, error);
        // Another program of the user made it meanwhile: that one is the station.
        if (fs::is_directory(target, error)) return {};
        return Failure{"cannot make the station folder " + folder};
    }
    return {};
}

Result<void> EnterStationFolder(const StandardOptions& options) {
    std::string folder = options.dir;
    // The user station takes precedence over a folder given in options.dir.
    if (options.userStation) {
        folder = UserStationFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (folder.empty())
            return Failure{"no station folder for --user-station: neither XDG_DATA_HOME nor HOME is set"};
        if (auto prepared = PrepareUserStation(folder, InstalledDemoFolder()); !prepared) return prepared;
    }
    if (folder.empty() || ::chdir(folder.c_str()) == 0) return {};
    return Failure{"cannot use the station folder " + folder + ": " + std::strerror(errno)};
}

}  // namespace tribolog

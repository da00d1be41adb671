#include "logmerge/merge_space.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>

#include "base/file_util.h"
#include "logmerge/log_merge.h"

namespace tribolog {

namespace {

// A missing file, or anything but a regular file, counts as 0 bytes, so absent backups and logs
// need no case of their own.
unsigned long long SizeOf(const std::string& path) {
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode)
               ? static_cast<unsigned long long>(st.st_size)
               : 0;
}

// Room a file system keeps per file beyond its bytes (the last block, the inode).
constexpr unsigned long long kSlackPerFile = 64 << 10;

}  // namespace

unsigned long long MergeSpaceNeeded(const CombinerOptions& options, const std::vector<std::string>& stationLogs) {
    auto size = [&](const char* name) { return SizeOf(CombinerPath(options, name)); };
    // Each step writes a new file and then frees the one it replaces; `held` is what the steps so far added.
    long long held = 0;
    unsigned long long peak = 0;
    auto step = [&](unsigned long long written, unsigned long long freed) {
        peak = std::max<unsigned long long>(
            peak, static_cast<unsigned long long>(std::max(0LL, held)) + written + kSlackPerFile);
        held += static_cast<long long>(written) - static_cast<long long>(freed);
    };
    unsigned long long central = size("log.txt"), previous = size("log1.txt");
    if (FileExists(CombinerPath(options, "logbak1.txt"))) {
        step(size("logbak1.txt"), size("logbak2.txt"));  // logbak1.txt becomes logbak2.txt
    }
    if (FileExists(CombinerPath(options, "log.txt"))) step(central, size("logbak1.txt"));  // and log.txt logbak1.txt
    for (const std::string& log : stationLogs) {
        const unsigned long long lines = SizeOf(log) + SizeOf(FolderPrefixOf(log) + kWorkingLogName);
        if (lines == 0) continue;
        step(central, previous);         // log.txt becomes log1.txt
        step(central + lines, central);  // the merged log replaces log.txt
        previous = central;
        central += lines;
    }
    return peak;
}

std::optional<std::string> MergeSpaceShortage(const CombinerOptions& options,
                                              const std::vector<std::string>& stationLogs) {
    struct statvfs fs;
    if (::statvfs(options.workDir.empty() ? "." : ResolvePath(options.workDir).c_str(), &fs) != 0) return std::nullopt;
    const unsigned long long free = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
    const unsigned long long needed = MergeSpaceNeeded(options, stationLogs);
    if (free >= needed) return std::nullopt;
    return "The disk is full: the log merge needs " + std::to_string(needed) + " bytes free in " +
           (options.workDir.empty() ? std::string("this folder") : options.workDir) + ", and " + std::to_string(free) +
           " are free. Nothing was merged.";
}

}  // namespace tribolog

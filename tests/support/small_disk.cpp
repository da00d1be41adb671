/*
 * Mounts a tmpfs of limited size over a folder and uses up its space with one filler file. Check
 * Mounted() before Fill, which writes to whatever file system lies under the folder.
 */
#include "support/small_disk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tribolog::test {

namespace {
constexpr const char* kFillerName = ".filler";
}

SmallDisk::SmallDisk(const std::string& folder, unsigned long long bytes) : folder_(folder) {
    // The static moves the process into its own mount namespace once, and later objects reuse the
    // outcome. Marking the tree private keeps the mounts from propagating back.
    static bool ownNamespace =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!ownNamespace) return;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH lets the unmount succeed while files on the disk are still open.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::Fill(unsigned long long leave) {
    const std::string path = folder_ + "/" + kFillerName;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    std::vector<char> block(4096, 'x');
    for (;;) {
        struct statvfs fs;
        if (::fstatvfs(fd, &fs) != 0) break;
        const unsigned long long free = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
        if (free <= leave) break;
        // With 12288 bytes free and 4096 to leave, two blocks of 4096 are written and the loop
        // stops.
        const size_t chunk = static_cast<size_t>(std::min<unsigned long long>(block.size(), free - leave));
        if (::write(fd, block.data(), chunk) <= 0) break;
    }
    ::close(fd);
}

void SmallDisk::Free() {
    ::unlink((folder_ + "/" + kFillerName).c_str());
}

}  // namespace tribolog::test

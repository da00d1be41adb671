#include "station/log_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/file_util.h"

namespace tribolog {

namespace {

// The folder is found as every file name is, without regard to letter case: a station listed as "ST3" whose folder
// is st3/ locks the folder its log is in.
std::string LockFilePath(const std::string& pathInFolder, const char* name) {
    return ResolvePath(FolderPrefixOf(pathInFolder) + name);
}

// A shared lock needs only a descriptor open for reading, so a station that may not write the lock file (another
// user's, on a share) still takes it; the exclusive lock needs one open for writing.
int OpenLockFile(const std::string& pathInFolder, const char* name, FolderLock::Mode mode) {
    const std::string path = LockFilePath(pathInFolder, name);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0 || mode == FolderLock::Mode::Exclusive) return fd;
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

// Leaves a sign that a record was appended without the lock, so the merge knows such a writer may be active.
void MarkUnlockedAppend(const std::string& pathInFolder) {
    const int fd =
        ::open(LockFilePath(pathInFolder, kUnlockedAppendMarkerName).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) ::close(fd);
}

}  // namespace

FolderLock::FolderLock(const std::string& pathInFolder, const char* name, Mode mode)
    : fd_(OpenLockFile(pathInFolder, name, mode)) {
    if (fd_ >= 0) held_ = Lock(mode, true);
}

FolderLock FolderLock::TryExclusive(const std::string& pathInFolder, const char* name) {
    FolderLock lock;
    lock.fd_ = OpenLockFile(pathInFolder, name, Mode::Exclusive);
    if (lock.fd_ >= 0) lock.held_ = lock.Lock(Mode::Exclusive, false);
    return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(other.fd_), held_(other.held_) {
    other.fd_ = -1;
    other.held_ = false;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the description releases its lock
}

bool FolderLock::Lock(Mode mode, bool wait) {
    struct flock lock {};
    lock.l_type = mode == Mode::Shared ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    for (;;) {
        if (::fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return true;
        if (errno != EINTR) return false;
    }
}

bool FolderLock::Excludes() const {
    if (!held_) return false;
    // A second open file description asks whether it could take the opposite lock: where locks are kept apart
    // per client or not kept at all (cifs nobrl, NFS nolock), nothing stands in its way.
    const int probe = ::open(("/proc/self/fd/" + std::to_string(fd_)).c_str(), O_RDONLY | O_CLOEXEC);
    if (probe < 0) return true;  // cannot ask: trust the lock
    struct flock query {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    const bool conflicts = ::fcntl(probe, F_OFD_GETLK, &query) == 0 && query.l_type != F_UNLCK;
    ::close(probe);
    return conflicts;
}

bool AppendToLog(const std::string& path, const std::string& line) {
    // Without the lock (a lock file that cannot be opened) the record is still appended, since losing it would be
    // worse, and the merge is told that such a writer exists.
    {
        FolderLock lock(path, kLogLockName, FolderLock::Mode::Shared);
        const std::string existing = ResolvePath(path);  // the log as it is spelled on disk
        if (FileExists(existing)) {
            if (!lock.Held()) MarkUnlockedAppend(path);
            return AppendToFile(existing, line);
        }
    }
    // The record that creates the log takes the exclusive lock: programs spell the name differently (Log.txt,
    // log.txt), and two of them creating it at once under shared locks would make two files, one of which no
    // merge or report would ever read.
    FolderLock lock(path, kLogLockName, FolderLock::Mode::Exclusive);
    if (!lock.Held()) MarkUnlockedAppend(path);
    return AppendToFile(path, line);
}

bool UnlockedAppendsSeen(const std::string& pathInFolder) {
    return ::access(LockFilePath(pathInFolder, kUnlockedAppendMarkerName).c_str(), F_OK) == 0;
}

}  // namespace tribolog

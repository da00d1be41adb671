#include "station/log_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/file_util.h"

namespace tribolog {

namespace {

std::string LockFilePath(const std::string& pathInFolder, const char* name) {
    const size_t slash = pathInFolder.find_last_of('/');
    return (slash == std::string::npos ? std::string() : pathInFolder.substr(0, slash + 1)) + name;
}

int OpenLockFile(const std::string& pathInFolder, const char* name) {
    return ::open(LockFilePath(pathInFolder, name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

}  // namespace

FolderLock::FolderLock(const std::string& pathInFolder, const char* name, Mode mode)
    : fd_(OpenLockFile(pathInFolder, name)) {
    if (fd_ >= 0) held_ = Lock(mode, true);
}

FolderLock FolderLock::TryExclusive(const std::string& pathInFolder, const char* name) {
    FolderLock lock;
    lock.fd_ = OpenLockFile(pathInFolder, name);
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

bool AppendToLog(const std::string& path, const std::string& line) {
    // Without a lock file (a folder that refuses it) the record is still appended: losing it would be worse.
    {
        FolderLock lock(path, kLogLockName, FolderLock::Mode::Shared);
        const std::string existing = ResolvePath(path);  // the log as it is spelled on disk
        if (FileExists(existing)) return AppendToFile(existing, line);
    }
    // The record that creates the log takes the exclusive lock: programs spell the name differently (Log.txt,
    // log.txt), and two of them creating it at once under shared locks would make two files, one of which no
    // merge or report would ever read.
    FolderLock lock(path, kLogLockName, FolderLock::Mode::Exclusive);
    return AppendToFile(path, line);
}

}  // namespace tribolog

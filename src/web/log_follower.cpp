#include "web/log_follower.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/file_util.h"

namespace tribolog::web {

namespace {
constexpr size_t kBlock = 1 << 20;
constexpr size_t kTailKept = 64;

// Closes the descriptor on every way out.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

bool ReadAt(int fd, uint64_t offset, size_t size, std::string& out) {
    out.resize(size);
    size_t got = 0;
    while (got < size) {
        ssize_t n = ::pread(fd, out.data() + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    return got == size;
}
}  // namespace

void LogFollower::Restart(const std::function<void()>& onRestart) {
    offset_ = 0;
    tail_.clear();
    skipLf_ = false;
    skipping_ = false;
    known_ = false;
    if (onRestart) onRestart();
}

bool LogFollower::Poll(const std::function<void()>& onRestart, const std::function<void(std::string_view)>& onLine) {
    Fd file{::open(ResolvePath(path_).c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat st;
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
        const bool missing = errno == ENOENT;
        if (known_ || offset_ > 0) Restart(onRestart);
        return missing;
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (known_) {
        bool same = st.st_dev == device_ && st.st_ino == inode_ && size >= offset_;
        std::string check;
        if (same && !tail_.empty()) {
            same = ReadAt(file.fd, offset_ - tail_.size(), tail_.size(), check) && check == tail_;
        }
        if (!same) Restart(onRestart);
    }
    known_ = true;
    device_ = st.st_dev;
    inode_ = st.st_ino;

    // Lines end with CR LF, LF or a CR alone, as the reports read them.
    std::string data;
    std::string pending;  // the start of a line whose end is not read yet
    uint64_t at = offset_;
    while (at < size) {
        const uint64_t blockStart = at;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kBlock, size - at));
        ReadAt(file.fd, at, want, data);
        if (data.empty()) break;
        at += data.size();
        size_t begin = 0;
        if (skipLf_) {
            skipLf_ = false;
            if (data[0] == '\n') {
                begin = 1;
                offset_ = blockStart + 1;
            }
        }
        for (size_t i = begin; i < data.size(); ++i) {
            const char c = data[i];
            if (c != '\n' && c != '\r') continue;
            const size_t end = i;
            if (c == '\r') {
                if (i + 1 == data.size()) {
                    skipLf_ = true;  // its LF, if any, comes with the next block
                } else if (data[i + 1] == '\n') {
                    ++i;
                }
            }
            std::string_view line(data.data() + begin, end - begin);
            if (!pending.empty()) {
                pending.append(line);
                line = pending;
            }
            if (!skipping_) onLine(line);
            skipping_ = false;
            pending.clear();
            offset_ = blockStart + i + 1;
            begin = i + 1;
        }
        if (!skipping_) pending.append(data.data() + begin, data.size() - begin);
        // A damaged file without line ends never grows the buffer: its first bytes count as a line, the rest of
        // that line is skipped.
        if (pending.size() >= LineReader::kMaxLineLength) {
            onLine(std::string_view(pending).substr(0, LineReader::kMaxLineLength));
            pending.clear();
            skipping_ = true;
        }
        if (skipping_) offset_ = at;
        if (data.size() < want) break;
    }
    // Remember the last bytes handed over, to notice a rewrite in place next time.
    const size_t keep = static_cast<size_t>(std::min<uint64_t>(kTailKept, offset_));
    if (keep == 0 || !ReadAt(file.fd, offset_ - keep, keep, tail_)) tail_.clear();
    return true;
}

}  // namespace tribolog::web

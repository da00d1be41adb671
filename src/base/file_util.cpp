#include "base/file_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <thread>

#include "base/background_writeback.h"
#include "base/byte_search.h"
#include "base/content_hash.h"
#include "base/text_util.h"

namespace tribolog {

namespace {

void SyncDirectoryOf(const std::string& path);

std::string DirectoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void SyncDirectoryOf(const std::string& path) {
    int dfd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// The entry of `dir` equal to `name` without regard to letter case; `name` itself when none matches.
std::string MatchInDirectory(const std::string& dir, const std::string& name) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return name;
    std::string found = name;
    while (dirent* e = ::readdir(d)) {
        if (EqualsIgnoreCase(e->d_name, name)) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

}  // namespace

std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (buffer.size() > (1u << 20)) return ".";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string ResolvePath(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) == 0) return path;
    // Walk the components; only those that do not exist as spelled are looked up.
    std::string result;
    size_t pos = 0;
    if (path[0] == '/') {
        result = "/";
        pos = 1;
    }
    bool missing = false;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        std::string part = path.substr(pos, next - pos);
        if (!part.empty() && part != "." && part != "..") {
            std::string candidate = result + part;
            if (!missing && ::stat(candidate.c_str(), &st) != 0) {
                std::string dir = result.empty() ? "." : result;
                part = MatchInDirectory(dir, part);
                candidate = result + part;
                if (::stat(candidate.c_str(), &st) != 0) missing = true;
            }
            result = candidate;
        } else {
            result += part;
        }
        if (next < path.size()) result += '/';
        pos = next + 1;
    }
    return result;
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderPrefixOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReadWholeFile(const std::string& path, std::string& contents, bool* opened) {
    int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (opened) *opened = fd >= 0;
    if (fd < 0) return false;
    contents.clear();
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) contents.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        contents.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

bool ReplaceFile(const std::string& path, std::string_view contents) {
    DurableFileWriter out(path, 0);  // no buffer: the contents are already whole in memory
    out.Write(contents);
    return out.Commit();
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
    int fd = ::open(ResolvePath(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    bool ok = written == bytes.size();
    int error = ok ? 0 : errno;
    if (!ok && written > 0) {
        // A write cut short (a full disk) must not leave part of a record for the next one to be glued onto: the
        // file goes back to where this append started, unless another writer has appended after it meanwhile.
        const off_t end = ::lseek(fd, 0, SEEK_CUR);
        struct stat st;
        if (end >= static_cast<off_t>(written) && ::fstat(fd, &st) == 0 && st.st_size == end) {
            [[maybe_unused]] const int cut = ::ftruncate(fd, end - static_cast<off_t>(written));
        }
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) errno = error;
    return ok;
}

bool CopyFile(const std::string& from, const std::string& to) {
    int in = ::open(ResolvePath(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat source;
    const int mode = ::fstat(in, &source) == 0 ? static_cast<int>(source.st_mode & 07777) : -1;
    DurableFileWriter out(to, 1 << 20, mode);  // a backup of a private file stays private
    std::vector<char> block(1 << 20);
    bool ok = out.IsOpen();
    while (ok) {
        ssize_t n = ::read(in, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        out.Write(std::string_view(block.data(), static_cast<size_t>(n)));
        ok = !out.Failed();
    }
    ::close(in);
    return ok && out.Commit();
}

bool RenameFile(const std::string& from, const std::string& to) {
    return ::rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
}

bool DeleteFile(const std::string& path) {
    return ::unlink(ResolvePath(path).c_str()) == 0;
}

bool SyncFile(const std::string& path) {
    int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::optional<std::string> FileStamp(const std::string& path) {
    struct stat st;
    if (::stat(ResolvePath(path).c_str(), &st) != 0) return std::nullopt;
    std::tm tm{};
    localtime_r(&st.st_mtim.tv_sec, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%09ld", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<long>(st.st_mtim.tv_nsec));
    return std::string(buf);
}

std::vector<std::string> ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    DIR* d = ::opendir(ResolvePath(path.empty() ? "." : path).c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    }
    ::closedir(d);
    return names;
}

namespace {

// A temporary file of a rewrite is "<target>.tribolog-" and eight hexadecimal digits ".tmp": a pattern no user's
// file (a "Backup.tmp20240101") matches by chance.
constexpr const char* kTempMarker = ".tribolog-";
constexpr const char* kTempEnd = ".tmp";
constexpr int kTempDigits = 8;
// A temporary file of a rewrite that has not been written to for this long was left by a killed program.
constexpr std::time_t kStaleTempSeconds = 15 * 60;

// The file a rewrite must replace: a symbolic link is followed (to its final target), so a Names.txt linked to a
// shared file keeps changing the shared file.
std::string RewriteTarget(const std::string& path) {
    std::string target = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::vector<char> buffer(4096);
        const ssize_t n = ::readlink(target.c_str(), buffer.data(), buffer.size() - 1);
        if (n <= 0) break;
        std::string link(buffer.data(), static_cast<size_t>(n));
        if (link.front() != '/') {
            const size_t slash = target.find_last_of('/');
            link = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + link;
        }
        target = link;
    }
    return target;
}

// The length of the target's name when `name` is a temporary file this program made for it; 0 otherwise.
size_t OwnTempTargetLength(std::string_view name) {
    const size_t marker = std::strlen(kTempMarker), end = std::strlen(kTempEnd);
    if (name.size() <= marker + kTempDigits + end) return 0;
    const size_t target = name.size() - end - kTempDigits - marker;
    const std::string_view digits = name.substr(target + marker, kTempDigits);
    const bool own =
        name.substr(target, marker) == kTempMarker && name.substr(name.size() - end) == kTempEnd &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    return own ? target : 0;
}

// Removes temporary files this program left in `directory`: of rewrites of `targetName` whatever their age, or,
// with an empty `targetName`, of any rewrite not written to for kStaleTempSeconds (one still being written is
// younger).
void RemoveTemps(const std::string& directory, std::string_view targetName) {
    DIR* d = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!d) return;
    const std::time_t now = std::time(nullptr);
    while (dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        const size_t target = OwnTempTargetLength(name);
        if (target == 0 || (!targetName.empty() && name.substr(0, target) != targetName)) continue;
        const std::string path = directory + e->d_name;
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            (!targetName.empty() || now - st.st_mtime > kStaleTempSeconds)) {
            ::unlink(path.c_str());
        }
    }
    ::closedir(d);
}

}  // namespace

DurableFileWriter::DurableFileWriter(const std::string& target, size_t bufferSize, int mode)
    : target_(RewriteTarget(ResolvePath(target))), buffer_(bufferSize) {
    const size_t slash = target_.find_last_of('/');
    RemoveTemps(slash == std::string::npos ? std::string() : target_.substr(0, slash + 1), {});
    // The new file gets the old one's permissions (a Names.txt kept 0600 holds passwords) and, where allowed, its
    // owner and group; a new file the default ones.
    struct stat old;
    const bool replacing = ::stat(target_.c_str(), &old) == 0;
    const mode_t permissions = mode >= 0 ? static_cast<mode_t>(mode) & 07777 : replacing ? old.st_mode & 07777 : 0644;
    // A fresh name each try: a name left by a killed rewrite (or drawn by a forked copy of this process) is taken.
    static std::mt19937_64 rng{std::random_device{}()};
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        char suffix[32];
        const unsigned long long draw = (rng() ^ (static_cast<unsigned long long>(::getpid()) << 16)) & 0xffffffffULL;
        std::snprintf(suffix, sizeof suffix, "%s%0*llx%s", kTempMarker, kTempDigits, draw, kTempEnd);
        temp_ = target_ + suffix;
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        failed_ = true;
        return;
    }
    if (replacing) {
        [[maybe_unused]] const int owned = ::fchown(fd_, old.st_uid, old.st_gid);  // not allowed: stays ours
    }
    if (replacing || mode >= 0) ::fchmod(fd_, permissions);  // the umask may have narrowed it
}

DurableFileWriter::~DurableFileWriter() {
    Abandon();
}

namespace {
// Long files go to disk while they are written, so the fsync of the commit has little left to wait for.
constexpr unsigned long long kWritebackStep = 8 << 20;
}  // namespace

void DurableFileWriter::SendWritten(bool all) {
    if (written_ == writebackFrom_ || (!all && written_ - writebackFrom_ < kWritebackStep)) return;
    if (!writeback_) writeback_ = std::make_unique<BackgroundWriteback>(fd_);
    writeback_->Upto(written_);
    writebackFrom_ = written_;
}

void DurableFileWriter::Write(std::string_view bytes) {
    if (failed_ || bytes.empty()) return;
    // A block of half the buffer or more goes to the file as it lies, without a copy into the buffer.
    const bool block = bytes.size() >= buffer_.size() / 2;
    if (block || used_ + bytes.size() > buffer_.size()) {
        if (!Flush()) return;
        if (block) {
            if (!WriteAll(fd_, bytes)) failed_ = true;
            if (hashKnown_) hash_.Add(bytes);
            written_ += bytes.size();
            SendWritten(false);
            return;
        }
    }
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

bool DurableFileWriter::Flush() {
    if (failed_) return false;
    if (used_ == 0) return true;
    if (hashKnown_) hash_.Add(std::string_view(buffer_.data(), used_));
    if (!WriteAll(fd_, std::string_view(buffer_.data(), used_))) failed_ = true;
    written_ += used_;
    used_ = 0;
    SendWritten(false);
    return !failed_;
}

void DurableFileWriter::StartWriteback() {
    if (fd_ >= 0 && Flush()) SendWritten(true);
}

bool DurableFileWriter::WriteFrom(int fd) {
    if (fd_ < 0 || !Flush()) return false;
    for (;;) {
        const ssize_t n = ::copy_file_range(fd, nullptr, fd_, nullptr, 1 << 30, 0);
        if (n > 0) {
            hashKnown_ = false;  // copied inside the kernel: never seen here
            written_ += static_cast<unsigned long long>(n);
            SendWritten(false);
            continue;
        }
        if (n == 0) return true;
        if (errno == EINTR) continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) break;
        failed_ = true;
        return false;
    }
    // Between file systems that cannot copy to each other: through the buffer.
    for (;;) {
        const ssize_t n = ::read(fd, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed_ = true;
        if (n <= 0) break;
        used_ = static_cast<size_t>(n);
        if (!Flush()) break;
    }
    return !failed_;
}

std::optional<std::uint64_t> DurableFileWriter::WrittenHash() const {
    if (!hashKnown_) return std::nullopt;
    ContentHash all = hash_;
    all.Add(std::string_view(buffer_.data(), used_));
    return all.Value();
}

bool DurableFileWriter::Sync() {
    if (fd_ < 0 || !Flush()) return false;
    if (::fsync(fd_) != 0) failed_ = true;
    return !failed_;
}

bool DurableFileWriter::Commit() {
    if (fd_ < 0) return false;
    bool ok = Flush();
    writeback_.reset();
    ok = ok && !failed_ && ::fsync(fd_) == 0;
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    if (ok) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        failed_ = true;
        ::unlink(temp_.c_str());
        return false;
    }
    SyncDirectoryOf(target_);
    return true;
}

void DurableFileWriter::Abandon() {
    writeback_.reset();
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
    failed_ = true;
}

void RemoveTemporariesOf(const std::string& target) {
    const std::string path = RewriteTarget(ResolvePath(target));
    const size_t slash = path.find_last_of('/');
    RemoveTemps(slash == std::string::npos ? std::string() : path.substr(0, slash + 1),
                slash == std::string::npos ? path : path.substr(slash + 1));
}

void SleepMilliseconds(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

LineReader::LineReader(const std::string& path, unsigned long long limit)
    : left_(limit), buffer_(std::make_unique_for_overwrite<char[]>(kMaxLineLength)) {
    fd_ = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

LineReader::LineReader(int sharedFd, unsigned long long offset, unsigned long long limit)
    : fd_(sharedFd),
      ownsFd_(false),
      position_(offset),
      left_(limit),
      buffer_(std::make_unique_for_overwrite<char[]>(kMaxLineLength)) {}

void LineReader::ReadPart(unsigned long long offset, unsigned long long limit) {
    position_ = offset;
    left_ = limit;
    eof_ = failed_ = skipLf_ = skipping_ = continues_ = false;
    begin_ = end_ = 0;
}

LineReader::~LineReader() {
    if (fd_ >= 0 && ownsFd_) ::close(fd_);
}

bool LineReader::Fill() {
    if (eof_ || fd_ < 0) return false;
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    for (;;) {
        // Read in pieces the processor's cache holds, so the lines are scanned while they are still in it; the
        // buffer fills further only for a line longer than a piece.
        const size_t room = std::min<unsigned long long>(std::min(kMaxLineLength - end_, kReadPiece), left_);
        if (room == 0) {
            if (left_ == 0) eof_ = true;  // the limit is reached
            return false;
        }
        const ssize_t n = position_ ? ::pread(fd_, buffer_.get() + end_, room, static_cast<off_t>(*position_))
                                    : ::read(fd_, buffer_.get() + end_, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            eof_ = true;
            return false;
        }
        if (n == 0) {
            eof_ = true;
            return false;
        }
        end_ += static_cast<size_t>(n);
        left_ -= static_cast<unsigned long long>(n);
        if (position_) *position_ += static_cast<unsigned long long>(n);
        return true;
    }
}

bool LineReader::Next(std::string_view& line) {
    if (fd_ < 0) return false;
    size_t scanFrom = begin_;
    for (;;) {
        if (skipLf_ && begin_ < end_) {
            if (buffer_[begin_] == '\n') ++begin_;
            skipLf_ = false;
            scanFrom = std::max(scanFrom, begin_);
        }
        // The first line end: an LF, or a CR before it that is not part of a CR LF.
        const char* data = buffer_.get();
        const char* lf = nullptr;
        const char* cr = nullptr;
        if (const char* brk = FindLineBreak(data + scanFrom, data + end_); brk != data + end_) {
            if (*brk == '\n') {
                lf = brk;
            } else if (brk + 1 < data + end_ && brk[1] == '\n') {
                lf = brk + 1;  // CR LF: the LF ends the line
            } else {
                cr = brk;  // a CR alone ends the line
            }
        }
        size_t pos = 0, next = 0;
        bool found = false;
        if (cr && (cr + 1 < data + end_ || eof_)) {
            pos = static_cast<size_t>(cr - data);
            next = pos + 1;
            found = true;
        } else if (cr) {
            // A CR at the very end of what was read: the line ends there; an LF that follows belongs to it.
            pos = static_cast<size_t>(cr - data);
            next = pos + 1;
            skipLf_ = true;
            found = true;
        } else if (lf) {
            pos = static_cast<size_t>(lf - data);
            next = pos + 1;
            found = true;
        }
        if (found) {
            size_t len = pos - begin_;
            if (lf && !cr && len > 0 && buffer_[pos - 1] == '\r') --len;
            const size_t start = begin_;
            begin_ = next;
            continues_ = false;
            if (skipping_) {  // the end of an overlong line: nothing more of it is given, or its last piece
                skipping_ = false;
                if (!keepLongLines_) {
                    scanFrom = begin_;
                    continue;
                }
            }
            line = std::string_view(data + start, len);
            return true;
        }
        if (end_ - begin_ >= kMaxLineLength) {
            // Overlong: its first part is the line, the rest is skipped up to its end.
            const size_t start = begin_;
            begin_ = end_;
            if (!skipping_ || keepLongLines_) {
                skipping_ = true;
                continues_ = keepLongLines_;
                line = std::string_view(data + start, kMaxLineLength);
                return true;
            }
        }
        const size_t scanned = end_ - begin_;
        if (!Fill()) {
            const bool lastPiece = skipping_ && keepLongLines_;  // an overlong line ends with the file
            if (begin_ < end_ && (!skipping_ || lastPiece)) {
                line = std::string_view(buffer_.get() + begin_, end_ - begin_);
                begin_ = end_;
                skipping_ = continues_ = false;
                return true;
            }
            if (lastPiece) {
                line = std::string_view();
                skipping_ = continues_ = false;
                return true;
            }
            return false;
        }
        scanFrom = begin_ + scanned;
    }
}

}  // namespace tribolog

/*
 * Reads, writes, copies and lists files through POSIX calls, first matching each path to its
 * spelling on disk. Replacing and copying go through DurableFileWriter, which fills a temporary
 * file beside the target and renames it over the target in Commit, so the target holds either the
 * old contents or the new. A writer destroyed without Commit removes its temporary file.
 * LineReader hands out lines as views into its own buffer, so a line must be used or copied before
 * the next call of Next.
 */
#include "station/file_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <thread>

#include "station/text_util.h"

namespace tribolog {

namespace {

// One write may take fewer bytes than asked, so the loop goes on behind those taken. An
// interrupted call is repeated.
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

void SyncDirectoryOf(const std::string& path);

// "Log.txt" gives ".", "/Log.txt" gives "/" and "/data/Log.txt" gives "/data".
std::string DirectoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Syncing a file does not cover its entry in the folder, so the folder is synced too for a rename
// to survive a power loss.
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
        // ResolvePath comes here only when the exact spelling does not exist. Of several entries
        // differing in letter case, the first one readdir returns is taken.
        if (EqualsIgnoreCase(e->d_name, name)) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

}  // namespace

// With Log.txt on disk, "/data/LOG.TXT" becomes "/data/Log.txt". A name without a match keeps its
// spelling, so a caller can create the file under it.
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
            // Below a component that no spelling finds nothing can exist, so the remaining parts
            // are added as given, without reading more folders.
            if (!missing && ::stat(candidate.c_str(), &st) != 0) {
                std::string dir = result.empty() ? "." : result;
                part = MatchInDirectory(dir, part);
                candidate = result + part;
                if (::stat(candidate.c_str(), &st) != 0) missing = true;
            }
            result = candidate;
        } else {
            // Empty parts, from doubled or trailing slashes, and dot parts are not matched against
            // the folder.
            result += part;
        }
        if (next < path.size()) result += '/';
        pos = next + 1;
    }
    return result;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// If the file cannot be opened, `contents` keeps its old value; after a read error it holds the
// part read so far.
bool ReadWholeFile(const std::string& path, std::string& contents) {
    int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    contents.clear();
    struct stat st;
    // The size only reserves room. Reading goes on until read returns 0, so a file that has grown
    // since is still taken to its end.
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
    // A failed write is remembered by the writer and makes Commit return false, so it needs no
    // check here.
    out.Write(contents);
    return out.Commit();
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
    int fd = ::open(ResolvePath(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes);
    // close stands first so that it runs even after a failed write; an error it reports counts as
    // a failure too.
    ok = (::close(fd) == 0) && ok;
    return ok;
}

bool CopyFile(const std::string& from, const std::string& to) {
    int in = ::open(ResolvePath(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    DurableFileWriter out(to);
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
    // After a failed read or write Commit is skipped, and the writer's destructor removes the
    // temporary file, leaving `to` as it was.
    return ok && out.Commit();
}

bool RenameFile(const std::string& from, const std::string& to) {
    // The new name is resolved too, so an existing file spelled in another letter case is replaced
    // instead of getting a twin.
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
    // The nanoseconds tell apart two saves within one second, where the file system records them.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%09ld", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<long>(st.st_mtim.tv_nsec));
    return std::string(buf);
}

std::vector<std::string> ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    DIR* d = ::opendir(ResolvePath(path.empty() ? "." : path).c_str());
    // A folder that cannot be opened gives the same empty list as an empty folder.
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    }
    ::closedir(d);
    return names;
}

DurableFileWriter::DurableFileWriter(const std::string& target, size_t bufferSize)
    : target_(ResolvePath(target)), buffer_(bufferSize) {
    static std::mt19937_64 rng{std::random_device{}()};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp%08llx", static_cast<unsigned long long>(rng() & 0xffffffffULL));
    // The temporary file lies in the target's folder because rename cannot cross file systems.
    temp_ = target_ + suffix;
    // O_EXCL makes the open fail on a name already taken, so two writers cannot share one
    // temporary file.
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) failed_ = true;
}

DurableFileWriter::~DurableFileWriter() {
    Abandon();
}

void DurableFileWriter::Write(std::string_view bytes) {
    if (failed_ || bytes.empty()) return;
    // With a buffer of 10 bytes holding 6, a write of 5 flushes the 6 and stores the 5, while a
    // write of 12 flushes and then goes straight to the file. A buffer of size 0 sends every write
    // straight through.
    if (used_ + bytes.size() > buffer_.size()) {
        if (!Flush()) return;
        if (bytes.size() > buffer_.size()) {
            if (!WriteAll(fd_, bytes)) failed_ = true;
            return;
        }
    }
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

bool DurableFileWriter::Flush() {
    if (failed_) return false;
    if (used_ > 0 && !WriteAll(fd_, std::string_view(buffer_.data(), used_))) failed_ = true;
    used_ = 0;
    return !failed_;
}

bool DurableFileWriter::Commit() {
    if (fd_ < 0) return false;
    // The data must be on disk before the rename; otherwise a power loss could leave the target's
    // name on an incomplete file.
    bool ok = Flush() && ::fsync(fd_) == 0;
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
    // fd_ is -1 after Commit, whatever its outcome, and after a failed open. Nothing of this
    // writer is left to remove then, so the destructor can call this unconditionally.
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
    failed_ = true;
}

void SleepMilliseconds(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

LineReader::LineReader(const std::string& path) : buffer_(1 << 20) {
    fd_ = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

LineReader::~LineReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool LineReader::Fill() {
    if (eof_ || fd_ < 0) return false;
    if (begin_ > 0) {
        // Moving the unread bytes to the front makes room behind them, and overwrites what earlier
        // lines pointed to.
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // A buffer still full here holds one unfinished line from end to end, so it doubles, at first
    // from 1 MiB to 2 MiB.
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    for (;;) {
        ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (n < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            // An error also ends the reading: Next still returns the bytes left over, then false,
            // and failed_ tells this from a normal end.
            eof_ = true;
            return false;
        }
        if (n == 0) {
            eof_ = true;
            return false;
        }
        end_ += static_cast<size_t>(n);
        return true;
    }
}

bool LineReader::Next(std::string_view& line) {
    if (fd_ < 0) return false;
    size_t scanFrom = begin_;
    for (;;) {
        const char* start = buffer_.data() + scanFrom;
        const void* nl = std::memchr(start, '\n', end_ - scanFrom);
        if (nl) {
            size_t pos = static_cast<size_t>(static_cast<const char*>(nl) - buffer_.data());
            size_t len = pos - begin_;
            // "ab\r\n" gives "ab". The length test keeps an empty line from looking at the byte
            // before it.
            if (len > 0 && buffer_[pos - 1] == '\r') --len;
            line = std::string_view(buffer_.data() + begin_, len);
            begin_ = pos + 1;
            return true;
        }
        size_t scanned = end_ - begin_;
        if (!Fill()) {
            // A last line without a newline is returned as well.
            if (begin_ < end_) {
                size_t len = end_ - begin_;
                if (buffer_[end_ - 1] == '\r') --len;
                line = std::string_view(buffer_.data() + begin_, len);
                begin_ = end_;
                return true;
            }
            return false;
        }
        // Fill may have moved the line, so the place to resume is counted from begin_. With unread
        // bytes at 900 to 1000, the 100 searched move to the front and the search goes on at 100.
        scanFrom = begin_ + scanned;
    }
}

}  // namespace tribolog

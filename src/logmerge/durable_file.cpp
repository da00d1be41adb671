#include "logmerge/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/file_util.h"

namespace tribolog {

namespace {

// Size and last byte of a file; false when it cannot be opened.
bool SizeAndLastByte(const std::string& path, off_t& size, char& last) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    size = ok ? st.st_size : 0;
    last = '\n';
    if (ok && size > 0) ok = ::pread(fd, &last, 1, size - 1) == 1;
    ::close(fd);
    return ok;
}

}  // namespace

bool AppendFileDurably(const std::string& from, const std::string& to) {
    int in = ::open(ResolvePath(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = ::open(ResolvePath(to).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        return false;
    }
    struct stat st;
    bool ok = ::fstat(out, &st) == 0;
    const off_t oldSize = ok ? st.st_size : 0;
    std::vector<char> block(1 << 20);
    char last = '\n';
    while (ok) {
        ssize_t n = ::read(in, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        ok = WriteAll(out, std::string_view(block.data(), static_cast<size_t>(n)));
        // Kept from each block, so after the loop it is the last byte of the source; an empty
        // source leaves the line end set above and adds nothing.
        last = block[static_cast<size_t>(n) - 1];
    }
    if (ok && last != '\n') ok = WriteAll(out, "\r\n");
    // StationCollection deletes the source once this returns true, so the bytes have to be on disk
    // first.
    if (ok) ok = ::fsync(out) == 0;
    if (!ok && ::ftruncate(out, oldSize) == 0) ::fsync(out);
    // The close stands on the left of && so that it also runs after a failure.
    ok = (::close(out) == 0) && ok;
    ::close(in);
    return ok;
}

bool EndLinesWithCrLf(const std::string& path) {
    const std::string resolved = ResolvePath(path);
    const int in = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::vector<char> block(1 << 20);
    // Passes over the file: the first only looks for a line end to change, the second writes the changed copy.
    auto pass = [&](DurableFileWriter* out, bool& changes) {
        std::string converted;
        bool afterCr = false;  // the last byte seen was a CR
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(in, block.data(), block.size(), at);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) break;
            at += n;
            converted.clear();
            for (ssize_t i = 0; i < n; ++i) {
                const char c = block[static_cast<size_t>(i)];
                if (afterCr && c != '\n') {
                    changes = true;
                    converted += '\n';
                }
                if (c == '\n' && !afterCr) {
                    changes = true;
                    converted += '\r';
                }
                converted += c;
                afterCr = c == '\r';
            }
            if (!out && changes) return true;
            if (out) out->Write(converted);
        }
        if (afterCr) {
            changes = true;
            if (out) out->Write("\n");
        }
        return true;
    };
    bool changes = false;
    bool ok = pass(nullptr, changes);
    if (ok && changes) {
        DurableFileWriter out(resolved);
        out.SkipHash();
        ok = pass(&out, changes) && out.Commit();
    }
    ::close(in);
    return ok;
}

bool FileEndsWithAppendOf(const std::string& from, const std::string& to) {
    off_t fromSize = 0, toSize = 0;
    char fromLast = '\n', toLast = '\n';
    const std::string fromPath = ResolvePath(from), toPath = ResolvePath(to);
    if (!SizeAndLastByte(fromPath, fromSize, fromLast) || !SizeAndLastByte(toPath, toSize, toLast)) return false;
    if (fromSize == 0) return true;
    // A 10-byte source without a final line end adds 12 bytes: in a 50-byte target the comparison
    // starts at offset 38 and the CR LF is expected at 48.
    const off_t added = fromSize + (fromLast != '\n' ? 2 : 0);
    if (toSize < added) return false;
    int a = ::open(fromPath.c_str(), O_RDONLY | O_CLOEXEC);
    int b = ::open(toPath.c_str(), O_RDONLY | O_CLOEXEC);
    bool same = a >= 0 && b >= 0;
    std::vector<char> x(1 << 16), y(1 << 16);
    off_t offset = 0;
    while (same && offset < fromSize) {
        size_t want = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(x.size()), fromSize - offset));
        same = ::pread(a, x.data(), want, offset) == static_cast<ssize_t>(want) &&
               ::pread(b, y.data(), want, toSize - added + offset) == static_cast<ssize_t>(want) &&
               std::memcmp(x.data(), y.data(), want) == 0;
        offset += static_cast<off_t>(want);
    }
    if (same && added > fromSize) {
        char crlf[2];
        same = ::pread(b, crlf, 2, toSize - 2) == 2 && crlf[0] == '\r' && crlf[1] == '\n';
    }
    if (a >= 0) ::close(a);
    if (b >= 0) ::close(b);
    return same;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
    const std::string source = ResolvePath(from), target = ResolvePath(to);
    // Checking for the target and creating it are one step here. A kill before the unlink leaves
    // both names, which FinishInterruptedRename clears up.
    if (::link(source.c_str(), target.c_str()) == 0) {
        ::unlink(source.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    // File systems without hard links: check, then rename (the station only ever creates the file by appending,
    // so the gap is a few instructions wide).
    struct stat st;
    // A rename replaces an existing target, so this check has to come first.
    if (::stat(target.c_str(), &st) == 0) return false;
    return ::rename(source.c_str(), target.c_str()) == 0;
}

}  // namespace tribolog

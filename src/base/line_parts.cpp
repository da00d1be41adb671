/*
 * Turns a path into an open descriptor with a list of byte ranges, then runs a callback over those
 * ranges on several threads. CutIntoLineParts aims at evenly spaced offsets and moves each one
 * forward to a line start, while OpenAsOneLinePart skips the cutting. ReadLineParts hands out part
 * indexes through an atomic counter, and the LineParts object must outlive it because it owns the
 * descriptor. The sizes are process-wide atomics read at each use.
 */
#include "base/line_parts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

namespace tribolog {

namespace {

std::atomic<unsigned long long> gMinimumBytes{LinePartSizes{}.minimumBytes};
std::atomic<unsigned> gMaximumParts{LinePartSizes{}.maximumParts};

// The offset just past the first LF at or after `from`; nullopt when there is none before `end`.
std::optional<unsigned long long> NextLineStart(int fd, unsigned long long from, unsigned long long end) {
    char block[4096];
    while (from < end) {
        const ssize_t n =
            ::pread(fd, block, static_cast<size_t>(std::min<unsigned long long>(sizeof block, end - from)),
                    static_cast<off_t>(from));
        // A read error or a file that has shrunk gives no cut, so the caller leaves the remainder
        // in its last part.
        if (n <= 0) return std::nullopt;
        if (const void* lf = std::memchr(block, '\n', static_cast<size_t>(n)))
            return from + static_cast<unsigned long long>(static_cast<const char*>(lf) - block) + 1;
        from += static_cast<unsigned long long>(n);
    }
    return std::nullopt;
}

}  // namespace

void SetLinePartSizes(const LinePartSizes& sizes) {
    // CutIntoLineParts divides by this value, so it may not be 0.
    gMinimumBytes = std::max(1ULL, sizes.minimumBytes);
    gMaximumParts = sizes.maximumParts;
}

LineParts::~LineParts() {
    if (fd_ >= 0) ::close(fd_);
}

namespace {
unsigned ReaderCount() {
    static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());  // read from the system once
    const unsigned maximum = gMaximumParts.load();
    return maximum != 0 ? maximum : cores;
}
}  // namespace

std::optional<LineParts> OpenAsOneLinePart(const std::string& path) {
    const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    LineParts parts(fd);
    parts.Add({0, LineReader::kWholeFile});
    return parts;
}

std::optional<LineParts> CutIntoLineParts(const std::string& path, unsigned partsPerReader) {
    const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    LineParts parts(fd);
    struct stat st;
    // A pipe, or a failed fstat, counts as size 0, which the clamp below turns into one part read
    // to the end.
    const unsigned long long size = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
    const unsigned long long maximum = static_cast<unsigned long long>(ReaderCount()) * std::max(1u, partsPerReader);
    // With the default 8 MiB minimum, 20 MiB / 8 MiB gives 2 parts if the maximum allows, with the
    // one cut sought from 10 MiB.
    const unsigned long long count = std::clamp<unsigned long long>(size / gMinimumBytes.load(), 1, maximum);

    unsigned long long start = 0;
    for (unsigned long long i = 1; i < count; ++i) {
        // A long line can carry `start` past the next target. With size 100, count 4 and an LF at
        // 60, the first cut is 61, and the second search begins there, not at 50.
        const auto next = NextLineStart(fd, std::max(start, size * i / count), size);
        if (!next || *next >= size) break;
        if (*next == start) continue;
        parts.Add({start, *next - start});
        start = *next;
    }
    parts.Add({start, LineReader::kWholeFile});
    return parts;
}

void ReadLineParts(const LineParts& parts, const std::function<void(size_t part, LineReader& reader)>& read) {
    std::atomic<size_t> next{0};
    auto readParts = [&] {
        for (size_t i = next++; i < parts.size(); i = next++) {
            LineReader reader(parts.Descriptor(), parts[i].offset, parts[i].limit);
            // Runs on several threads at once, so `read` may write only to what belongs to part i.
            // It must not throw either: an exception leaving a std::thread ends the program.
            read(i, reader);
        }
    };
    const size_t readers = std::min<size_t>(ReaderCount(), parts.size());
    std::vector<std::thread> threads;
    for (size_t i = 1; i < readers; ++i) threads.emplace_back(readParts);
    readParts();
    for (auto& t : threads) t.join();
}

}  // namespace tribolog

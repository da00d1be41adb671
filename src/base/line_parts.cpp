#include "base/line_parts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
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

unsigned ReaderCount() {
    static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());  // read from the system once
    const unsigned maximum = gMaximumParts.load();
    return maximum != 0 ? maximum : cores;
}

unsigned long long SizeOf(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<unsigned long long>(st.st_size) : 0;
}

// Cuts the open file into `count` parts, each but the last ending right after an LF (fewer parts where lines are
// longer than parts).
LineParts CutInto(int fd, unsigned long long count) {
    const unsigned long long size = SizeOf(fd);
    LineParts parts(fd);
    unsigned long long start = 0;
    for (unsigned long long i = 1; i < count; ++i) {
        const auto next = NextLineStart(fd, std::max(start, size * i / count), size);
        if (!next || *next >= size) break;
        if (*next == start) continue;
        parts.Add({start, *next - start});
        start = *next;
    }
    parts.Add({start, LineReader::kWholeFile});
    return parts;
}

// The reader of part `i`: the thread's reader of its last part, moved on, or a new one.
void ReaderOf(const LineParts& parts, size_t i, std::optional<LineReader>& reader) {
    if (reader) {
        reader->ReadPart(parts[i].offset, parts[i].limit);
    } else {
        reader.emplace(parts.Descriptor(), parts[i].offset, parts[i].limit);
    }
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

std::optional<LineParts> CutIntoLineParts(const std::string& path, unsigned partsPerReader) {
    const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const unsigned long long maximum = static_cast<unsigned long long>(ReaderCount()) * std::max(1u, partsPerReader);
    return CutInto(fd, std::clamp<unsigned long long>(SizeOf(fd) / gMinimumBytes.load(), 1, maximum));
}

std::optional<LineParts> CutIntoSmallLineParts(const std::string& path) {
    // Each part is handed from thread to thread once: more than a few thousand would cost more than they save.
    constexpr unsigned long long kMostParts = 4096;
    const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);  // read from start to end, a few parts at a time
    const unsigned long long bytes = std::min(kSmallLinePartBytes, gMinimumBytes.load());
    return CutInto(fd, std::clamp(SizeOf(fd) / bytes, 1ULL, kMostParts));
}

void ReadLineParts(const LineParts& parts, const std::function<void(size_t part, LineReader& reader)>& read) {
    std::atomic<size_t> next{0};
    auto readParts = [&] {
        std::optional<LineReader> reader;
        for (size_t i = next++; i < parts.size(); i = next++) {
            ReaderOf(parts, i, reader);
            read(i, *reader);
        }
    };
    const size_t readers = std::min<size_t>(ReaderCount(), parts.size());
    std::vector<std::thread> threads;
    for (size_t i = 1; i < readers; ++i) threads.emplace_back(readParts);
    readParts();
    for (auto& t : threads) t.join();
}

void ReadLinePartsInOrder(const LineParts& parts, const std::function<size_t(size_t part, LineReader& reader)>& read,
                          const std::function<bool(size_t part)>& deliver) {
    const size_t readers = std::min<size_t>(ReaderCount(), parts.size());
    // A part for every reader and two more, so each reader has one while the oldest is handed over; more while the
    // parts waiting keep little.
    const size_t ahead = readers + 2;
    const size_t budget = readers << 20;
    std::mutex lock;
    std::condition_variable roomAhead, partRead;  // a reader may start a part; the one to deliver next is read
    std::vector<size_t> kept(parts.size(), 0);
    std::vector<char> done(parts.size(), 0);
    size_t next = 0, delivered = 0, keptBytes = 0;
    bool stop = false;
    auto mayStart = [&] { return next < delivered + ahead || keptBytes < budget; };
    auto readParts = [&] {
        std::optional<LineReader> reader;
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            roomAhead.wait(hold, [&] { return stop || next == parts.size() || mayStart(); });
            if (stop || next == parts.size()) return;
            const size_t i = next++;
            hold.unlock();
            ReaderOf(parts, i, reader);
            const size_t bytes = read(i, *reader);
            hold.lock();
            kept[i] = bytes;
            keptBytes += bytes;
            done[i] = 1;
            if (i == delivered) partRead.notify_one();
        }
    };
    std::vector<std::thread> threads;
    for (size_t i = 0; i < readers; ++i) threads.emplace_back(readParts);
    for (size_t i = 0; i < parts.size(); ++i) {
        {
            std::unique_lock<std::mutex> hold(lock);
            partRead.wait(hold, [&] { return done[i] != 0; });
        }
        const bool more = deliver(i);
        {
            std::lock_guard<std::mutex> hold(lock);
            delivered = i + 1;
            keptBytes -= kept[i];
            stop = !more;
        }
        if (!more) break;
        roomAhead.notify_one();  // room for one more part
    }
    roomAhead.notify_all();
    for (auto& t : threads) t.join();
}

}  // namespace tribolog

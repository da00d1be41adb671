#pragma once
// A long file read by several threads at once. The file is opened once and cut into parts right after an LF, where
// every reader from the start of the file would begin a new line too; each part gets its own LineReader over that
// one open file, so a log renamed over the name meanwhile (a merge's swap) never mixes into the read. A caller keeps
// one result per part and combines them in part order, so the outcome is the one a single reader would reach.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/file_util.h"

namespace tribolog {

struct LinePart {
    unsigned long long offset = 0;
    unsigned long long limit = LineReader::kWholeFile;  // the last part reads on to the end, as a lone reader would
};

// How finely files are cut: parts of at least `minimumBytes`, at most `maximumParts` of them. The defaults use
// every core on a large file and leave small files whole; tests cut small files to prove the parts join up.
struct LinePartSizes {
    unsigned long long minimumBytes = 8ULL << 20;
    unsigned maximumParts = 0;  // 0: one per core
};
void SetLinePartSizes(const LinePartSizes& sizes);

// The open file and where it is cut.
class LineParts {
public:
    explicit LineParts(int fd) : fd_(fd) {}
    ~LineParts();
    LineParts(LineParts&& other) noexcept : fd_(other.fd_), parts_(std::move(other.parts_)) { other.fd_ = -1; }
    LineParts(const LineParts&) = delete;
    LineParts& operator=(const LineParts&) = delete;
    LineParts& operator=(LineParts&&) = delete;

    size_t size() const { return parts_.size(); }
    const LinePart& operator[](size_t i) const { return parts_[i]; }
    int Descriptor() const { return fd_; }
    void Add(const LinePart& part) { parts_.push_back(part); }

private:
    int fd_ = -1;
    std::vector<LinePart> parts_;
};

// Opens the file and cuts it; nullopt when it cannot be opened. An empty or small file is one part. With
// `partsPerReader` above 1 the file is cut finer than there are readers, so a reader that finishes early takes
// over parts another would have read after its own: a report whose dates sit at the end of the log (the monthly
// and exception reports work hardest on the last weeks) keeps every core busy to the end.
std::optional<LineParts> CutIntoLineParts(const std::string& path, unsigned partsPerReader = 1);

inline constexpr unsigned long long kSmallLinePartBytes = 1 << 20;

// Opens the file and cuts it into parts of about kSmallLinePartBytes (or of `minimumBytes` when that is less, as
// tests set it), at most 4096 of them, for ReadLinePartsInOrder. nullopt when it cannot be opened.
std::optional<LineParts> CutIntoSmallLineParts(const std::string& path);

// Reads every part, `read(part, reader)`, on one reader thread per core (the calling thread is one of them), each
// taking the next part not yet taken, and returns when all are done.
void ReadLineParts(const LineParts& parts, const std::function<void(size_t part, LineReader& reader)>& read);

// For a reader that writes out what it reads, in file order. The parts are read as by ReadLineParts, on reader
// threads of their own, and each is handed to `deliver(part)` on the calling thread, in part order, as soon as it and
// every part before it are read, while the readers go on. `read` returns how many bytes of results it keeps for the
// delivery. While the parts read and not yet delivered keep a megabyte per reader or more, no reader starts a part more
// than one per reader and two more past the first one not delivered: a report that writes most of the log holds
// only that much of it, and one that writes little reads on freely. When `deliver` returns false no further part
// is started; it is called for no later part.
void ReadLinePartsInOrder(const LineParts& parts, const std::function<size_t(size_t part, LineReader& reader)>& read,
                          const std::function<bool(size_t part)>& deliver);

}  // namespace tribolog

#pragma once
// Follows a growing log: the first poll reads the whole file, later polls read only what was appended since. When
// the file shrank, was replaced (a reset or a merge renames a new file over it), vanished, or its last bytes read
// changed, the next poll starts over from the beginning. The file is opened for each poll and never held, like
// every reader of the shared log.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tribolog::web {

class LogFollower {
public:
    // `path` is looked up without regard to letter case at every poll.
    explicit LogFollower(std::string path) : path_(std::move(path)) {}

    // Calls `onRestart` when the log starts over (before its lines are read again), then `onLine` for every complete
    // line appended since the last poll, without its line end. A last line without its end waits for it.
    // Returns false when the log cannot be opened (a missing log reads as empty).
    bool Poll(const std::function<void()>& onRestart, const std::function<void(std::string_view)>& onLine);
    // Bytes read and handed over so far.
    uint64_t Offset() const { return offset_; }

private:
    void Restart(const std::function<void()>& onRestart);
    std::string path_;
    bool known_ = false;  // a file was read and its identity recorded
    dev_t device_ = 0;
    ino_t inode_ = 0;
    uint64_t offset_ = 0;
    std::string tail_;       // the last bytes before offset_, to notice a file rewritten in place
    bool skipLf_ = false;    // the last line ended with a CR at the end of the data: an LF next belongs to it
    bool skipping_ = false;  // in the rest of an overlong line
};

}  // namespace tribolog::web

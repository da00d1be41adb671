#pragma once
// Sends the pages of a long file on their way to disk from a thread of its own while the file is still being
// written, so the fsync that ends its rewrite finds them written or under way. The kernel builds the disk requests
// in the thread that asks for them: for a log of hundreds of megabytes that is tens of milliseconds the writer
// would otherwise spend at its end, under the central log's lock when a merge commits.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tribolog {

class BackgroundWriteback {
public:
    // `fd` stays the caller's and open until this is destroyed.
    explicit BackgroundWriteback(int fd);
    // Waits until what was asked for is on its way.
    ~BackgroundWriteback();
    BackgroundWriteback(const BackgroundWriteback&) = delete;
    BackgroundWriteback& operator=(const BackgroundWriteback&) = delete;

    // The file's bytes before `end` are written and may go to disk.
    void Upto(unsigned long long end);

private:
    void Run();
    const int fd_;
    std::mutex lock_;
    std::condition_variable wake_;
    unsigned long long asked_ = 0;  // bytes that may go
    unsigned long long sent_ = 0;   // bytes set on their way
    bool stop_ = false;
    std::thread thread_;  // not joinable when none could be started: the caller's thread sends them
};

}  // namespace tribolog

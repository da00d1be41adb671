/*
 * Starts the disk writes of a growing file, on a worker thread or, where none could be started, in
 * the caller's. Upto raises asked_; Run sends the bytes from sent_ to asked_ and then moves sent_
 * up. While the worker lives, lock_ guards both counts and stop_. The destructor sets stop_ and
 * joins, and Run sends what remains before it returns.
 */
#include "base/background_writeback.h"

#include <fcntl.h>

#include <system_error>

namespace tribolog {

namespace {
// Only a hint: whatever fails here, the fsync of the commit writes and reports.
void SendToDisk(int fd, unsigned long long from, unsigned long long to) {
    if (to > from)
        ::sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(to - from), SYNC_FILE_RANGE_WRITE);
}
}  // namespace

BackgroundWriteback::BackgroundWriteback(int fd) : fd_(fd) {
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
    }
}

BackgroundWriteback::~BackgroundWriteback() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void BackgroundWriteback::Upto(unsigned long long end) {
    if (!thread_.joinable()) {
        SendToDisk(fd_, sent_, end);
        sent_ = end;
        return;
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Keeps asked_ from falling, so it is never below sent_ and Run can test for equality.
        if (end <= asked_) return;
        asked_ = end;
    }
    wake_.notify_one();
}

void BackgroundWriteback::Run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [&] { return stop_ || asked_ > sent_; });
        if (asked_ == sent_) return;  // stopped with nothing left to send
        const unsigned long long from = sent_, to = asked_;
        // Upto can raise asked_ during the send; the next round picks that up.
        hold.unlock();
        SendToDisk(fd_, from, to);
        hold.lock();
        sent_ = to;
    }
}

}  // namespace tribolog

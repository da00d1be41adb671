#include "web/memory_arena.h"

#include <malloc.h>

namespace tribolog::web {

void LimitMemoryArenas() {
    mallopt(M_ARENA_MAX, kMaxMemoryArenas);
    // A page's large blocks (its text, its lists) are mapped for it alone and go back to the system when it is
    // sent, rather than staying in an arena after the glibc threshold has grown to their size.
    mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
}

IdleMemoryReturn::IdleMemoryReturn() : thread_([this] { Run(); }) {}

IdleMemoryReturn::~IdleMemoryReturn() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void IdleMemoryReturn::Begin() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++busy_;
    trimmed_ = false;
}

void IdleMemoryReturn::End() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --busy_;
        last_ = std::chrono::steady_clock::now();
    }
    wake_.notify_all();
}

void IdleMemoryReturn::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        if (trimmed_ || busy_ > 0) {
            wake_.wait(lock);
            continue;
        }
        const auto due = last_ + kIdleBeforeTrim;
        if (std::chrono::steady_clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        trimmed_ = true;
        lock.unlock();
        malloc_trim(0);
        lock.lock();
    }
}

}  // namespace tribolog::web

/*
 * Runs the round callback on one thread that sleeps on a condition variable between rounds; WakeUp
 * and the destructor set a flag under the mutex and notify.
 */
#include "base/round_thread.h"

namespace tribolog {

RoundThread::RoundThread(std::function<bool()> round, std::chrono::milliseconds sweep, std::chrono::milliseconds retry,
                         std::function<void()> atEnd)
    : round_(std::move(round)), atEnd_(std::move(atEnd)), sweep_(sweep), retry_(retry) {
    thread_ = std::thread([this] {
        bool failed = false;
        while (true) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait_for(lock, failed ? retry_ : sweep_, [this] { return woken_ || stop_; });
                if (stop_) break;
                // Cleared before the round, so a WakeUp during it brings another round at once;
                // several merge into one.
                woken_ = false;
            }
            // Runs without the lock, so WakeUp need not wait for the round to end.
            failed = !round_();
        }
        if (atEnd_) atEnd_();
    });
}

RoundThread::~RoundThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void RoundThread::WakeUp() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

}  // namespace tribolog

/*
 * Keeps one thread that runs the job, then sleeps on a condition variable until the next whole
 * minute; the destructor sets the shared stop flag under the mutex, wakes the sleeper and joins
 * it.
 */
#include "web/minute_ticker.h"

#include <chrono>

namespace tribolog::web {

MinuteTicker::MinuteTicker(std::function<void()> job) : job_(std::move(job)) {
    thread_ = std::thread([this] {
        while (true) {
            job_();
            const auto now = std::chrono::system_clock::now();
            // At 10:04:37 this gives 10:05:00; minutes a long job ran through are not made up.
            const auto next = std::chrono::floor<std::chrono::minutes>(now) + std::chrono::minutes(1);
            std::unique_lock<std::mutex> lock(mutex_);
            if (wake_.wait_until(lock, next, [this] { return stop_; })) return;
        }
    });
}

MinuteTicker::~MinuteTicker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

}  // namespace tribolog::web

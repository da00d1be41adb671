#pragma once
// Runs a job on a thread of its own at the start of every minute of the system clock (and once at once), until
// it is destroyed; a job still running is finished first.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tribolog::web {

class MinuteTicker {
public:
    explicit MinuteTicker(std::function<void()> job);
    ~MinuteTicker();
    MinuteTicker(const MinuteTicker&) = delete;
    MinuteTicker& operator=(const MinuteTicker&) = delete;

private:
    std::function<void()> job_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace tribolog::web

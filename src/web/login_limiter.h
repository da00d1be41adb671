#pragma once
// Failed password attempts counted per client address: after kMaxFailedLogins within kLoginWindowSeconds the
// client is answered 429 until the window has passed, so guessing costs the server little CPU. A right password
// clears the count. The table of addresses is bounded; when full, the oldest windows go first.

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace tribolog::web {

inline constexpr int kMaxFailedLogins = 5;
inline constexpr int kLoginWindowSeconds = 300;

class LoginLimiter {
public:
    using Clock = std::chrono::steady_clock;
    // Seconds until `address` may try again; 0 when it may now.
    long BlockedFor(const std::string& address, Clock::time_point now = Clock::now());
    void Failed(const std::string& address, Clock::time_point now = Clock::now());
    void Succeeded(const std::string& address);

private:
    struct Attempts {
        int failed = 0;
        Clock::time_point windowStart;
    };
    std::mutex mutex_;
    std::map<std::string, Attempts> clients_;
};

}  // namespace tribolog::web

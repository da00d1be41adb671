#pragma once
// How many password checks tribolog-web makes, counted before the slow hash runs: every attempt takes a place in
// three five-minute windows of failures (its client address, the user name it gives, and everyone's) and in a
// global rate of checks per second; it gives the place back when its password was right. An attempt that finds a
// window full is answered 429 without a check, so parallel tries cannot pass the limit and guessing costs the
// server little CPU.
//
// An address that reached its limit is not shut out: a proxy puts a whole office behind one address, and one
// guesser there must not lock out the others. Its attempts are then checked one per kOverLimitCheckSeconds, so the
// right password still gets in after a short wait while a guesser there gets a few guesses an hour more. What
// bounds guessing from everywhere is the window of the user name and the global one.

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace tribolog::web {

inline constexpr int kMaxFailedLogins = 5;           // per client address
inline constexpr int kMaxFailedLoginsPerUser = 20;   // per user name, from any address
inline constexpr int kMaxFailedLoginsOverall = 100;  // everyone's
inline constexpr int kLoginWindowSeconds = 300;
inline constexpr int kOverLimitCheckSeconds = 10;
inline constexpr int kMaxChecksPerSecond = 10;

class LoginLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // The place an attempt took; `retryAfter` > 0 when it was refused (the seconds to wait) and took none.
    struct Attempt {
        long retryAfter = 0;
        std::string address, user;
        bool Admitted() const { return retryAfter == 0; }
    };
    // Takes the attempt's place before its password is checked, or refuses it.
    Attempt Begin(const std::string& address, const std::string& user, Clock::time_point now = Clock::now());
    // The password was right: its places are given back and the address starts afresh. A wrong one keeps them.
    void Succeeded(const Attempt& attempt);

private:
    struct Window {
        int failed = 0;
        Clock::time_point start;
        Clock::time_point nextCheck;  // an address over its limit: when its next attempt may be checked
    };
    // The window of `key` in `table`, a new one when it has passed; the table is bounded (the oldest go first).
    Window& Current(std::map<std::string, Window>& table, const std::string& key, Clock::time_point now);
    long Remaining(const Window& w, Clock::time_point now) const;

    std::mutex mutex_;
    std::map<std::string, Window> addresses_, users_;
    Window overall_;
    Clock::time_point second_;  // the second the checks below were counted in
    int checksThisSecond_ = 0;
};

}  // namespace tribolog::web

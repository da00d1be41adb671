#pragma once
// The process's local time zone set to a POSIX TZ rule for a test's lifetime ("UTC0", "EST5EDT,M3.2.0,M11.1.0"),
// so times written with their offset do not depend on the machine's zone or its zone files.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace tribolog::test {

class LocalZone {
public:
    explicit LocalZone(const char* rule) {
        if (const char* old = std::getenv("TZ")) before_ = old;
        ::setenv("TZ", rule, 1);
        ::tzset();
    }
    ~LocalZone() {
        if (before_) {
            ::setenv("TZ", before_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::optional<std::string> before_;
};

}  // namespace tribolog::test

#pragma once
// What a lower layer gives back from an operation that can fail: the value, or the message that says why there is
// none. Only the top of a use case (a window, a menu, the CLI, the scheduler, the web) shows the message.

#include <optional>
#include <string>
#include <utility>

namespace tribolog {

// The message of a failed operation, as the user is to read it.
struct Failure {
    std::string message;
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: a value is a success
    Result(Failure failure) : message_(std::move(failure.message)) {}

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }
    const T& Value() const { return *value_; }
    T& Value() { return *value_; }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    // Empty for a success.
    const std::string& Message() const { return message_; }

private:
    std::optional<T> value_;
    std::string message_;
};

// An operation that gives nothing back but may fail.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : ok_(false), message_(std::move(failure.message)) {}

    bool Ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& Message() const { return message_; }

private:
    bool ok_ = true;
    std::string message_;
};

}  // namespace tribolog

#pragma once
// HTTP Basic authentication against the stored password form. Checking a PBKDF2 hash takes tens of milliseconds
// by design, and the Today page asks every few seconds; so a header that once verified is remembered, as its
// SHA-256 digest only, and later requests with the same header cost one digest.

#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace tribolog::web {

class BasicAuthenticator {
public:
    BasicAuthenticator(std::string user, std::string passwordHash)
        : user_(std::move(user)), passwordHash_(std::move(passwordHash)) {}
    // Whether an Authorization header value ("Basic dXNlcjpwYXNz") names the user with the right password.
    bool Check(const std::string& authorization);

private:
    std::string user_;
    std::string passwordHash_;
    std::mutex mutex_;
    std::set<std::string> verified_;  // digests of headers that verified
};

// The "user:password" text of a Basic header, nullopt when it is not one.
std::optional<std::string> DecodeBasicCredentials(const std::string& authorization);

}  // namespace tribolog::web

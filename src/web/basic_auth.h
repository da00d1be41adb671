#pragma once
// HTTP Basic authentication against the stored password form. Checking a PBKDF2 hash takes tens of milliseconds
// by design, and the Today page asks every few seconds; so a header that once verified is remembered, as its
// SHA-256 digest only, and later requests with the same header cost one digest. A check takes the same time
// whether the user name is wrong or the password: the hash runs for every check, and names are compared in
// constant time, so neither can be found by timing.

#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace tribolog::web {

// The user and password of a Basic header, as the station's Windows-1252 text.
struct BasicCredentials {
    std::string user, password;
};

class BasicAuthenticator {
public:
    BasicAuthenticator(std::string user, std::string passwordHash)
        : user_(std::move(user)), passwordHash_(std::move(passwordHash)) {}
    // Whether this Authorization header value verified before (no hash is run).
    bool Remembered(const std::string& authorization);
    // The slow check of a header's credentials; a header that verifies is remembered.
    bool Verify(const std::string& authorization, const BasicCredentials& credentials);

private:
    std::string user_;
    std::string passwordHash_;
    std::mutex mutex_;
    std::set<std::string> verified_;  // digests of headers that verified
};

// The "user:password" text of a Basic header, nullopt when it is not one.
std::optional<std::string> DecodeBasicCredentials(const std::string& authorization);
// The header's user and password (Windows-1252), nullopt when it is no Basic header.
std::optional<BasicCredentials> ReadBasicCredentials(const std::string& authorization);

}  // namespace tribolog::web

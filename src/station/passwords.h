#pragma once
// The stored password form: "$pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", empty for no password, and
// clear text left by earlier versions (accepted as read, hashed on the next write).

#include <string>

namespace tribolog {

inline constexpr int kPasswordIterations = 100000;

// The stored form of a typed password; empty text gives an empty value.
std::string HashPassword(const std::string& typed);
// True when both are empty, when `stored` is a hash that `typed` reproduces, or when `stored` is clear text equal
// to `typed`. Constant-time comparison.
bool VerifyPassword(const std::string& typed, const std::string& stored);
bool IsHashedPassword(const std::string& stored);
// The value to write to a file: hashed values unchanged, legacy clear text hashed, empty stays empty.
std::string StoredPasswordForWriting(const std::string& held);

}  // namespace tribolog

#include "station/passwords.h"

#include <sys/random.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/text_codec.h"
#include "base/text_util.h"
#include "station/crypto_library.h"

namespace tribolog {

namespace {

constexpr std::string_view kPrefix = "$pbkdf2-sha256$";
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
// Stored values are read from files anyone at the station may edit, and the web server checks them for every
// stranger who tries a password: a count beyond ten times the one written here would make each comparison cost
// seconds, so such a value is treated as damaged (it never verifies).
constexpr long kMaxIterations = 10L * kPasswordIterations;

std::string ToHex(const unsigned char* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool FromHex(std::string_view hex, std::vector<unsigned char>& bytes) {
    if (hex.size() % 2 != 0) return false;
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

// The password's characters as UTF-8: core text is Windows-1252, the hash is defined over UTF-8.
bool Derive(const std::string& typed, const unsigned char* salt, size_t saltSize, int iterations, unsigned char* out,
            size_t outSize) {
    const crypto::Functions* openssl = crypto::Library();
    if (!openssl) return false;
    std::string utf8 = Cp1252ToUtf8(typed);
    const bool derived =
        openssl->pbkdf2HmacSha(utf8.data(), static_cast<int>(utf8.size()), salt, static_cast<int>(saltSize), iterations,
                               openssl->sha256(), static_cast<int>(outSize), out) == 1;
    explicit_bzero(utf8.data(), utf8.size());
    return derived;
}

// The kernel's random generator, the same source OpenSSL draws on.
bool RandomBytes(unsigned char* out, size_t size) {
    while (size > 0) {
        const ssize_t n = ::getrandom(out, size, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Equal bytes, in a time that does not depend on where they first differ.
bool SameBytes(const void* a, const void* b, size_t size) {
    const auto* x = static_cast<const volatile unsigned char*>(a);
    const auto* y = static_cast<const volatile unsigned char*>(b);
    unsigned char difference = 0;
    for (size_t i = 0; i < size; ++i) difference |= static_cast<unsigned char>(x[i] ^ y[i]);
    return difference == 0;
}

struct ParsedHash {
    int iterations = 0;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> hash;
};

bool ParseHashed(std::string_view stored, ParsedHash& parsed) {
    if (!StartsWith(stored, kPrefix)) return false;
    std::string_view rest = stored.substr(kPrefix.size());
    size_t d1 = rest.find('$');
    if (d1 == std::string_view::npos) return false;
    size_t d2 = rest.find('$', d1 + 1);
    if (d2 == std::string_view::npos) return false;
    std::string_view count = rest.substr(0, d1);
    long iterations = 0;
    auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), iterations);
    if (ec != std::errc() || end != count.data() + count.size() || iterations < 1 || iterations > kMaxIterations) {
        return false;
    }
    parsed.iterations = static_cast<int>(iterations);
    return FromHex(rest.substr(d1 + 1, d2 - d1 - 1), parsed.salt) && !parsed.salt.empty() &&
           FromHex(rest.substr(d2 + 1), parsed.hash) && parsed.hash.size() == kHashBytes;
}

}  // namespace

bool IsHashedPassword(const std::string& stored) {
    return StartsWith(stored, kPrefix);
}

std::string HashPassword(const std::string& typed) {
    if (typed.empty()) return {};
    unsigned char salt[kSaltBytes];
    unsigned char hash[kHashBytes];
    // Without a random salt or a hash there is no safe stored form; the empty value would remove the password,
    // so a failure here yields a value that never verifies rather than a weaker one.
    if (!RandomBytes(salt, sizeof salt) || !Derive(typed, salt, sizeof salt, kPasswordIterations, hash, sizeof hash)) {
        return std::string(kPrefix) + "0$$";
    }
    std::string stored(kPrefix);
    stored += std::to_string(kPasswordIterations);
    stored += '$';
    stored += ToHex(salt, sizeof salt);
    stored += '$';
    stored += ToHex(hash, sizeof hash);
    explicit_bzero(hash, sizeof hash);
    return stored;
}

bool VerifyPassword(const std::string& typed, const std::string& stored) {
    if (stored.empty()) return typed.empty();
    if (IsHashedPassword(stored)) {
        ParsedHash parsed;
        if (!ParseHashed(stored, parsed)) return false;
        unsigned char hash[kHashBytes];
        if (!Derive(typed, parsed.salt.data(), parsed.salt.size(), parsed.iterations, hash, sizeof hash)) return false;
        const bool equal = SameBytes(hash, parsed.hash.data(), kHashBytes);
        explicit_bzero(hash, sizeof hash);
        return equal;
    }
    // Clear text left by an earlier version: exact, case-sensitive.
    if (typed.size() != stored.size()) return false;
    return SameBytes(typed.data(), stored.data(), stored.size());
}

std::string StoredPasswordForWriting(const std::string& held) {
    if (held.empty() || IsHashedPassword(held)) return held;
    return HashPassword(held);
}

}  // namespace tribolog

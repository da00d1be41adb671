/*
 * Checks the Authorization header of a web request against one user name and password hash. A
 * header that passed is remembered by its SHA-256 digest, so repeats skip the decoding and the
 * password check. The mutex guards only this memory.
 */
#include "web/basic_auth.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <optional>

#include "base/text_codec.h"
#include "base/text_util.h"
#include "station/passwords.h"

namespace tribolog::web {

namespace {
constexpr size_t kMaxHeader = 1024;
constexpr size_t kMaxRemembered = 64;

std::string Digest(const std::string& text) {
    unsigned char out[SHA256_DIGEST_LENGTH];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), out, &size, EVP_sha256(), nullptr);
    return std::string(reinterpret_cast<const char*>(out), size);
}
}  // namespace

std::optional<std::string> DecodeBasicCredentials(const std::string& authorization) {
    const std::string_view header = TrimView(authorization);
    // Seven characters are the least that can hold "Basic " and one more; the upper bound limits
    // what is decoded.
    if (header.size() > kMaxHeader || header.size() < 7 || !EqualsIgnoreCase(header.substr(0, 6), "Basic ")) {
        return std::nullopt;
    }
    const std::string encoded(TrimView(header.substr(6)));
    if (encoded.empty() || encoded.size() % 4 != 0) return std::nullopt;
    // Four characters decode to three bytes; padding is taken off below.
    std::string decoded(encoded.size() / 4 * 3, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                        reinterpret_cast<const unsigned char*>(encoded.data()), static_cast<int>(encoded.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    size_t size = static_cast<size_t>(n);
    // "dTo=" decodes to 3 bytes; its one '=' cuts that to 2, leaving "u:", an empty password.
    for (size_t i = encoded.size(); i > 0 && encoded[i - 1] == '=' && size > 0; --i) --size;
    decoded.resize(size);
    if (decoded.find(':') == std::string::npos) return std::nullopt;
    return decoded;
}

bool BasicAuthenticator::Check(const std::string& authorization) {
    const std::string digest = Digest(authorization);
    {
        // The lock ends with this block, so a password check does not hold up other threads.
        std::lock_guard<std::mutex> lock(mutex_);
        if (verified_.count(digest)) return true;
    }
    auto credentials = DecodeBasicCredentials(authorization);
    if (!credentials) return false;
    // The first colon divides, so "anna:a:b" gives the password "a:b".
    const size_t colon = credentials->find(':');
    // Browsers send UTF-8; the stored form is made from the Windows-1252 text the station types.
    const std::string user = TerminalTextToCp1252(credentials->substr(0, colon));
    const std::string password = TerminalTextToCp1252(credentials->substr(colon + 1));
    // Without a stored hash everyone is refused.
    if (passwordHash_.empty() || user != user_ || !VerifyPassword(password, passwordHash_)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    // At 64 entries all are forgotten, and each client is checked in full once more.
    if (verified_.size() >= kMaxRemembered) verified_.clear();
    verified_.insert(digest);
    return true;
}

}  // namespace tribolog::web

/*
 * Reads the Basic Authorization header and checks it against one user name and password hash.
 * Verify does the slow check and stores a digest of each accepted header; Remembered looks that
 * digest up, so a repeated header can skip the password hash. The mutex guards the set of digests.
 */
#include "web/basic_auth.h"

#include <openssl/crypto.h>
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
    // Seven characters are the least that can hold "Basic " and something after it.
    if (header.size() > kMaxHeader || header.size() < 7 || !EqualsIgnoreCase(header.substr(0, 6), "Basic ")) {
        return std::nullopt;
    }
    const std::string encoded(TrimView(header.substr(6)));
    if (encoded.empty() || encoded.size() % 4 != 0) return std::nullopt;
    std::string decoded(encoded.size() / 4 * 3, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                        reinterpret_cast<const unsigned char*>(encoded.data()), static_cast<int>(encoded.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    size_t size = static_cast<size_t>(n);
    // Each '=' at the end takes one byte off: "YTo=" decodes to 3 bytes, and one '=' leaves the 2
    // of "a:".
    for (size_t i = encoded.size(); i > 0 && encoded[i - 1] == '=' && size > 0; --i) --size;
    decoded.resize(size);
    if (decoded.find(':') == std::string::npos) return std::nullopt;
    return decoded;
}

std::optional<BasicCredentials> ReadBasicCredentials(const std::string& authorization) {
    auto decoded = DecodeBasicCredentials(authorization);
    if (!decoded) return std::nullopt;
    // The first colon divides, so a password may hold colons itself: "a:b:c" gives user a and
    // password b:c.
    const size_t colon = decoded->find(':');
    // Browsers send UTF-8; the stored form is made from the Windows-1252 text the station types.
    return BasicCredentials{TerminalTextToCp1252(decoded->substr(0, colon)),
                            TerminalTextToCp1252(decoded->substr(colon + 1))};
}

bool BasicAuthenticator::Remembered(const std::string& authorization) {
    const std::string digest = Digest(authorization);
    std::lock_guard<std::mutex> lock(mutex_);
    return verified_.count(digest) > 0;
}

bool BasicAuthenticator::Verify(const std::string& authorization, const BasicCredentials& credentials) {
    // Both run whatever the other gives: a wrong name costs the hash as a wrong password does.
    const std::string typed = Digest(credentials.user), wanted = Digest(user_);
    // Digests have one length whatever the names' lengths, which the fixed-size comparison needs.
    const bool userMatches = CRYPTO_memcmp(typed.data(), wanted.data(), wanted.size()) == 0;
    // With no password hash set, every login is refused.
    const bool passwordMatches = !passwordHash_.empty() && VerifyPassword(credentials.password, passwordHash_);
    if (!userMatches || !passwordMatches) return false;
    // Locked only now, so the slow password check does not hold up Remembered.
    std::lock_guard<std::mutex> lock(mutex_);
    // At 64 digests the set is emptied; headers accepted earlier then have to pass Verify again.
    if (verified_.size() >= kMaxRemembered) verified_.clear();
    verified_.insert(Digest(authorization));
    return true;
}

}  // namespace tribolog::web

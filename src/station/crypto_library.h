#pragma once
// The functions of OpenSSL's libcrypto the stored passwords (and the alerts' webhook signature) need, loaded the
// first time a password is hashed or checked: a report or a merge never meets a password, and starts without the
// library.

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace tribolog::crypto {

struct Functions {
    decltype(&::PKCS5_PBKDF2_HMAC) pbkdf2HmacSha;
    decltype(&::EVP_sha256) sha256;
    decltype(&::HMAC) hmac;
};

// The functions, loading the library on the first call (once, for every thread); null when it cannot be loaded,
// in which case no password can be set or verified.
const Functions* Library();

}  // namespace tribolog::crypto

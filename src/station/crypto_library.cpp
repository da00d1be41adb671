#include "station/crypto_library.h"

#include <dlfcn.h>
#include <openssl/opensslv.h>

#include <string>

namespace tribolog::crypto {

namespace {

Functions Load(bool& ok) {
    Functions f{};
    ok = false;
    // The run-time name of the library the program was built against; it stays loaded until the program ends.
    const std::string name = "libcrypto.so." + std::to_string(OPENSSL_VERSION_MAJOR);
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return f;
    f.pbkdf2HmacSha = reinterpret_cast<decltype(f.pbkdf2HmacSha)>(::dlsym(handle, "PKCS5_PBKDF2_HMAC"));
    f.sha256 = reinterpret_cast<decltype(f.sha256)>(::dlsym(handle, "EVP_sha256"));
    f.hmac = reinterpret_cast<decltype(f.hmac)>(::dlsym(handle, "HMAC"));
    ok = f.pbkdf2HmacSha && f.sha256 && f.hmac;
    return f;
}

}  // namespace

const Functions* Library() {
    static bool ok = false;
    static const Functions functions = Load(ok);  // thread-safe once
    return ok ? &functions : nullptr;
}

}  // namespace tribolog::crypto

#pragma once
// What the web server's TLS accepts: TLS 1.2 and 1.3 only, and under 1.2 only suites with an ephemeral key
// exchange and an AEAD cipher, so a key stolen later cannot open recorded sessions (TLS 1.3 has nothing else).

#include <openssl/ssl.h>

namespace tribolog::web {

// The TLS 1.2 suites offered, in the order preferred.
inline constexpr const char* kTls12Ciphers =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:ECDHE-ECDSA-AES256-GCM-SHA384:"
    "ECDHE-RSA-AES256-GCM-SHA384:ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305:"
    "DHE-RSA-AES128-GCM-SHA256:DHE-RSA-AES256-GCM-SHA384:DHE-RSA-CHACHA20-POLY1305";

// Sent on every answer over TLS: the browser keeps to https for this host for a year.
inline constexpr const char* kStrictTransportSecurity = "max-age=31536000";

// Applies the policy to the server's context; false when the library refuses it.
bool ApplyTlsPolicy(SSL_CTX* ctx);

}  // namespace tribolog::web

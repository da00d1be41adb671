#include "web/tls_policy.h"

namespace tribolog::web {

bool ApplyTlsPolicy(SSL_CTX* ctx) {
    if (!ctx) return false;
    SSL_CTX_set_options(ctx, SSL_OP_CIPHER_SERVER_PREFERENCE | SSL_OP_NO_RENEGOTIATION);
    // The DHE suites use the library's own groups, sized to the certificate's key.
    SSL_CTX_set_dh_auto(ctx, 1);
    return SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) == 1 && SSL_CTX_set_cipher_list(ctx, kTls12Ciphers) == 1;
}

}  // namespace tribolog::web

#pragma once
// The alerts' webhook: an HTTP(S) POST of the alert's JSON body (alert_messages.h) with the header
// X-Tribolog-Signature: sha256=<hex HMAC-SHA-256 of the body under the secret>, so the receiver can tell the
// alert came from this folder. A 2xx answer is a delivery; anything else is tried again after 1, 2, 4 ... seconds,
// a few times, and then left to the next pass.

#include <string>

#include "base/result.h"

namespace tribolog {

inline constexpr const char* kSignatureHeader = "X-Tribolog-Signature";

// "sha256=" and the lower-case hex HMAC-SHA-256 of `body` under `secret`; empty when libcrypto is missing.
std::string WebhookSignature(const std::string& secret, const std::string& body);

struct WebhookRetry {
    int attempts = 4;
    int firstDelayMs = 1000;  // doubled after each failure
};

// Posts `body` to `url` (http or https; https verifies the server's certificate).
Result<void> PostWebhook(const std::string& url, const std::string& secret, const std::string& body,
                         const WebhookRetry& retry = {});

}  // namespace tribolog

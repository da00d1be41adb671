/*
 * Signs an alert's body and posts it over libcurl, trying again with growing waits until the
 * server gives a 2xx answer or the attempts run out. PostWebhook computes the signature once, so
 * every attempt sends the same header and bytes. Each attempt gets its own curl handle in
 * PostOnce, and no state is kept between attempts. Refused connections and unwelcome statuses both
 * come back as a Failure, and the caller gets the last one.
 */
#include "alerts/webhook.h"

#include <curl/curl.h>

#include <memory>

#include "base/file_util.h"
#include "station/crypto_library.h"

namespace tribolog {

namespace {

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// The whole size must be returned: libcurl takes any smaller count as a write error and ends the
// transfer.
size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

Result<void> PostOnce(const std::string& url, const std::string& signature, const std::string& body) {
    std::unique_ptr<CURL, CurlDeleter> c(curl_easy_init());
    if (!c) return Failure{"cannot start the HTTP client"};
    std::unique_ptr<curl_slist, ListDeleter> headers;
    for (const std::string& h :
         {std::string("Content-Type: application/json"), std::string(kSignatureHeader) + ": " + signature}) {
        // Appending to a non-empty list returns the same head, so the pointer is released first;
        // reset() would otherwise free the list it is being given.
        headers.reset(curl_slist_append(headers.release(), h.c_str()));
    }
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c.get(), CURLOPT_POSTFIELDS, body.data());
    // libcurl neither copies the body nor looks for its end here, so `body` must live until the
    // transfer is over and may hold zero bytes.
    curl_easy_setopt(c.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(c.get(), CURLOPT_TIMEOUT, 30L);
    // Without this, libcurl may use signals for its timeouts, which does not go with several
    // threads.
    curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(c.get(), CURLOPT_ERRORBUFFER, error);
    const CURLcode rc = curl_easy_perform(c.get());
    if (rc != CURLE_OK)
        return Failure{std::string("the webhook cannot be reached: ") + (error[0] ? error : curl_easy_strerror(rc))};
    long status = 0;
    curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &status);
    // Redirects are not followed, so a 301 or 302 is a failure too.
    if (status < 200 || status > 299) return Failure{"the webhook answered HTTP " + std::to_string(status)};
    return {};
}

}  // namespace

std::string WebhookSignature(const std::string& secret, const std::string& body) {
    const crypto::Functions* f = crypto::Library();
    if (!f) return {};
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!f->hmac(f->sha256(), secret.data(), static_cast<int>(secret.size()),
                 reinterpret_cast<const unsigned char*>(body.data()), body.size(), mac, &length)) {
        return {};
    }
    static const char* const kHex = "0123456789abcdef";
    std::string out = "sha256=";
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[mac[i] >> 4];
        out += kHex[mac[i] & 15];
    }
    return out;
}

Result<void> PostWebhook(const std::string& url, const std::string& secret, const std::string& body,
                         const WebhookRetry& retry) {
    const std::string signature = WebhookSignature(secret, body);
    if (signature.empty()) return Failure{"the webhook cannot be signed: libcrypto is missing"};
    int delay = retry.firstDelayMs;
    Result<void> posted = Failure{"the webhook was not tried"};
    // The default retry makes four attempts with waits of 1000, 2000 and 4000 ms between them, and
    // none after the last.
    for (int attempt = 0; attempt < retry.attempts; ++attempt) {
        if (attempt > 0) {
            SleepMilliseconds(delay);
            delay *= 2;
        }
        posted = PostOnce(url, signature, body);
        if (posted) break;
    }
    return posted;
}

}  // namespace tribolog

/*
 * Hands one mail message at a time to an SMTP server through libcurl. Send first refuses what
 * cannot work, then fills a fresh curl handle in three steps (connection, envelope with headers,
 * body), runs the transfer in the calling thread and turns a curl error into a sentence for the
 * supervisor. Curl keeps pointers to the recipient list, the header list and the body tree, so
 * Send owns them until the transfer has ended.
 */
#include "scheduler/smtp_transport.h"

#include <curl/curl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>

#include "base/file_util.h"

namespace tribolog {

namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// The function-local static does the set-up once per process, even with several threads calling.
// Send needs it done ahead of curl_easy_init.
void EnsureCurlGlobal() {
    static CurlGlobal global;
}

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Adds a line to a curl list; false when curl could not allocate it.
bool Append(std::unique_ptr<curl_slist, ListDeleter>& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) return false;
    // For a list that already has entries `grown` is the very pointer held; reset without release
    // would free the list it is to keep. When curl returns null the old list is untouched and
    // still owned.
    list.release();
    list.reset(grown);
    return true;
}

// "Mon, 14 Mar 2005 07:30:00 +0000", independent of the process locale.
std::string RfcDate() {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// The counter tells apart two messages of the same clock tick, the process number two programs
// sending at once. The domain is what follows the last @ of the sender, with a fixed name when
// there is no @.
std::string MessageId(const std::string& from) {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    const size_t at = from.rfind('@');
    const std::string domain = at == std::string::npos ? "tribolog.localdomain" : from.substr(at + 1);
    return "<" + std::to_string(ticks) + "." + std::to_string(::getpid()) + "." + std::to_string(++counter) +
           ".tribolog@" + domain + ">";
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The extension is looked for in the bare name, so a dot in a directory does not count:
// out.d/REPORT has none and goes as application/octet-stream.
const char* ContentTypeFor(const std::string& path) {
    const std::string name = BaseName(path);
    const size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (ext == "CSV") return "text/csv; charset=windows-1252";
    if (ext == "TXT") return "text/plain; charset=windows-1252";
    return "application/octet-stream";
}

}  // namespace

// Text wholly within 0x20 to 0x7E is returned unchanged, an empty one too. A CR or LF fails that
// test and is encoded, so it cannot begin a header line of its own.
std::string EncodeHeaderText(const std::string& cp1252) {
    bool plain = true;
    for (unsigned char c : cp1252) {
        if (c < 0x20 || c > 0x7E) plain = false;
    }
    if (plain) return cp1252;
    // Q encoding, in words short enough for a folded header line.
    static const char kHex[] = "0123456789ABCDEF";
    // `open` has 17 characters and `close` 2, which leaves 56 for the content of a word within RFC
    // 2047's limit of 75.
    const std::string open = "=?windows-1252?Q?", close = "?=";
    std::string out, word;
    auto flush = [&] {
        if (word.empty()) return;
        // A reader drops the white space between two encoded words, so this fold adds no blank to
        // the text; the text's own blanks travel as underscores.
        if (!out.empty()) out += "\r\n ";
        out += open + word + close;
        word.clear();
    };
    for (unsigned char c : cp1252) {
        std::string piece;
        if (c == ' ') {
            piece = "_";
        } else if (c >= 0x21 && c <= 0x7E && c != '=' && c != '?' && c != '_') {
            piece = static_cast<char>(c);
        } else {
            // 0xE4 becomes =E4. `c` has to be unsigned here, or the shift would give a negative
            // index.
            piece = {'=', kHex[c >> 4], kHex[c & 15]};
        }
        if (word.size() + piece.size() > 75 - open.size() - close.size()) flush();
        word += piece;
    }
    flush();
    return out;
}

// What went wrong, in the supervisor's words, followed by the mail library's own ("RCPT failed: 550").
std::string MailFailureReason(CURLcode result, const std::string& detail, const std::string& to) {
    std::string reason;
    switch (result) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
            reason = "No connection to the mail server";
            break;
        case CURLE_LOGIN_DENIED:
            reason = "The mail server refused the login";
            break;
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            reason = "The secure (TLS) connection to the mail server failed";
            break;
        default:
            // These refusals are told apart by the SMTP command named in the detail text, so the
            // match depends on curl's wording and on capitals.
            if (detail.find("RCPT") != std::string::npos) {
                reason = "The mail server refused the address " + to;
            } else if (detail.find("MAIL") != std::string::npos) {
                reason = "The mail server refused the sender address";
            } else {
                reason = "The mail server did not take the message";
            }
            break;
    }
    return reason + " (" + detail + ").";
}

// The address is set between angle brackets for the server and into the To line, where a blank,
// line end or bracket would cut it short. No @ is asked for: a local name such as root passes.
bool IsUsableAddress(const std::string& address) {
    if (address.empty()) return false;
    for (unsigned char c : address) {
        if (c <= 0x20 || c == 0x7F || c == '<' || c == '>') return false;
    }
    return true;
}

SmtpTransport::SmtpTransport(SmtpSettings settings) : settings_(std::move(settings)) {}

namespace {

using SmtpList = std::unique_ptr<curl_slist, ListDeleter>;

// What is refused before the server is asked.
Result<void> CheckBeforeSending(const SmtpSettings& settings, const MailMessage& message) {
    if (!settings.problem.empty()) {
        return Failure{settings.problem};
    }
    if (!IsUsableAddress(message.to)) {
        return Failure{"\"" + message.to + "\" is not an e-mail address"};
    }
    // SetBody does not look at curl's results, so a missing attachment has to be found here.
    for (const std::string& path : message.attachments) {
        if (!FileExists(ResolvePath(path))) {
            return Failure{"the attachment " + path + " cannot be read"};
        }
    }
    return {};
}

// The server, TLS, the login and the time limits.
void SetConnection(CURL* c, const SmtpSettings& settings) {
    curl_easy_setopt(c, CURLOPT_URL, settings.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // CURLUSESSL_TRY goes on unencrypted when the server offers no TLS, CURLUSESSL_ALL ends the
    // send. The cast matters: curl_easy_setopt is variadic and reads a long.
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     static_cast<long>(SmtpRequiresTls(settings) ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!settings.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, settings.caFile.c_str());
    if (!settings.user.empty()) curl_easy_setopt(c, CURLOPT_USERNAME, settings.user.c_str());
    if (!settings.password.empty()) curl_easy_setopt(c, CURLOPT_PASSWORD, settings.password.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // A stalled server ends the send rather than the scheduler.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Under 1 byte a second for 120 seconds gives CURLE_OPERATION_TIMEDOUT, which is reported as
    // no connection.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 120L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
}

// The envelope and the headers; false when out of memory. The lists must live until the send has ended.
bool SetEnvelope(CURL* c, const SmtpSettings& settings, const MailMessage& message, SmtpList& recipients,
                 SmtpList& headers) {
    const std::string mailFrom = "<" + settings.from + ">";  // copied by the library
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.c_str());
    bool listsMade = Append(recipients, "<" + message.to + ">");
    listsMade = listsMade && Append(headers, "Date: " + RfcDate());
    listsMade = listsMade && Append(headers, "From: " + settings.from);
    listsMade = listsMade && Append(headers, "To: " + message.to);
    listsMade = listsMade && Append(headers, "Subject: " + EncodeHeaderText(message.subject));
    listsMade = listsMade && Append(headers, "Message-ID: " + MessageId(settings.from));
    listsMade = listsMade && Append(headers, "X-Mailer: Tribolog");
    // A machine's mail (RFC 3834): vacation responders and ticket systems do not answer it.
    listsMade = listsMade && Append(headers, "Auto-Submitted: auto-generated");
    if (!listsMade) return false;
    // Curl stores these two pointers without copying the lists, so they are set once the lists are
    // complete.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    return true;
}

// The text and the attachments, as the upload of `c`; it must live until the send has ended.
std::unique_ptr<curl_mime, MimeDeleter> SetBody(CURL* c, const MailMessage& message) {
    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, message.text.data(), message.text.size());
    curl_mime_type(text, "text/plain; charset=windows-1252");
    curl_mime_encoder(text, "quoted-printable");
    for (const std::string& path : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        // The content is read during the transfer, so the file must stay in place until Send
        // returns.
        curl_mime_filedata(part, ResolvePath(path).c_str());
        // Follows curl_mime_filedata, which sets a file name of its own. The recipient sees the
        // name as the message gives it.
        curl_mime_filename(part, BaseName(path).c_str());
        curl_mime_type(part, ContentTypeFor(path));
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    return mime;
}

}  // namespace

Result<void> SmtpTransport::Send(const MailMessage& message) {
    if (Result<void> checked = CheckBeforeSending(settings_, message); !checked) return checked;
    EnsureCurlGlobal();
    // Declared first so that it is destroyed last, after the lists and the body that the handle
    // points to.
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        return Failure{"the mail library could not start"};
    }
    CURL* c = curl.get();
    char curlError[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, curlError);
    SetConnection(c, settings_);
    SmtpList recipients, headers;
    if (!SetEnvelope(c, settings_, message, recipients, headers)) {
        return Failure{"out of memory"};
    }
    // Not read again, but dropping the result would free the body before the transfer.
    const std::unique_ptr<curl_mime, MimeDeleter> mime = SetBody(c, message);

    const CURLcode result = curl_easy_perform(c);
    if (result != CURLE_OK) {
        return Failure{MailFailureReason(result, curlError[0] ? curlError : curl_easy_strerror(result), message.to)};
    }
    return {};
}

}  // namespace tribolog

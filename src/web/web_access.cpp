/*
 * Reads the web server's access settings from the [web] section and decides whether they permit a
 * start. ReadWebAccess fills in defaults and makes file names absolute without judging them;
 * MayStart then checks password, TLS and files, and returns the first obstacle as a message for
 * the operator. IsLoopbackHost is separate and serves requests, judging the host name a browser
 * sent.
 */
#include "web/web_access.h"

#include <sys/stat.h>
#include <unistd.h>

#include "base/file_util.h"
#include "base/text_util.h"
#include "station/passwords.h"
#include "station/site_settings.h"

namespace tribolog::web {

namespace {
// The name is appended directly, so `appDir` must end in a slash. An empty name stays empty;
// otherwise Tls() would take the folder for a configured file.
std::string InAppDir(const std::string& appDir, const std::string& name) {
    if (name.empty() || name.front() == '/') return name;
    return ResolvePath(appDir + name);
}

// A secret file must not be readable by group or others: mode 0640 is refused, 0600 passes.
Result<void> UsableFile(const std::string& what, const std::string& path, bool secret) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(path.c_str(), R_OK) != 0) {
        return Failure{"the " + what + " " + path + " cannot be read"};
    }
    if (secret && (info.st_mode & (S_IRGRP | S_IROTH))) {
        return Failure{"the " + what + " " + path + " may be read by other users (chmod 600 it)"};
    }
    return {};
}
}  // namespace

bool WebAccess::Loopback() const {
    return IsLoopbackAddress(address);
}

bool IsLoopbackHost(const std::string& host) {
    std::string name = Trim(host);
    if (StartsWith(name, "[")) {
        const size_t close = name.find(']');
        name = close == std::string::npos ? name : name.substr(1, close - 1);
    } else if (const size_t colon = name.rfind(':'); colon != std::string::npos) {
        name = name.substr(0, colon);
    }
    return IsLoopbackAddress(name);
}

WebAccess ReadWebAccess(const SiteSettings& site, const std::string& appDir) {
    WebAccess a;
    a.address = Trim(site.GetOr("web", "listen", kDefaultAddress));
    // A blank listen= also means the default, so it cannot open the server to the network by
    // accident.
    if (a.address.empty()) a.address = kDefaultAddress;
    if (auto port = site.Get("web", "port"); port && !Trim(*port).empty()) {
        long value = 0;
        if (ParseWholeNumber(Trim(*port), 0, 65535, value) && IsNumberText(*port)) {
            a.port = static_cast<int>(value);
        } else {
            // The port keeps its default here; the caller has to look at portProblem.
            a.portProblem = "[web] port=" + Trim(*port) + " in SITE.INI is not a port number";
        }
    }
    a.user = Trim(site.GetOr("web", "user", kDefaultUser));
    if (a.user.empty()) a.user = kDefaultUser;
    a.passwordHash = Trim(site.GetOr("web", "password", ""));
    a.certificate = InAppDir(appDir, Trim(site.GetOr("web", "certificate", "")));
    a.key = InAppDir(appDir, Trim(site.GetOr("web", "key", "")));
    return a;
}

Result<void> MayStart(const WebAccess& a) {
    // Checked on loopback too, so a password typed in plain text is reported whatever the address.
    if (!a.passwordHash.empty() && !IsHashedPassword(a.passwordHash)) {
        return Failure{
            "[web] password= in SITE.INI must be in the stored form (make it with tribolog-web --hash-password)"};
    }
    if (!a.Loopback() && a.passwordHash.empty()) {
        return Failure{
            "listening on " + a.address +
            " puts names and IDs on the network: set [web] password= in SITE.INI (tribolog-web --hash-password)"};
    }
    if (!a.Loopback() && !a.Tls()) {
        return Failure{"listening on " + a.address + " needs TLS: set [web] certificate= and key= in SITE.INI"};
    }
    if (a.Tls()) {
        // Tls() is true as soon as one of the two is named, so half a pair is refused here and
        // does not fall back to plain HTTP.
        if (a.certificate.empty() || a.key.empty())
            return Failure{"TLS needs both [web] certificate= and key= in SITE.INI"};
        if (auto usable = UsableFile("certificate", a.certificate, false); !usable) return usable;
        if (auto usable = UsableFile("private key", a.key, true); !usable) return usable;
    }
    return {};
}

}  // namespace tribolog::web

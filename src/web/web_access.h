#pragma once
// Who may reach the web server and how. By default it listens on 127.0.0.1:8080 for the computer it runs on. Any
// other address puts names and IDs on the plant network, so it needs the password of SITE.INI [web] (in the stored
// password form) and TLS with the certificate and key named there; the server refuses to start otherwise.

#include <optional>
#include <string>

#include "base/loopback_address.h"
#include "base/result.h"

namespace tribolog {
class SiteSettings;
}

namespace tribolog::web {

inline constexpr const char* kDefaultAddress = "127.0.0.1";
inline constexpr int kDefaultPort = 8080;
inline constexpr const char* kDefaultUser = "tribolog";

struct WebAccess {
    std::string address = kDefaultAddress;
    int port = kDefaultPort;  // 0: any free port
    std::string user = kDefaultUser;
    std::string passwordHash;  // stored password form; empty: none
    std::string portProblem;   // port= of SITE.INI is no port number (a --port given replaces it)
    std::string certificate;   // PEM files
    std::string key;

    bool Loopback() const;
    bool Tls() const { return !certificate.empty() || !key.empty(); }
    // Every request must then carry the user and password (HTTP Basic).
    bool PasswordRequired() const { return !passwordHash.empty() || !Loopback(); }
};

// [web] listen=, port=, user=, password=, certificate=, key= of SITE.INI; relative file names are in `appDir`.
// What cannot be used (a port that is no number) is said in portProblem.
WebAccess ReadWebAccess(const SiteSettings& site, const std::string& appDir);
// Whether the server may start with these settings, and why not.
Result<void> MayStart(const WebAccess& access);
using tribolog::IsLoopbackAddress;
// A Host header that names this computer's loopback ("127.0.0.1:8080", "localhost", "[::1]:8080"). A page of
// another site that a browser was tricked into sending here (DNS rebinding) carries that site's name instead.
bool IsLoopbackHost(const std::string& host);

}  // namespace tribolog::web

/*
 * Reads the [mqtt] section of SITE.INI into one MqttSettings. The address is taken apart step by
 * step (scheme, path, port, brackets), then the credentials and the topic are added. The first
 * check that fails writes its reason to problem and returns, with later fields still at their
 * defaults, so a caller must look at configured and problem before it uses the rest.
 */
#include "mqtt/mqtt_settings.h"

#include <charconv>

#include "base/text_codec.h"
#include "base/text_util.h"
#include "station/employee_change_log.h"

namespace tribolog {

namespace {

// Compares the text as written, without resolving a name; the IPv6 form matches only once its
// brackets are gone.
bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// Topic levels may not hold the wildcards or the separator of their own.
std::string TopicLevel(const std::string& text) {
    // Converted first; the replaced characters are ASCII and cannot occur inside a multi-byte
    // UTF-8 character. "Hall 1/A" becomes "Hall 1_A".
    std::string level = Cp1252ToUtf8(text);
    for (char& c : level) {
        if (c == '/' || c == '+' || c == '#') c = '_';
    }
    return level.empty() ? "_" : level;
}

}  // namespace

MqttSettings LoadMqttSettings(const SiteSettings& site, const std::string& appDir) {
    MqttSettings s;
    s.configured = site.HasSection("mqtt");
    if (!s.configured) return s;
    s.plant = Trim(site.GetOr("mqtt", "plant", site.GetOr("database", "plant", "")));
    s.station = DatabaseStationName(site);
    const std::string url = Trim(site.GetOr("mqtt", "url", ""));
    std::string rest;
    if (url.rfind("mqtt://", 0) == 0) {
        rest = url.substr(7);
    } else if (url.rfind("mqtts://", 0) == 0) {
        rest = url.substr(8);
        s.tls = true;
        // Set before the port is parsed, so that a port given in the address still replaces it.
        s.port = 8883;
    } else {
        s.problem = "[mqtt] url= in SITE.INI must be mqtt://HOST:PORT or mqtts://HOST:PORT";
        return s;
    }
    rest = rest.substr(0, rest.find('/'));
    if (rest.find('@') != std::string::npos) {
        s.problem =
            "the broker address ([mqtt] url= in SITE.INI) must not hold a user name or password; give them "
            "as user= and password_file=";
        return s;
    }
    // The last colon, since an IPv6 address holds colons of its own. In "[::1]:1884" it follows
    // the bracket and starts a port; in "[::1]" it lies inside, and the default port stays.
    const size_t colon = rest.rfind(':');
    const bool bracketed = !rest.empty() && rest.front() == '[';
    if (colon != std::string::npos && (!bracketed || rest.find(']') < colon)) {
        const std::string port = rest.substr(colon + 1);
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), s.port);
        // from_chars stops at the first character that is no digit, so the end is compared too:
        // "1883x" is refused, as is an empty port.
        if (ec != std::errc() || end != port.data() + port.size() || s.port <= 0 || s.port > 65535) {
            s.problem = "[mqtt] url= in SITE.INI has no valid port";
            return s;
        }
        rest.erase(colon);
    }
    if (bracketed) rest = rest.substr(1, rest.find(']') - 1);
    s.host = rest;
    if (s.host.empty()) {
        s.problem = "[mqtt] url= in SITE.INI names no broker";
        return s;
    }
    if (!s.tls && !IsLoopback(s.host)) {
        s.problem = "a broker that is not on this computer is used only over TLS: write [mqtt] url=mqtts://" + s.host;
        return s;
    }
    s.user = Trim(site.GetOr("mqtt", "user", ""));
    if (auto file = site.Get("mqtt", "password_file"); file && !Trim(*file).empty()) {
        std::string path = Trim(*file);
        if (path.front() != '/') path = appDir + path;
        auto password = ReadPasswordFile(path, "the MQTT password file");
        if (!password) {
            s.problem = password.Message();
            return s;
        }
        s.password = password.Value();
    }
    if (auto ca = site.Get("mqtt", "ca_file"); ca && !Trim(*ca).empty()) {
        s.caFile = Trim(*ca);
        if (s.caFile.front() != '/') s.caFile = appDir + s.caFile;
    }
    s.topic = Trim(site.GetOr("mqtt", "topic", ""));
    if (s.topic.empty()) {
        // Plant "North" and station "LINE-1" give "tribolog/North/LINE-1".
        s.topic = "tribolog/" + TopicLevel(s.plant.empty() ? "plant" : s.plant) + "/" + TopicLevel(s.station);
    } else {
        // A configured topic keeps its slashes as level separators. Only those at the end go, so
        // that appending "/tests" makes no empty level; a topic of slashes alone ends up empty and
        // is refused below.
        s.topic = Cp1252ToUtf8(s.topic);
        while (!s.topic.empty() && s.topic.back() == '/') s.topic.pop_back();
        if (s.topic.find_first_of("+#") != std::string::npos || s.topic.empty()) {
            s.problem = "[mqtt] topic= in SITE.INI may not hold + or #";
        }
    }
    return s;
}

}  // namespace tribolog

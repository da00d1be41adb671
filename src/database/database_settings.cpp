/*
 * Builds the database settings from SITE.INI and decides whether they may be used.
 * LoadDatabaseSettings reads the plain values, has UrlProblem parse the address with libpq itself,
 * and reads the password file last. Nothing is thrown or returned as an error here: the first
 * obstacle found is put into `problem` as text, and the later checks are then skipped. No
 * connection is opened.
 */
#include "database/database_settings.h"

#include <memory>

#include "base/loopback_address.h"
#include "base/text_util.h"
#include "database/libpq_library.h"
#include "station/employee_change_log.h"
#include "station/station_config.h"
#include "testing/tester_register.h"

namespace tribolog {

namespace {

// The deleter carries the function table because libpq is reached through pq::Library(), and
// libpq's own allocation must be released by libpq.
struct ConninfoFree {
    const pq::Functions* pq;
    void operator()(PQconninfoOption* options) const { pq->conninfoFree(options); }
};

// Every host of a host list ("a,b") is this machine: a socket folder, localhost or a loopback address.
bool OnlyLoopback(const std::string& hosts) {
    if (hosts.empty()) return true;  // libpq's default is the local socket
    size_t start = 0;
    // `<=` lets an empty entry after a final comma be looked at too. For "a,b" (size 3) start goes
    // 0, 2, 4 and the loop ends; for "a," it goes 0, 2, 3, and the entry at 2 is empty, which
    // counts as local.
    while (start <= hosts.size()) {
        size_t end = hosts.find(',', start);
        if (end == std::string::npos) end = hosts.size();
        const std::string host = Trim(hosts.substr(start, end - start));
        const bool loopback = host.empty() || host[0] == '/' || host[0] == '@' || IsLoopbackAddress(host);
        if (!loopback) return false;
        start = end + 1;
    }
    return true;
}

// Checks the URL for a password and for TLS; empty when it may be used.
std::string UrlProblem(const std::string& url) {
    const Result<const pq::Functions*> library = pq::Library();
    if (!library) return library.Message();
    const pq::Functions* pq = library.Value();
    char* error = nullptr;
    std::unique_ptr<PQconninfoOption, ConninfoFree> options(pq->conninfoParse(url.c_str(), &error), ConninfoFree{pq});
    if (!options) {
        // The text is copied before freemem releases libpq's buffer; error can still be null when
        // libpq ran out of memory.
        std::string reason = error ? Trim(error) : "it cannot be read";
        pq->freemem(error);
        return "the database address ([database] url= in SITE.INI) is not valid: " + reason;
    }
    std::string host, hostaddr, sslmode;
    // The array ends at an entry with a null keyword; an option the address leaves out has a null
    // val.
    for (PQconninfoOption* o = options.get(); o->keyword; ++o) {
        const std::string keyword = o->keyword;
        const std::string value = o->val ? o->val : "";
        if (keyword == "password" && !value.empty()) {
            return "the database address ([database] url= in SITE.INI) must not hold a password; give it in the "
                   "file named by password_file=";
        }
        if (keyword == "host") host = value;
        if (keyword == "hostaddr") hostaddr = value;
        if (keyword == "sslmode") sslmode = value;
    }
    // Both must be local, since libpq connects to hostaddr when it is given and host then only
    // names the server.
    if (OnlyLoopback(host) && OnlyLoopback(hostaddr)) return {};
    // sslmode=require is refused as well: it encrypts but does not insist on a certificate check.
    if (sslmode == "verify-full" || sslmode == "verify-ca") return {};
    return "the database server " + (host.empty() ? hostaddr : host) +
           " is not on this computer, so its address ([database] url= in SITE.INI) must ask for "
           "sslmode=verify-full (or verify-ca); it asks for " +
           (sslmode.empty() ? std::string("no certificate check") : "sslmode=" + sslmode);
}

}  // namespace

DatabaseSettings LoadDatabaseSettings(const SiteSettings& site, const std::string& appDir) {
    DatabaseSettings settings;
    settings.configured = site.HasSection("database");
    if (!settings.configured) {
        settings.problem = kNoDatabaseSectionText;
        return settings;
    }
    settings.url = Trim(site.GetOr("database", "url", ""));
    settings.plant = Trim(site.GetOr("database", "plant", ""));
    settings.station = DatabaseStationName(site);
    if (auto tester = ReadTesterSettings(site, StationConfig{})) {
        settings.testerId = tester->id;
        settings.testerVerifyEveryDays = tester->verifyEveryDays;
    } else {
        // Without usable tester settings the ID is still kept, and testerVerifyEveryDays stays at
        // its default.
        settings.testerId = Trim(site.GetOr("tester", "id", ""));
    }
    if (settings.url.empty()) {
        settings.problem = "[database] in SITE.INI has no url=";
    } else if (settings.plant.empty()) {
        settings.problem = "[database] in SITE.INI has no plant=";
    } else {
        settings.problem = UrlProblem(settings.url);
    }
    if (auto file = site.Get("database", "password_file"); settings.problem.empty() && file && !Trim(*file).empty()) {
        std::string path = Trim(*file);
        // A relative path is appended to appDir as it stands, so appDir must end with a slash.
        if (path.front() != '/') path = appDir + path;
        auto password = ReadPasswordFile(path, "the database password file");
        if (password)
            settings.password = password.Value();
        else
            settings.problem = password.Message();
    }
    return settings;
}

}  // namespace tribolog

#include "scheduler/smtp_settings.h"

#include <cstdlib>

#include "base/file_util.h"
#include "base/text_util.h"
#include "station/site_settings.h"

namespace tribolog {

namespace {

// "smtp://user@host:587/path" -> "host"; brackets of an IPv6 address removed.
std::string UrlHost(const std::string& url) {
    size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    size_t end = url.find('/', start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        return authority.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

// "smtp://user:secret@host" has a user part before the host.
bool UrlHasUserInfo(const std::string& url) {
    size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    const size_t end = url.find_first_of("/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start).find('@') != std::string::npos;
}

}  // namespace

SmtpSettings LoadSmtpSettings(const SiteSettings& site, const std::string& appDir) {
    SmtpSettings settings;
    if (auto url = site.Get("mail", "url"); url && !Trim(*url).empty()) settings.url = Trim(*url);
    // A user or password written into the address would bypass the rule that a password never travels in the
    // clear, and would stand in a file meant for devices and folders.
    if (UrlHasUserInfo(settings.url)) {
        settings.problem =
            "the mail server address ([mail] url= in SITE.INI) must not hold a user name or password; give them as "
            "user= and password_file= (or the environment variable " +
            std::string(kSmtpPasswordVariable) + ")";
    }
    settings.user = Trim(site.GetOr("mail", "user", ""));
    settings.from = Trim(site.GetOr("mail", "from", ""));
    if (settings.from.empty()) {
        settings.from = settings.user.find('@') != std::string::npos ? settings.user : "tribolog@" + HostName();
    }
    if (auto caFile = site.Get("mail", "ca_file"); caFile && !Trim(*caFile).empty()) {
        settings.caFile = Trim(*caFile);
        if (settings.caFile.front() != '/') settings.caFile = appDir + settings.caFile;
        // Without the file curl would fall back to nothing and every send would fail for a reason hard to see.
        if (!FileExists(settings.caFile) && settings.problem.empty())
            settings.problem =
                "the certificate authority file " + settings.caFile + " ([mail] ca_file= in SITE.INI) cannot be read";
    }
    if (const char* env = std::getenv(kSmtpPasswordVariable); env && *env) {
        settings.password = env;
    } else if (auto file = site.Get("mail", "password_file"); file && !Trim(*file).empty()) {
        std::string path = Trim(*file);
        if (path.front() != '/') path = appDir + path;
        auto password = ReadPasswordFile(path, "the mail password file");
        if (password)
            settings.password = password.Value();
        else
            settings.problem = password.Message();
    }
    return settings;
}

bool SmtpRequiresTls(const SmtpSettings& settings) {
    if (settings.user.empty() && settings.password.empty()) return false;
    const std::string host = ToUpper(UrlHost(settings.url));
    return !(host == "LOCALHOST" || host == "::1" || StartsWith(host, "127."));
}

}  // namespace tribolog

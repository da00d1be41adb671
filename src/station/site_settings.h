#pragma once
// SITE.INI: what a Linux site sets that TRIBOLOG.INI has no room for (serial devices, PDF printing, mail server,
// clock command, help addresses). INI sections with key=value lines; everything optional.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/result.h"

namespace tribolog {

// The environment variable that may hold the mail password ([mail] in SITE.INI). No program the station starts
// inherits it.
inline constexpr const char* kSmtpPasswordVariable = "TRIBOLOG_SMTP_PASSWORD";

class SiteSettings {
public:
    // Reads AppDir + "SITE.INI" (any letter case); a missing file gives an empty set.
    static SiteSettings Load(const std::string& appDir);
    static SiteSettings FromText(const std::string& text);
    // The value of key in section (both matched without regard to case); nullopt when absent.
    std::optional<std::string> Get(const std::string& section, const std::string& key) const;
    std::string GetOr(const std::string& section, const std::string& key, const std::string& fallback) const;
    // Device of serial port `number`: [serial] com<n>=..., else /dev/ttyS<n-1>.
    std::string SerialDevice(int number) const;
    // Whether the file sets anything in `section`.
    bool HasSection(const std::string& section) const;
    // The keys set in `section`, upper-cased, in order; and every section named, upper-cased.
    std::vector<std::string> KeysOf(const std::string& section) const;
    std::vector<std::string> Sections() const { return {sections_.begin(), sections_.end()}; }

private:
    std::map<std::string, std::string> values_;          // "section.key" upper-cased -> value
    std::set<std::string> sections_;                     // upper-cased
    std::map<std::string, std::set<std::string>> keys_;  // upper-cased section -> its upper-cased keys
};

// This computer's host name ("localhost" when it has none).
std::string HostName();

// The first line of the password file at `path`, refused (a failure that says why) when other users may read it
// or it cannot be read. `what` names the file in the reason ("the mail password file").
Result<std::string> ReadPasswordFile(const std::string& path, const std::string& what);

}  // namespace tribolog

#pragma once
// Where the plant's tests go besides the log: SITE.INI [database] url= (a PostgreSQL URL or connection string
// without a password), password_file= (refused while other users may read it), plant= and station= (default: the
// host name). A server that is not on this machine is used only over TLS that checks its certificate
// (sslmode=verify-full or verify-ca), so neither the password nor the records cross the network readable.

#include <string>

#include "station/site_settings.h"

namespace tribolog {

inline constexpr const char* kNoDatabaseSectionText = "No [database] section in SITE.INI";

struct DatabaseSettings {
    bool configured = false;  // SITE.INI has a [database] section
    std::string url;
    std::string password;
    std::string plant;               // Windows-1252, as written in SITE.INI
    std::string station;             // Windows-1252
    std::string testerId;            // [tester] id= of SITE.INI: the tester each test sent from here was measured by
    int testerVerifyEveryDays = 30;  // [tester] verify_every_days=: the company view's due dates
    // TesterLog.txt of the station folder, whose verifications are sent beside the tests; empty: none are sent.
    // The program sets it (the log folder is a setting of TRIBOLOG.INI).
    std::string testerLogPath;
    std::string problem;  // why the database cannot be used with these settings; empty when usable
};

// `appDir` ends with "/"; a relative password_file= is taken from there.
DatabaseSettings LoadDatabaseSettings(const SiteSettings& site, const std::string& appDir);

}  // namespace tribolog

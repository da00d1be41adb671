#pragma once
// Where the scheduler's mail goes: SITE.INI [mail] url= (default smtp://localhost, the computer's own mail
// system), from=, user=, the password from the environment variable TRIBOLOG_SMTP_PASSWORD or from the file
// named by password_file=, which is refused while other users may read it, and ca_file=, the certificate
// authority a plant signs its own mail server's certificate with (without it the system's store is used).

#include <string>

#include "station/site_settings.h"

namespace tribolog {

struct SmtpSettings {
    std::string url = "smtp://localhost";
    std::string from;
    std::string user;
    std::string password;
    std::string caFile;  // PEM file of the authorities the server's certificate is checked against; empty: the system's
    std::string problem;  // why mail cannot be sent with these settings; empty when they are usable
};

// `appDir` ends with "/"; a relative password_file= is taken from there.
SmtpSettings LoadSmtpSettings(const SiteSettings& site, const std::string& appDir);

// Whether the connection must be encrypted: a password is never sent in the clear to another computer, so
// STARTTLS is required when signing on anywhere but the local machine; otherwise it is used when offered.
bool SmtpRequiresTls(const SmtpSettings& settings);

}  // namespace tribolog

#pragma once
// Where every logged test is published: SITE.INI [mqtt] url=mqtt://host:1883 or mqtts://host:8883, user=,
// password_file= (refused while other users may read it), topic= (default tribolog/PLANT/STATION, the plant of
// plant= or of [database], the station of [database] station= or the host name), ca_file= (the certificate
// authority of an mqtts broker; default: the system's). As for the database, a broker that is not on this computer
// is used only over TLS that checks its certificate and name, so neither the password nor the tests cross the
// network readable.

#include <string>

#include "station/site_settings.h"

namespace tribolog {

struct MqttSettings {
    bool configured = false;  // SITE.INI has an [mqtt] section
    std::string host;
    int port = 1883;
    bool tls = false;
    std::string caFile;
    std::string user;
    std::string password;
    std::string topic;    // the base: TOPIC/tests and TOPIC/status
    std::string plant;    // Windows-1252, as written in SITE.INI
    std::string station;  // Windows-1252
    std::string problem;  // why no broker can be used with these settings; empty when usable
};

// `appDir` ends with "/"; relative file names are taken from there.
MqttSettings LoadMqttSettings(const SiteSettings& site, const std::string& appDir);

}  // namespace tribolog

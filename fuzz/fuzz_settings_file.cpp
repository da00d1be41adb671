// TRIBOLOG.INI as any station may find it: read, and formatted as it would be written back.
#include "fuzz_support.h"
#include "station/passwords.h"
#include "station/settings_file.h"
#include "station/station_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tribolog;
    fuzz::AsFile("TRIBOLOG.INI", data, size);
    StationConfig config;
    ReadSettings(config, fuzz::Folder().substr(0, fuzz::Folder().size() - 1), fuzz::QuietUi());
    // A clear-text password is hashed on its way out, and the key derivation, slow on purpose, would take nearly
    // all of every run: such a value is written back as a stored hash instead (a hash passes through unchanged).
    static const std::string kStored = "$pbkdf2-sha256$1$00$" + std::string(64, '0');
    for (std::string* password : {&config.AdminPassword, &config.CertExpiredPassword, &config.VacationPassword}) {
        if (!password->empty() && !IsHashedPassword(*password)) *password = kStored;
    }
    FormatSettingsLines(config);
    return 0;
}

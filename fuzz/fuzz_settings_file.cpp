// TRIBOLOG.INI as any station may find it: read, and formatted as it would be written back.
#include "fuzz_support.h"
#include "station/settings_file.h"
#include "station/station_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tribolog;
    fuzz::AsFile("TRIBOLOG.INI", data, size);
    StationConfig config;
    ReadSettings(config, fuzz::Folder().substr(0, fuzz::Folder().size() - 1), fuzz::QuietUi());
    FormatSettingsLines(config);
    return 0;
}

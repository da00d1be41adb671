// Bytes from a serial badge reader of each kind, with the bit-field settings taken from the input.
#include "fuzz_support.h"
#include "identification/badge_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tribolog;
    if (size < 2) return 0;
    const int skip = data[0] % 64 - 8;
    const int use = data[1] % 40 - 4;
    const std::string_view bytes = fuzz::AsText(data + 2, size - 2);
    for (ReaderKind kind : {ReaderKind::HidProx, ReaderKind::CasiRusco, ReaderKind::HidRw400})
        DecodeBadgeReading(kind, bytes, skip, use);
    ExtractBadgeNumber(bytes, skip, use);
    return 0;
}

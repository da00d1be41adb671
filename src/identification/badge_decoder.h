#pragma once
// Turning the bytes a serial badge reader sent into a badge number, without any port: reader kinds 2 (HID
// proximity, a line of hexadecimal digits), 3 (Casi-Rusco or Wiegand, one byte per bit) and 5 (HID RW-400, the
// number in the byte values). The bytes are those the station keeps: kinds 2 and 3 arrive with null bytes
// already discarded by the port, kind 5 with them.

#include <cstdint>
#include <string>
#include <string_view>

#include "station/reader_kind.h"

namespace tribolog {

enum class BadgeDecodeStatus {
    NeedMore,  // not a reading yet: keep the bytes and wait for more
    Dropped,   // a kind-5 "????" burst: discarded without a message
    Valid,     // `hex` and `badge` hold the reading; the bytes are used up
};

struct BadgeDecodeResult {
    BadgeDecodeStatus status = BadgeDecodeStatus::NeedMore;
    std::string hex;          // the hexadecimal text H (upper case for kinds 3 and 5, as read for kind 2)
    std::uint64_t badge = 0;  // B, the `useBits` bits after the first `skipBits` bits of H
    std::string display;      // kind 2 while incomplete: the bytes so far, which the entry box shows
};

// Decodes `buffer` (ReaderBuffer) for a reader kind whose decoder ends in a bit field (kinds 2, 3 and 5) with
// SkipProxBits and UseProxMiddleBits; any other kind never completes a reading.
BadgeDecodeResult DecodeBadgeReading(ReaderKind kind, std::string_view buffer, int skipBits, int useBits);

// B of a hexadecimal text: `useBits` bits starting after the first `skipBits`, most significant bit first.
std::uint64_t ExtractBadgeNumber(std::string_view hex, int skipBits, int useBits);

}  // namespace tribolog

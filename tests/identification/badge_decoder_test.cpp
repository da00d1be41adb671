// Badge reader bytes to badge numbers, for reader kinds 2, 3 and 5.
#include "identification/badge_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace tribolog {
namespace {

// A kind-3 burst: one byte per bit, 0xFF for 1 and 0x80 for 0 (the port has dropped any null bytes).
std::string BitBytes(const std::string& bits) {
    std::string bytes;
    for (char b : bits) bytes += b == '1' ? '\xFF' : '\x80';
    return bytes;
}

TEST(BadgeDecoder, Readings) {
    // 26-bit Wiegand frame: parity, the 24 bits of 0xA5C3F1, parity.
    const std::string frame =
        "1"
        "101001011100001111110001"
        "0";
    struct Case {
        int kind;
        std::string bytes;
        int skip, use;
        BadgeDecodeStatus status;
        const char* hex;
        std::uint64_t badge;
    } cases[] = {
        {3, BitBytes(frame), 1, 24, BadgeDecodeStatus::Valid, "D2E1F88", 0xA5C3F1},
        {3, BitBytes("1011"), 0, 4, BadgeDecodeStatus::Valid, "B", 11},
        {3, BitBytes("101"), 0, 4, BadgeDecodeStatus::NeedMore, "", 0},
        {5, "\x02\x12\x34\x56", 0, 24, BadgeDecodeStatus::Valid, "123456", 1193046},
        {5, "\x85\x12\x34\x56", 0, 24, BadgeDecodeStatus::Valid, "51234", 0x51234},
        {5, std::string("\0\0\x12\x34\x56", 5), 0, 24, BadgeDecodeStatus::Valid, "23456", 0x23456},
        {5, std::string(3, '\0'), 0, 24, BadgeDecodeStatus::Valid, "0", 0},
        {5, "XY" + std::string("\x02\x12\x34\x56") + std::string(10, 'Z'), 0, 24, BadgeDecodeStatus::Valid, "123456",
         1193046},
        {5, "????", 0, 24, BadgeDecodeStatus::Dropped, "", 0},
        {5, "\x02\x12", 0, 24, BadgeDecodeStatus::NeedMore, "", 0},
        {2, "1A2B3C\r", 0, 24, BadgeDecodeStatus::Valid, "1A2B3C", 1715004},
        {2, "  1a2b3c\r\n", 0, 24, BadgeDecodeStatus::Valid, "1a2b3c", 1715004},
        {2, "1A2B3C", 0, 24, BadgeDecodeStatus::NeedMore, "", 0},
        {2, "1A\r", 0, 24, BadgeDecodeStatus::NeedMore, "", 0},
        {4, "1234\r", 0, 24, BadgeDecodeStatus::NeedMore, "", 0},
    };
    for (const auto& c : cases) {
        const BadgeDecodeResult r = DecodeBadgeReading(ReaderKindFromNumber(c.kind), c.bytes, c.skip, c.use);
        EXPECT_EQ(r.status, c.status) << c.kind << " " << c.hex;
        EXPECT_EQ(r.hex, c.hex) << c.kind << " " << c.hex;
        EXPECT_EQ(r.badge, c.badge) << c.kind << " " << c.hex;
    }
    // An incomplete kind-2 line is shown as it stands.
    EXPECT_EQ(DecodeBadgeReading(ReaderKind::HidProx, "1A2B", 0, 24).display, "1A2B");
}

// Bits are counted from the left of the hex text. In 1A2B3C, skipping 4 and using 8 passes over
// the digit 1 and gives 0xA2, while the first 6 bits are 000110, which is 6. A skip past the end
// gives 0, and a negative skip counts as none.
TEST(BadgeDecoder, BitFieldExtraction) {
    struct Case {
        const char* hex;
        int skip, use;
        std::uint64_t badge;
    } cases[] = {
        {"FFFF", 0, 0, 0},      {"1A2B3C", 0, 24, 0x1A2B3C},
        {"1A2B3C", 4, 8, 0xA2}, {"1A2B3C", 0, 6, 0x06},
        {"F8", 2, 3, 7},        {"F0", 1, 2, 7},
        {"ABC", 8, 4, 0xC},     {"ABC", 12, 4, 0},
        {"ab", 0, 8, 0xAB},     {"1A2B3C", -3, 8, 0x1A},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractBadgeNumber(c.hex, c.skip, c.use), c.badge) << c.hex << " " << c.skip << " " << c.use;
    }
}

}  // namespace
}  // namespace tribolog

// badge: one reader reading, given as the hexadecimal bytes that arrive at the reader port, decoded as the
// station decodes it for reader kinds 2, 3 and 5.
#include <string>

#include "cli_command.h"
#include "identification/badge_decoder.h"
#include "station/reader_kind.h"

namespace tribolog::cli {

namespace {

constexpr int kMaxBadgeBits = 28;  // the badge number must fit 31 bits, as the settings window allows

// Accepts decimal digits with an optional leading minus and nothing else: "+5", " 5", "5x" and a
// lone "-" give nullopt, as does a value outside min to max.
std::optional<int> SmallWholeNumber(const std::string& text, int min, int max) {
    // Six characters at most keep the value at or below 999999, so the multiplication below cannot
    // overflow an int.
    if (text.empty() || text.size() > 6) return std::nullopt;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    if (text[0] == '-') value = -value;
    if (value < min || value > max) return std::nullopt;
    return value;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hexadecimal byte pairs, blanks, colons and dashes between them allowed ("02 12 34 56", "02123456").
std::optional<std::string> ParseBytes(const std::vector<std::string>& words) {
    // Pairs are formed only after the words are joined, so a byte may be split between words: "1
    // 2" is the single byte 0x12, while "2 12" leaves three digits and is refused.
    std::string digits;
    for (const auto& w : words) {
        for (char c : w) {
            if (c == ' ' || c == ':' || c == '-') continue;
            if (HexValue(c) < 0) return std::nullopt;
            digits += c;
        }
    }
    if (digits.empty() || digits.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < digits.size(); i += 2) {
        // The first digit of a pair is the high half: "3F" gives 3 * 16 + 15 = 63.
        bytes += static_cast<char>(HexValue(digits[i]) * 16 + HexValue(digits[i + 1]));
    }
    return bytes;
}

int Badge(CliInvocation& inv) {
    const StationConfig& config = inv.station.config;
    auto kindText = inv.Option("kind");
    if (!kindText) return UsageError("badge needs --kind 2, 3 or 5");
    const auto number = SmallWholeNumber(*kindText, 2, 5);
    // A missing number becomes 0 here just so that the lookup can run; the test of `number` below
    // still refuses it. A 4 passes the range 2 to 5, so it is left to the row tests.
    const ReaderKind kind = ReaderKindFromNumber(number.value_or(0));
    const ReaderKindRow* row = FindReaderKind(kind);
    if (!number || !row || row->decoder == ReaderDecoder::TextLine)
        return UsageError("badge decodes reader kinds 2, 3 and 5, not \"" + *kindText + "\"");
    // The station's settings are the defaults, and --skip and --bits replace them for this run
    // only. The range checks below apply to the options, not to the values from the settings.
    int skip = config.SkipProxBits;
    int bits = config.UseProxMiddleBits;
    if (auto text = inv.Option("skip")) {
        auto value = SmallWholeNumber(*text, 0, 9999);
        if (!value) return UsageError("--skip needs a whole number of bits, not \"" + *text + "\"");
        skip = *value;
    }
    if (auto text = inv.Option("bits")) {
        auto value = SmallWholeNumber(*text, 0, kMaxBadgeBits);
        if (!value) return UsageError("--bits needs a whole number from 0 to 28, not \"" + *text + "\"");
        bits = *value;
    }
    // The three names must be listed here, or the 2 of "--kind 2" would be read as a digit of the
    // reading.
    auto bytes = ParseBytes(inv.Positionals({"kind", "skip", "bits"}));
    if (!bytes) return UsageError("badge needs the reading as hexadecimal byte pairs");
    // The port of kinds 2 and 3 discards null bytes before the station sees them.
    if (row->discardNulls) std::erase(*bytes, '\0');

    const BadgeDecodeResult result = DecodeBadgeReading(kind, *bytes, skip, bits);
    // An incomplete or dropped reading is an answer, not a failure: it too ends in kDone, so a
    // script has to read the printed line to tell the outcomes apart.
    switch (result.status) {
        case BadgeDecodeStatus::NeedMore:
            inv.PrintLine("incomplete");
            break;
        case BadgeDecodeStatus::Dropped:
            inv.PrintLine("dropped");
            break;
        case BadgeDecodeStatus::Valid:
            inv.PrintLine("H=" + result.hex);
            inv.PrintLine("B=" + std::to_string(result.badge));
            break;
    }
    return kDone;
}

}  // namespace

TRIBOLOG_CLI_COMMAND("badge", "badge --kind K [--skip S] [--bits U] HEXBYTES", Badge);

}  // namespace tribolog::cli

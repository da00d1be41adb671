#include "identification/badge_decoder.h"

namespace tribolog {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Kind 3: four bytes make one hexadecimal digit, a byte of 248 or more being a 1 bit; a short last group is
// filled with 0 bits.
std::string HexOfBitBytes(std::string_view buffer) {
    std::string hex;
    for (size_t i = 0; i < buffer.size(); i += 4) {
        int digit = 0;
        for (size_t j = 0; j < 4; ++j) {
            const bool one = i + j < buffer.size() && static_cast<unsigned char>(buffer[i + j]) >= 248;
            digit = digit * 2 + (one ? 1 : 0);
        }
        hex += kHexDigits[digit];
    }
    return hex;
}

// Kind 5: the byte values form the number (four bytes, or three when the first is 128 or more) whose top 1 bit
// is a start marker.
std::string HexOfByteValues(std::string_view buffer) {
    if (buffer.size() > 15) buffer.remove_prefix(2);
    while (!buffer.empty() && buffer.front() == '\0') buffer.remove_prefix(1);
    std::uint64_t value = 0;
    for (char c : buffer) {
        if (value > 0x7FFFFF) break;
        value = value * 256 + static_cast<unsigned char>(c);
    }
    for (int bit = 63; bit >= 0; --bit) {
        if (value & (std::uint64_t{1} << bit)) {
            value &= ~(std::uint64_t{1} << bit);
            break;
        }
    }
    std::string hex;
    do {
        hex.insert(hex.begin(), kHexDigits[value & 15]);
        value >>= 4;
    } while (value != 0);
    return hex;
}

// Kind 2 and the general reader: the line without surrounding blanks, then up to two trailing control
// characters (codes below 34) removed.
std::string LineText(std::string_view buffer) {
    const size_t first = buffer.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    std::string text(buffer.substr(first, buffer.find_last_not_of(' ') - first + 1));
    for (int i = 0; i < 2; ++i) {
        if (!text.empty() && static_cast<unsigned char>(text.back()) < 34) text.pop_back();
    }
    return text;
}

}  // namespace

std::uint64_t ExtractBadgeNumber(std::string_view hex, int skipBits, int useBits) {
    std::uint64_t badge = 0;
    int skip = skipBits;
    int use = useBits;
    for (char c : hex) {
        const int code = static_cast<unsigned char>(c);
        const int digit = (code >= 'A' ? code - 'A' + 10 : code - '0') & 15;
        if (skip >= 4) {
            skip -= 4;
        } else if (skip >= 1) {
            // The rest of a partly skipped digit is taken whole.
            badge = static_cast<std::uint64_t>(digit & ((1 << (4 - skip)) - 1));
            use -= 4 - skip;
            skip = 0;
        } else if (use >= 4) {
            badge = badge * 16 + static_cast<std::uint64_t>(digit);
            use -= 4;
        } else if (use >= 1) {
            badge = (badge << use) + static_cast<std::uint64_t>(digit >> (4 - use));
            use = 0;
        }
    }
    return badge;
}

BadgeDecodeResult DecodeBadgeReading(ReaderKind kind, std::string_view buffer, int skipBits, int useBits) {
    BadgeDecodeResult result;
    const ReaderKindRow* row = FindReaderKind(kind);
    const ReaderDecoder decoder = row ? row->decoder : ReaderDecoder::None;
    // Three byte values already make a number; the other decoders need four characters.
    const size_t minimum = decoder == ReaderDecoder::ByteValues ? 3 : 4;
    if (buffer.size() < minimum) return result;
    switch (decoder) {
        case ReaderDecoder::HexLine:
            if (!IsLineEnd(buffer.back())) {
                result.display = std::string(buffer);
                return result;
            }
            result.hex = LineText(buffer);
            break;
        case ReaderDecoder::BitPerByte:
            result.hex = HexOfBitBytes(buffer);
            break;
        case ReaderDecoder::ByteValues:
            if (buffer == "????") {
                result.status = BadgeDecodeStatus::Dropped;
                return result;
            }
            result.hex = HexOfByteValues(buffer);
            break;
        case ReaderDecoder::None:
        case ReaderDecoder::TextLine:
            return result;
    }
    result.status = BadgeDecodeStatus::Valid;
    result.badge = ExtractBadgeNumber(result.hex, skipBits, useBits);
    return result;
}

}  // namespace tribolog

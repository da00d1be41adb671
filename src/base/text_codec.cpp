/*
 * Converts text between Windows-1252 and UTF-8 one character at a time, with a code point as the
 * middle step. Both directions use the kHigh table for 0x80 to 0x9F, forwards by index and
 * backwards by search. The visible variants cut the text at control bytes or their pictures and
 * hand the stretches between to the plain converters. IsValidUtf8 refuses malformed input, whereas
 * Utf8ToCp1252 writes '?' and reports no failure, so TerminalTextToCp1252 checks with the first
 * before it calls the second.
 */
#include "base/text_codec.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace tribolog {

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes, which map to the C1 control of the same value.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The lead byte tells the length and each following byte carries six bits: U+20AC becomes E2 82
// AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char ToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        // The position in the table is the byte's offset from 0x80: U+20AC is at 0 and gives 0x80.
        // An unassigned slot matches its own C1 control, so U+0081 gives back 0x81.
        if (kHigh[i] == c || (kHigh[i] == 0 && c == char32_t(0x80 + i))) return static_cast<char>(0x80 + i);
    }
    if (c == 0x202F || c == 0x2007) return ' ';  // narrow and figure spaces some locales put in times
    return '?';
}
}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else if (b < 0xA0) {
            // 0x80 becomes U+20AC; 0x81 has a 0 in the table and stays U+0081.
            AppendUtf8(out, kHigh[b - 0x80] ? kHigh[b - 0x80] : char32_t(b));
        } else {
            AppendUtf8(out, b);
        }
    }
    return out;
}

std::string Cp1252ToVisibleUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t from = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x20 && b != 0x7F) continue;
        out += Cp1252ToUtf8(bytes.substr(from, i - from));
        // NUL becomes U+2400 and 0x1F becomes U+241F; DEL lies outside that row and needs its own
        // case.
        AppendUtf8(out, b == 0x7F ? char32_t(0x2421) : char32_t(0x2400 + b));
        from = i + 1;
    }
    return out + Cp1252ToUtf8(bytes.substr(from));
}

std::string VisibleUtf8ToCp1252(std::string_view utf8) {
    // U+2400 to U+243F are E2 90 80 to E2 90 BF in UTF-8.
    std::string out;
    size_t from = 0;
    for (size_t i = 0; i + 2 < utf8.size(); ++i) {
        if (utf8[i] != '\xE2' || utf8[i + 1] != '\x90') continue;
        const auto last = static_cast<unsigned char>(utf8[i + 2]);
        // Only 0x80 to 0x9F and 0xA1 end a picture that Cp1252ToVisibleUtf8 writes; U+2420 and
        // those after U+2421 stay in the stretch and are converted as ordinary characters.
        if (last < 0x80 || last > 0xA1 || last == 0xA0) continue;
        out += Utf8ToCp1252(utf8.substr(from, i - from));
        out += last == 0xA1 ? '\x7F' : static_cast<char>(last - 0x80);
        from = i + 3;
        i += 2;
    }
    return out + Utf8ToCp1252(utf8.substr(from));
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        unsigned char b = utf8[i];
        char32_t c;
        int len;
        if (b < 0x80) {
            c = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            len = 4;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text gives one '?' for all its bytes.
        if (i + len > utf8.size()) {
            out += '?';
            break;
        }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cb = utf8[i + k];
            if ((cb & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        out += ok ? ToCp1252(c) : '?';
        // After a bad sequence only the lead byte is skipped, so a good character right behind it
        // is not lost: C3 41 gives "?A".
        i += ok ? len : 1;
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char b = bytes[i];
        size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (len == 0 || i + len > bytes.size()) return false;
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (size_t k = 1; k < len; ++k) {
            const unsigned char cb = bytes[i + k];
            if ((cb & 0xC0) != 0x80) return false;
            c = (c << 6) | (cb & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // kSmallest is indexed by length: C0 80 decodes to 0, less than the 0x80 required of two
        // bytes, and is refused.
        if (c < kSmallest[len] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
        i += len;
    }
    return true;
}

std::string TerminalTextToCp1252(std::string_view bytes) {
    return IsValidUtf8(bytes) ? Utf8ToCp1252(bytes) : std::string(bytes);
}

bool LocaleUsesUtf8() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset; the first one with a value decides alone, so LC_ALL=C
        // gives false whatever LANG says.
        if (value == nullptr || *value == '\0') continue;
        std::string codeset = value;
        const size_t dot = codeset.find('.');
        if (dot == std::string::npos) return false;
        // Takes what stands between the dot and an optional @ modifier: de_DE.UTF-8@euro gives
        // UTF-8.
        codeset =
            codeset.substr(dot + 1, codeset.find('@', dot) == std::string::npos ? std::string::npos
                                                                                : codeset.find('@', dot) - dot - 1);
        std::string plain;
        for (char c : codeset) {
            // UTF-8, utf-8 and UTF8 all become utf8.
            if (c != '-') plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return plain == "utf8";
    }
    return false;
}

}  // namespace tribolog

/*
 * Converts and escapes text between Windows-1252 and the browser's UTF-8; Html and UrlParameter
 * convert first and then escape the UTF-8 bytes.
 */
#include "web/web_text.h"

#include "base/text_codec.h"

namespace tribolog::web {

std::string Utf8(std::string_view cp1252) {
    return Cp1252ToUtf8(cp1252);
}

std::string HtmlUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 16);
    // Going byte by byte is enough: the bytes of a multi-byte UTF-8 character are all 0x80 or
    // above and match none of these cases.
    for (char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Html(std::string_view cp1252) {
    return HtmlUtf8(Utf8(cp1252));
}

std::string UrlParameter(std::string_view cp1252) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Encodes each UTF-8 byte: é (E9) becomes C3 A9 and then "%C3%A9". The bytes are unsigned so
    // that c >> 4 stays within 0 to 15.
    for (unsigned char c : Utf8(cp1252)) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string FromParameter(std::string_view utf8) {
    return TerminalTextToCp1252(utf8);
}

}  // namespace tribolog::web

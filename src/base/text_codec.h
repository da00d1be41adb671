#pragma once
// Windows-1252, the single-byte code page of every file, to and from UTF-8 (used at the window boundary and for
// the UTF-8 bytes a password is hashed from).

#include <string>
#include <string_view>

namespace tribolog {

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters with no Windows-1252 form become '?'.
std::string Utf8ToCp1252(std::string_view utf8);
// Whether `bytes` are well-formed UTF-8 (ASCII is).
bool IsValidUtf8(std::string_view bytes);
// A word typed on a terminal: UTF-8 becomes Windows-1252, anything else is taken as the bytes it is.
std::string TerminalTextToCp1252(std::string_view bytes);
// Whether the user's locale (LC_ALL, LC_CTYPE or LANG, the first one set) writes UTF-8 to the terminal.
bool LocaleUsesUtf8();

}  // namespace tribolog

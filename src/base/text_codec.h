#pragma once
// Windows-1252, the single-byte code page of every file, to and from UTF-8 (used at the window boundary and for
// the UTF-8 bytes a password is hashed from).

#include <string>
#include <string_view>

namespace tribolog {

std::string Cp1252ToUtf8(std::string_view bytes);
// The same for a store that cannot hold control bytes (the database: text there holds no NUL): each byte below 0x20
// and DEL become their visible pictures (U+2400 to U+241F, U+2421), so a name damaged by a NUL block is kept,
// visibly damaged, and two different names stay different. No Windows-1252 text holds those pictures.
std::string Cp1252ToVisibleUtf8(std::string_view bytes);
// Back again: the pictures become the control bytes they stand for; other characters as Utf8ToCp1252.
std::string VisibleUtf8ToCp1252(std::string_view utf8);
// Characters with no Windows-1252 form become '?'.
std::string Utf8ToCp1252(std::string_view utf8);
// Whether `bytes` are well-formed UTF-8 (ASCII is).
bool IsValidUtf8(std::string_view bytes);
// A word typed on a terminal: UTF-8 becomes Windows-1252, anything else is taken as the bytes it is.
std::string TerminalTextToCp1252(std::string_view bytes);
// Whether the user's locale (LC_ALL, LC_CTYPE or LANG, the first one set) writes UTF-8 to the terminal.
bool LocaleUsesUtf8();

}  // namespace tribolog

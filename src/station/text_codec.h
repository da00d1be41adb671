#pragma once
// Windows-1252, the single-byte code page of every file, to and from UTF-8 (used at the window boundary and for
// the UTF-8 bytes a password is hashed from).

#include <string>
#include <string_view>

namespace tribolog {

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters with no Windows-1252 form become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

} // namespace tribolog

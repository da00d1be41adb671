#pragma once
// Text on its way between the station's files (Windows-1252) and the browser (UTF-8): conversion and escaping for
// HTML, URLs and request parameters. Everything a page shows goes through Html or HtmlUtf8.

#include <string>
#include <string_view>

namespace tribolog::web {

// Windows-1252 text as UTF-8.
std::string Utf8(std::string_view cp1252);
// UTF-8 text escaped for HTML text and quoted attribute values.
std::string HtmlUtf8(std::string_view utf8);
// Windows-1252 text converted and escaped for HTML.
std::string Html(std::string_view cp1252);
// Windows-1252 text as a percent-encoded UTF-8 query value.
std::string UrlParameter(std::string_view cp1252);
// A request parameter (UTF-8 from the browser) as the station's Windows-1252; other bytes are taken as they are.
std::string FromParameter(std::string_view utf8);

}  // namespace tribolog::web

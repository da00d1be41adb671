#pragma once
// The frame every page shares: title, navigation, the style sheet and scripts the server itself serves (nothing
// from the internet: plants are often offline).

#include <string>
#include <vector>

namespace tribolog::web {

enum class PageSection { Company, Today, Employee, Stations, Reports, None };

struct Page {
    std::string title;    // UTF-8, not escaped
    std::string company;  // Windows-1252 as the settings hold it
    PageSection section = PageSection::None;
    bool companyView = false;          // read from the database: the Company page is the start page
    std::string body;                  // HTML
    std::vector<std::string> scripts;  // paths under /static/
};

std::string RenderPage(const Page& page);
// A page that only says what went wrong (UTF-8 text).
std::string RenderMessagePage(const std::string& title, const std::string& text, const std::string& company);

}  // namespace tribolog::web

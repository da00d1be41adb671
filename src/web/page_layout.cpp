/*
 * Puts a page's ready HTML body into the shared frame of head, brand, navigation and scripts.
 * RenderPage escapes the title and company itself but takes the body as it is, so whoever fills a
 * Page escapes what goes into it. RenderMessagePage builds such a Page from plain text and goes
 * the same way.
 */
#include "web/page_layout.h"

#include "web/web_text.h"

namespace tribolog::web {

namespace {
std::string NavLink(const char* href, const char* label, bool active) {
    return std::string("<a href=\"") + href + "\"" + (active ? " class=\"active\" aria-current=\"page\"" : "") + ">" +
           label + "</a>";
}
}  // namespace

std::string RenderPage(const Page& page) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>" +
        HtmlUtf8(page.title) + " - Tribolog</title><link rel=\"stylesheet\" href=\"/static/style.css\"></head><body>";
    // Pages across plants are no one plant's: the folder's company name is left out of them.
    const std::string brand = page.companyView       ? std::string("ESD compliance of every plant")
                              : page.company.empty() ? std::string("ESD compliance")
                                                     : Html(page.company) + " ESD compliance";
    // With the company view "/" is the Company page and Today moves to "/today"; otherwise "/" is
    // Today. A section without a link here, such as Employee, marks none as active.
    html += "<header><div class=\"brand\">" + brand + "</div><nav>" +
            (page.companyView ? NavLink("/", "Company", page.section == PageSection::Company) +
                                    NavLink("/today", "Today", page.section == PageSection::Today)
                              : NavLink("/", "Today", page.section == PageSection::Today)) +
            NavLink("/stations", "Stations", page.section == PageSection::Stations) +
            NavLink("/reports", "Reports", page.section == PageSection::Reports) + "</nav></header><main>";
    html += page.body;
    html += "</main><script src=\"/static/dates.js\"></script>";
    // The scripts follow the body, so the elements they look up exist when they run.
    for (const std::string& s : page.scripts) html += "<script src=\"/static/" + HtmlUtf8(s) + "\"></script>";
    html += "</body></html>\n";
    return html;
}

std::string RenderMessagePage(const std::string& title, const std::string& text, const std::string& company) {
    Page page;
    page.title = title;
    page.company = company;
    // The title is escaped here for the body only; page.title stays plain because RenderPage
    // escapes it.
    page.body = "<h1>" + HtmlUtf8(title) + "</h1><p class=\"message\">" + HtmlUtf8(text) + "</p>";
    return RenderPage(page);
}

}  // namespace tribolog::web

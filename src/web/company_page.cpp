/*
 * Builds the Company page as one HTML string: a heading, then a message when no plant is given or
 * else a table with a row for each plant, then a note. RenderPage receives the string as the
 * page's body. CountCell makes the number cells; these and the plant names link through
 * TodayAddress, so a link carries the plant and, where there is one, the state as filters.
 */
#include "web/company_page.h"

#include "web/iso_time.h"
#include "web/page_layout.h"
#include "web/today_page.h"
#include "web/web_text.h"

namespace tribolog::web {

namespace {
// An empty state means no state filter: the link then opens the plant's whole list and the class
// becomes n-required, while "failed" gives n-failed. State and label go into the markup as they
// stand, so pass literals only, as the calls below do.
std::string CountCell(const std::string& plant, const char* state, const char* label, int value) {
    TodayFilters filters;
    filters.plant = plant;
    filters.state = state;
    return std::string("<td data-label=\"") + label + "\" class=\"n-" + (*state ? state : "required") +
           "\"><a href=\"" + Html(TodayAddress("/today", filters)) + "\">" + std::to_string(value) + "</a></td>";
}
}  // namespace

std::string RenderCompanyPage(const std::vector<PlantCounts>& plants, const Date& day, const std::string& dayLabel,
                              const std::string& company) {
    std::string b = "<h1>Company, " + HtmlTime(FormatIsoDate(day), Utf8(dayLabel), "long-date") + "</h1>";
    if (plants.empty()) {
        b += "<p class=\"message\">The database holds no employees yet: each plant sends its employee file with "
             "tribolog-cli db sync-names.</p>";
    } else {
        b += "<table id=\"plants\"><thead><tr><th>Plant</th><th>Required</th><th>Passed</th><th>Failed, not yet "
             "passed</th><th>Not tested</th><th>On leave</th><th>Certificate expired</th></tr></thead><tbody>";
        // Rows keep the order of `plants`, and the cells must follow the order of the headings
        // above.
        for (const PlantCounts& p : plants) {
            const TodayCounts& c = p.counts;
            TodayFilters filters;
            filters.plant = p.plant;
            b += "<tr data-plant=\"" + Html(p.plant) + "\"><td><a href=\"" + Html(TodayAddress("/today", filters)) +
                 "\">" + Html(p.plant) + "</a></td>" + CountCell(p.plant, "", "Required", c.required) +
                 CountCell(p.plant, "passed", "Passed", c.passed) +
                 CountCell(p.plant, "failed", "Failed, not yet passed", c.failed) +
                 CountCell(p.plant, "not-tested", "Not tested", c.notTested) +
                 CountCell(p.plant, "on-leave", "On leave", c.onLeave) +
                 CountCell(p.plant, "certificate-expired", "Certificate expired", c.certificateExpired) + "</tr>";
        }
        b += "</tbody></table>";
    }
    b += "<p class=\"note\">Required today and the states follow the rules of the exception report, for each plant's "
         "employees as its stations last sent them. The database holds no attendance calendar, so leave shows only on "
         "a station folder's own pages and reports.</p>";
    Page page;
    page.title = "Company";
    page.company = company;
    page.section = PageSection::Company;
    page.companyView = true;
    page.body = std::move(b);
    return RenderPage(page);
}

}  // namespace tribolog::web

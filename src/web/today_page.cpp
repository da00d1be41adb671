#include "web/today_page.h"

#include <set>

#include "web/api_json.h"
#include "web/page_layout.h"
#include "web/station_monitor.h"
#include "web/web_text.h"

namespace tribolog::web {

namespace {
std::string Count(const char* key, int value, const char* label) {
    return std::string("<div class=\"count count-") + key + "\"><span class=\"n\" data-count=\"" + key + "\">" +
           std::to_string(value) + "</span> " + label + "</div>";
}
}  // namespace

std::string RenderTodayPage(const StationMonitor& monitor, const std::vector<TodayEntry>& entries,
                            const std::string& workGroup, const std::string& nameFilter) {
    const StationContext& station = monitor.Station();
    const EmployeeTable& table = station.employees;
    const TodayCounts c = CountStates(entries);
    std::string b =
        "<h1>Today, <span id=\"today-date\">" + Html(station.formats.LongDate(monitor.Tally().Day())) + "</span></h1>";
    b += "<div class=\"counts\">" + Count("required", c.required, "required") + Count("passed", c.passed, "passed") +
         Count("failed", c.failed, "failed, not yet passed") + Count("notTested", c.notTested, "not tested") +
         Count("onLeave", c.onLeave, "on leave") +
         Count("certificateExpired", c.certificateExpired, "certificate expired") + "</div>";

    std::set<std::string> groups;
    for (const EmployeeRecord& e : table.rows) {
        if (!e.WorkGroup().empty()) groups.insert(e.WorkGroup());
    }
    b += "<form class=\"filters\" method=\"get\" action=\"/\"><label>Work group <select name=\"workgroup\">"
         "<option value=\"\">all</option>";
    for (const std::string& g : groups) {
        b += "<option value=\"" + Html(g) + "\"" + (g == workGroup ? " selected" : "") + ">" + Html(g) + "</option>";
    }
    b += "</select></label><label>Name <input name=\"name\" value=\"" + Html(nameFilter) +
         "\"></label><button type=\"submit\">Filter</button></form>";

    b += "<table id=\"today\" data-version=\"" + std::to_string(monitor.Version()) +
         "\"><thead><tr><th>Name</th><th>ID</th><th>Work group</th><th>State</th><th title=\"wrist, left heel, right "
         "heel as the exception report shows them\">WLR</th><th>Last test</th><th>Certificate expires</th></tr>"
         "</thead><tbody>";
    for (const TodayEntry& e : entries) {
        const EmployeeRecord& r = table.rows[static_cast<size_t>(e.row)];
        const std::string state = TodayStateName(e.state);
        b += "<tr data-name=\"" + Html(r.FullName) + "\" data-state=\"" + state + "\" class=\"state-" + state +
             "\"><td><a href=\"/employee?name=" + UrlParameter(r.FullName) + "\">" + Html(r.FullName) +
             "</a></td><td data-label=\"ID\">" + Html(r.Id) + "</td><td data-label=\"Work group\">" +
             Html(r.WorkGroup()) + "</td><td data-label=\"State\" class=\"state\">" + TodayStateLabel(e.state) +
             "</td><td data-label=\"WLR\" class=\"codes\">" + Html(e.codes) + "</td><td data-label=\"Last test\">" +
             IsoTime(e.lastSeconds) + "</td><td data-label=\"Certificate expires\"" +
             (e.certificateExpired ? " class=\"expired\"" : "") + ">" + IsoDate(r.CertExpiration) + "</td></tr>";
    }
    b += "</tbody></table>";
    // Screen readers hear who changed state when the page redraws the list by itself.
    b += "<p id=\"today-changes\" class=\"visually-hidden\" role=\"status\" aria-live=\"polite\"></p>";
    b += "<p class=\"note\">Required today and the states follow the rules of the exception report. The page "
         "follows the test log by itself; last checked <span id=\"updated\">now</span>.</p>";

    Page page;
    page.title = "Today";
    page.company = station.config.CompanyName;
    page.section = PageSection::Today;
    page.body = std::move(b);
    page.scripts = {"today.js"};
    return RenderPage(page);
}

}  // namespace tribolog::web

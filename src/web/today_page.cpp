/*
 * Turns a TodayList into the HTML of the Today page, from top to bottom: heading, notices, count
 * cards, filter form, table. The markup grows in one string, which RenderPage finally wraps in the
 * site's layout. Cards, form and links all carry the current filters on in the address, through
 * TodayAddress or form fields, so the server keeps no state between requests. Texts from the
 * employee table, the filters and the alerts pass through Html before they enter the markup.
 */
#include "web/today_page.h"

#include <set>

#include "web/api_json.h"
#include "web/iso_time.h"
#include "web/page_layout.h"
#include "web/web_text.h"

namespace tribolog::web {

namespace {

// A count card: a link to the list of that state (the "required" card shows them all again).
std::string Count(const TodayFilters& filters, const char* key, const char* state, int value, const char* label) {
    // Only the state is replaced, so a click keeps plant, work group and name: with the name
    // filter "roe", the failed card leads to /today?name=roe&state=failed.
    TodayFilters to = filters;
    to.state = state;
    // The "required" card has the empty state, so it is the one marked as current when no state is
    // chosen.
    const bool current = filters.state == state;
    return std::string("<a class=\"count count-") + key + "\" href=\"" + Html(TodayAddress("/today", to)) + "\"" +
           (current ? " aria-current=\"true\"" : "") + "><span class=\"n\" data-count=\"" + key + "\">" +
           std::to_string(value) + "</span> " + label + "</a>";
}

// Label and title go into the markup as they are, so pass only literals that are valid HTML. `key`
// becomes data-key, which tells the columns apart for sorting.
std::string Column(const char* key, const char* label, const char* title = nullptr) {
    return std::string("<th data-key=\"") + key + "\"" + (title ? std::string(" title=\"") + title + "\"" : "") +
           "><button type=\"button\" class=\"sort\">" + label + "</button></th>";
}

// `html` is inserted unescaped because some cells hold markup such as a time element; the caller
// escapes plain text first. The label repeats the column's heading on the cell itself.
std::string Cell(const char* label, const std::string& html, const char* className = nullptr) {
    return std::string("<td data-label=\"") + label + "\"" +
           (className ? std::string(" class=\"") + className + "\"" : "") + ">" + html + "</td>";
}

}  // namespace

// Empty filters are left out, so no filters give the bare path. The first one present gets "?",
// the others "&": work group "A" and state "failed" give /today?workgroup=A&state=failed. `path`
// must therefore have no query of its own. Values are encoded for an address only; inside an
// attribute the result still needs Html.
std::string TodayAddress(const std::string& path, const TodayFilters& f) {
    std::string query;
    auto add = [&](const char* name, const std::string& value) {
        if (value.empty()) return;
        query += (query.empty() ? "?" : "&") + std::string(name) + "=" + UrlParameter(value);
    };
    add("plant", f.plant);
    add("workgroup", f.workGroup);
    add("name", f.name);
    add("state", f.state);
    return path + query;
}

std::string RenderTodayPage(const TodayList& list, const TodayFilters& filters, const std::string& company) {
    // The list must come with its table: the pointer is followed without a check, and the rows
    // below are looked up in it.
    const EmployeeTable& table = *list.table;
    // Counted before the state filter is applied, so the cards keep their numbers while the table
    // shows a single state.
    const TodayCounts c = CountStates(list.entries);
    std::string b = "<h1>Today" + (filters.plant.empty() ? std::string() : " at " + Html(filters.plant)) +
                    ", <time id=\"today-date\" datetime=\"" + FormatIsoDate(list.day) + "\" data-style=\"long-date\">" +
                    Html(list.dayLabel) + "</time></h1>";
    // Counts of an employee file that could not be read would say nothing true without the reason.
    if (!list.employeeFileProblem.empty()) {
        b += "<p class=\"notice\" id=\"employee-file-problem\" role=\"alert\">" + Html(list.employeeFileProblem) +
             "</p>";
    }
    if (!list.alerts.empty()) {
        b += "<section class=\"alerts\" aria-label=\"Alerts today\"><h2>Alerts today</h2><ul>";
        for (const std::string& a : list.alerts) b += "<li>" + Html(a) + "</li>";
        b += "</ul></section>";
    }
    b += "<div class=\"counts\">" + Count(filters, "required", "", c.required, "required") +
         Count(filters, "passed", "passed", c.passed, "passed") +
         Count(filters, "failed", "failed", c.failed, "failed, not yet passed") +
         Count(filters, "notTested", "not-tested", c.notTested, "not tested") +
         Count(filters, "onLeave", "on-leave", c.onLeave, "on leave") +
         Count(filters, "certificateExpired", "certificate-expired", c.certificateExpired, "certificate expired") +
         "</div>";

    // The set sorts the groups and drops duplicates. They come from the whole table and not from
    // the filtered entries; otherwise choosing one group would leave no other to switch to.
    std::set<std::string> groups;
    for (const EmployeeRecord& e : table.rows) {
        if (!e.WorkGroup().empty()) groups.insert(e.WorkGroup());
    }
    b += "<form class=\"filters\" method=\"get\" action=\"/today\">";
    if (list.company) {
        b += "<label>Plant <select name=\"plant\"><option value=\"\">all</option>";
        for (const std::string& p : list.plants) {
            b += "<option value=\"" + Html(p) + "\"" + (p == filters.plant ? " selected" : "") + ">" + Html(p) +
                 "</option>";
        }
        b += "</select></label>";
    }
    b += "<label>Work group <select name=\"workgroup\"><option value=\"\">all</option>";
    for (const std::string& g : groups) {
        b += "<option value=\"" + Html(g) + "\"" + (g == filters.workGroup ? " selected" : "") + ">" + Html(g) +
             "</option>";
    }
    b += "</select></label><label>Name <input name=\"name\" value=\"" + Html(filters.name) + "\"></label>";
    // Submitting a GET form replaces the whole query of the address, so without this hidden field
    // the Filter button would drop the chosen state.
    if (!filters.state.empty()) b += "<input type=\"hidden\" name=\"state\" value=\"" + Html(filters.state) + "\">";
    b += "<button type=\"submit\">Filter</button></form>";
    if (!filters.state.empty()) {
        TodayFilters all = filters;
        all.state.clear();
        b += "<p class=\"shown-state\">Showing only: " + std::string(TodayStateLabel(*TodayStateNamed(filters.state))) +
             ". <a href=\"" + Html(TodayAddress("/today", all)) + "\">Show everybody</a></p>";
    }

    b += "<table id=\"today\" data-version=\"" + std::to_string(list.version) + "\"><thead><tr>" +
         Column("name", "Name");
    if (list.company) b += Column("plant", "Plant") + Column("station", "Station");
    b += Column("id", "ID") + Column("workGroup", "Work group") + Column("stateLabel", "State") +
         Column("codes", "WLR", "wrist, left heel, right heel as the exception report shows them") +
         Column("lastTest", "Last test") + Column("certificateExpiration", "Certificate expires") +
         "</tr></thead><tbody>";
    // Each entry carries only a row number, so entries and table must belong to the same reading
    // of the employee file.
    for (const TodayEntry* e : ShownEntries(list, filters)) {
        const EmployeeRecord& r = table.rows[static_cast<size_t>(e->row)];
        const std::string state = TodayStateName(e->state);
        // Built as a plain address and escaped as a whole where it enters the href. From the
        // database the plant goes along with the name, since one name may occur in several plants.
        std::string link = "/employee?name=" + UrlParameter(r.FullName);
        if (list.company) link += "&plant=" + UrlParameter(e->plant);
        b += "<tr data-name=\"" + Html(r.FullName) + "\" data-state=\"" + state + "\" class=\"state-" + state +
             "\"><td><a href=\"" + Html(link) + "\">" + Html(r.FullName) + "</a></td>";
        if (list.company) b += Cell("Plant", Html(e->plant)) + Cell("Station", Html(e->station));
        b += Cell("ID", Html(r.Id)) + Cell("Work group", Html(r.WorkGroup())) +
             Cell("State", TodayStateLabel(e->state), "state") + Cell("WLR", Html(e->codes), "codes") +
             Cell("Last test",
                  HtmlTime(IsoLocalDateTime(list.day, e->lastSeconds),
                           e->lastSeconds < 0 ? "" : FormatHhMmSs(TimeOfDay::FromSeconds(e->lastSeconds)), "time")) +
             Cell("Certificate expires",
                  HtmlTime(FormatIsoDate(r.CertExpiration), FormatIsoDate(r.CertExpiration), "date"),
                  e->certificateExpired ? "expired" : nullptr) +
             "</tr>";
    }
    b += "</tbody></table>";
    // Screen readers hear who changed state when the page redraws the list by itself.
    b += "<p id=\"today-changes\" class=\"visually-hidden\" role=\"status\" aria-live=\"polite\"></p>";
    b += std::string(
             "<p class=\"note\">Required today and the states follow the rules of the exception report. "
             "The page follows the ") +
         (list.company ? "database" : "test log") + " by itself; last checked <span id=\"updated\">now</span>.</p>";

    Page page;
    page.title = "Today";
    page.company = company;
    page.section = PageSection::Today;
    page.companyView = list.company;
    page.body = std::move(b);
    page.scripts = {"today.js"};
    return RenderPage(page);
}

}  // namespace tribolog::web

/*
 * Builds the Reports page: a form filled in again from the request, then an error or the report
 * made. The same ReportForm fills the fields and, through Query, the download links, so a download
 * asks for what the page shows. The server hides the fields the chosen report does not use, and
 * leaves each field's list of reports in the HTML for reports.js to follow when the choice
 * changes.
 */
#include "web/reports_page.h"

#include <algorithm>
#include <set>

#include "web/page_layout.h"
#include "web/web_text.h"

namespace tribolog::web {

namespace {

// The label's attributes: the reports that use the field (for the page's script, which shows only those of the
// chosen report), and hidden when a chosen report does not use it.
std::string FieldAttributes(FormField field, const std::string& chosen) {
    std::string keys;
    // Stays false when no report is chosen or the key is unknown, so all fields are then sent
    // visible.
    bool hidden = false;
    for (const ReportDefinition& k : ReportCatalogue()) {
        // Keys are joined by one space, because reports.js splits the attribute at single spaces
        // and looks for the chosen key among them.
        if (Uses(k, field)) keys += (keys.empty() ? "" : " ") + std::string(k.key);
        if (chosen == k.key) hidden = !Uses(k, field);
    }
    return " data-reports=\"" + keys + "\"" + (hidden ? " hidden" : "");
}

// A page shows the start of a long report, whole lines only; the download has all of it.
std::string Shown(const std::string& text) {
    if (text.size() <= kMaxShownReportBytes) return text;
    // Looks backwards from the limit for the last line end. If that is at index 524200, the first
    // 524201 bytes are shown, line end included; a text without a line end that far is cut at the
    // limit.
    const size_t end = text.rfind('\n', kMaxShownReportBytes);
    return text.substr(0, end == std::string::npos ? kMaxShownReportBytes : end + 1);
}

std::string Field(FormField field, const std::string& chosen, const char* name, const char* label,
                  const std::string& value, const char* hint) {
    // Only the value comes from the request and is escaped; label, name and hint go in as they are
    // and must be fixed texts.
    return "<label" + FieldAttributes(field, chosen) + ">" + label + " <input name=\"" + name + "\" value=\"" +
           Html(value) + "\" size=\"10\"><span class=\"hint\">" + hint + "</span></label>";
}

}  // namespace

std::string ReportForm::Query() const {
    std::string q;
    auto add = [&](const char* name, const std::string& value) {
        // An empty field can be left out because ReadReportParameters treats a missing value and
        // an empty one alike. A form with only kind "daily" and month "3" gives
        // "kind=daily&month=3".
        if (value.empty()) return;
        q += (q.empty() ? "" : "&") + std::string(name) + "=" + UrlParameter(value);
    };
    add("kind", kind);
    add("date", date);
    add("from", from);
    add("to", to);
    add("month", month);
    add("year", year);
    add("workgroup", workGroup);
    add("employee", employee);
    return q;
}

std::string RenderReportsPage(const ReportForm& form, const EmployeeTable& table, const ReportOutput* output,
                              const std::string& error, const std::string& company) {
    std::string b = "<h1>Reports</h1><form class=\"report-form\" method=\"get\" action=\"/reports\">";
    b += "<label>Report <select name=\"kind\">";
    for (const ReportDefinition& k : ReportCatalogue()) {
        b += std::string("<option value=\"") + k.key + "\"" + (form.kind == k.key ? " selected" : "") + ">" + k.title +
             "</option>";
    }
    b += "</select></label>";
    const std::string& k = form.kind;
    b += Field(FormField::Date, k, "date", "Day", form.date, "month/day/year");
    b += Field(FormField::Range, k, "from", "From", form.from, "month/day/year");
    b += Field(FormField::Range, k, "to", "To", form.to, "month/day/year");
    b += Field(FormField::Month, k, "month", "Month", form.month, "1-12");
    b += Field(FormField::Year, k, "year", "Year", form.year, "such as 2004");
    b += Field(FormField::WorkGroup, k, "workgroup", "Work group", form.workGroup, "empty: all");
    b += "<label" + FieldAttributes(FormField::Employee, k) +
         ">Employee <select name=\"employee\"><option value=\"\">all</option>";
    // The set puts the names in order and offers a name that has several rows just once.
    std::set<std::string> names;
    for (const EmployeeRecord& e : table.rows) names.insert(e.FullName);
    for (const std::string& n : names) {
        b +=
            "<option value=\"" + Html(n) + "\"" + (n == form.employee ? " selected" : "") + ">" + Html(n) + "</option>";
    }
    b += "</select></label><button type=\"submit\">Make report</button>"
         "<p class=\"hint\">Dates are month/day/year; an empty field means today, this month or this year.</p></form>";

    if (!error.empty()) b += "<p class=\"message\">" + HtmlUtf8(error) + "</p>";
    if (output) {
        // Query joins its parameters with a bare "&", so the whole of it is escaped before it goes
        // into an href.
        const std::string query = HtmlUtf8(form.Query());
        b += "<section id=\"report\"><h2>" + Html(output->caption) + "</h2>";
        for (const std::string& m : output->messages) b += "<p class=\"notice\">" + Html(m) + "</p>";
        b += "<p class=\"downloads\"><a href=\"/reports/download?" + query + "&amp;format=txt\">Download TXT</a> " +
             "<a href=\"/reports/download?" + query + "&amp;format=csv\">Download CSV</a></p>";
        b += "<pre class=\"report-text\" tabindex=\"0\" aria-label=\"Report text\">" +
             Html(output->header + Shown(output->txt)) + "</pre>";
        // Tests the size of the texts as handed over, not as cut by Shown: a longer file arrives
        // with one byte over the limit, which is enough to bring up the notice.
        if (output->txt.size() > kMaxShownReportBytes || output->csv.size() > kMaxShownReportBytes) {
            b += "<p class=\"notice\">The report is longer than a page shows: download the file for all of it.</p>";
        }
        b += "<details><summary>CSV</summary><pre class=\"report-csv\" tabindex=\"0\" aria-label=\"Report as CSV\">" +
             Html(Shown(output->csv)) + "</pre></details>";
        b += "</section>";
    }
    Page page;
    page.title = "Reports";
    page.company = company;
    page.section = PageSection::Reports;
    page.body = std::move(b);
    page.scripts.push_back("reports.js");
    return RenderPage(page);
}

}  // namespace tribolog::web

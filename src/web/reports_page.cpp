#include "web/reports_page.h"

#include <algorithm>
#include <set>

#include "web/page_layout.h"
#include "web/web_text.h"

namespace tribolog::web {

namespace {
std::string Field(const char* name, const char* label, const std::string& value, const char* hint) {
    return std::string("<label>") + label + " <input name=\"" + name + "\" value=\"" + Html(value) +
           "\" size=\"10\"><span class=\"hint\">" + hint + "</span></label>";
}
}  // namespace

std::string ReportForm::Query() const {
    std::string q;
    auto add = [&](const char* name, const std::string& value) {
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
    for (const ReportKindInfo& k : ReportKinds()) {
        b += std::string("<option value=\"") + k.key + "\"" + (form.kind == k.key ? " selected" : "") + ">" + k.title +
             "</option>";
    }
    b += "</select></label>";
    b += Field("date", "Day", form.date, "daily, exceptions, certification");
    b += Field("from", "From", form.from, "individual log");
    b += Field("to", "To", form.to, "individual log");
    b += Field("month", "Month", form.month, "1-12, monthly and vacation");
    b += Field("year", "Year", form.year, "attendance");
    b += Field("workgroup", "Work group", form.workGroup, "empty: all");
    b += "<label>Employee <select name=\"employee\"><option value=\"\">all</option>";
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
        const std::string query = HtmlUtf8(form.Query());
        b += "<section id=\"report\"><h2>" + Html(output->caption) + "</h2>";
        for (const std::string& m : output->messages) b += "<p class=\"notice\">" + Html(m) + "</p>";
        b += "<p class=\"downloads\"><a href=\"/reports/download?" + query + "&amp;format=txt\">Download TXT</a> " +
             "<a href=\"/reports/download?" + query + "&amp;format=csv\">Download CSV</a></p>";
        b += "<pre class=\"report-text\">" + Html(output->header + output->txt) + "</pre>";
        b += "<details><summary>CSV</summary><pre class=\"report-csv\">" + Html(output->csv) + "</pre></details>";
        b += "</section>";
    }
    Page page;
    page.title = "Reports";
    page.company = company;
    page.section = PageSection::Reports;
    page.body = std::move(b);
    return RenderPage(page);
}

}  // namespace tribolog::web

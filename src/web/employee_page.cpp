/*
 * Renders one person's page as an HTML string from an EmployeeView: the facts of his record, the
 * period form, trend notices, the chart and the table of tests. RenderEmployeePage appends these
 * parts in page order and gives the result to RenderPage. The view must hold its tests oldest
 * first, as the table walks them backwards to put the newest on top. `view.company` decides
 * whether the plant links, the plant and station columns and the change history appear.
 */
#include "web/employee_page.h"

#include <cmath>

#include "base/date_formats.h"
#include "base/number_format.h"
#include "employees/employee_field_display.h"
#include "reports/report_dates.h"
#include "web/api_json.h"
#include "web/iso_time.h"
#include "web/page_layout.h"
#include "web/svg_chart.h"
#include "web/web_text.h"

namespace tribolog::web {

namespace {
// A limit of 0 or less is shown as automatic instead of as a number.
std::string LimitText(float value) {
    return value > 0 ? FormatFixed(value, 2) + " M&#937;" : "automatic (tester)";
}

// Number and code are shown independently: NaN gives "-" and the code '\0' adds no word, so an
// unused strap without a reading is just "-". Only 'L' and 'H' mark the cell as failed; a missing
// number alone does not.
std::string StrapCell(const char* label, char code, float value) {
    const bool failed = code == 'L' || code == 'H';
    std::string text = std::isnan(value) ? "-" : FormatFixed(value, 2);
    if (code) text += std::string(" ") + StrapResult(code);
    return std::string("<td data-label=\"") + label + "\"" + (failed ? " class=\"fail\"" : "") + ">" + text + "</td>";
}

std::string DateCell(const Date& day) {
    const std::string iso = FormatIsoDate(day);
    return "<td>" + HtmlTime(iso, iso, "date") + "</td>";
}
// Every change of his record as the programs that changed it sent it, newest first: the field in words and the
// values as the employee editor shows them.
std::string ChangeHistory(const std::vector<StoredChange>& changes, const DateFormats& formats) {
    // The rows keep the order of `changes`, so newest first must already hold in the data passed
    // in.
    std::string b =
        "<h2>Changes of the record</h2><div class=\"scroll\" tabindex=\"0\" role=\"region\" "
        "aria-label=\"Changes of the record\"><table id=\"changes\"><thead><tr><th>When</th><th>Plant</th>"
        "<th>What</th><th>Before</th><th>After</th><th>Program</th><th>Station</th></tr></thead><tbody>";
    for (const StoredChange& c : changes) {
        // The entry for a created employee has its own way of showing values, and its missing old
        // value stays blank instead of reading "(added)".
        const bool created = c.field == kEmployeeCreatedField;
        auto shown = [&](const std::string& value) {
            return Html(created ? EmployeeCreatedValuesShown(value, formats)
                                : EmployeeFieldShown(c.field, value, formats));
        };
        // A missing value is not the same as an empty one: a missing one prints "(added)" or
        // "(removed)", while an empty text still goes through `shown`.
        b += "<tr><td>" + HtmlDateTime(c.changedAt) + "</td><td>" + Html(c.plant) + "</td><td>" +
             Html(EmployeeFieldLabel(c.field)) + "</td><td>" +
             (c.oldValue ? shown(*c.oldValue) : std::string(created ? "" : "<em>(added)</em>")) + "</td><td>" +
             (c.newValue ? shown(*c.newValue) : std::string("<em>(removed)</em>")) + "</td><td>" + Html(c.program) +
             "</td><td>" + Html(c.station) + "</td></tr>";
    }
    if (changes.empty()) b += "<tr><td colspan=\"7\">No change has been recorded.</td></tr>";
    return b + "</tbody></table></div>";
}
}  // namespace

std::string RenderEmployeePage(const EmployeeView& view, const DateFormats& formats, const std::string& company) {
    const EmployeeRecord& e = view.employee;
    std::string b = "<h1>" + Html(e.FullName) + "</h1>";
    if (view.company) {
        b += "<p class=\"facts\">The record of plant " + Html(view.plant);
        if (view.plants.size() > 1) {
            b += "; also listed at";
            for (const std::string& p : view.plants) {
                // The plant on show is skipped, so the links lead only to his records at other
                // plants. UrlParameter prepares the text for the address and Html then for the
                // attribute around it.
                if (p == view.plant) continue;
                b += " <a href=\"/employee?name=" + Html(UrlParameter(e.FullName)) +
                     "&amp;plant=" + Html(UrlParameter(p)) + "\">" + Html(p) + "</a>";
            }
        }
        b += ". Tests from every plant and station.</p>";
    }
    b += "<p class=\"facts\">ID " + Html(e.Id) + (e.WorkGroup().empty() ? "" : ", work group " + Html(e.WorkGroup())) +
         ". Wrist strap " + (e.WristRequired != 0 ? "required" : "not required") + ", heel straps " +
         (e.FootRequired != 0 ? "required" : "not required") + ". Limits: wrist " + LimitText(e.WristMin) + " to " +
         LimitText(e.WristMax) + ", heels " + LimitText(e.FootMin) + " to " + LimitText(e.FootMax) +
         ". Certificate expires " +
         HtmlTime(FormatIsoDate(e.CertExpiration), formats.ShortDate(e.CertExpiration), "date") + ".</p>";

    // The hidden fields send the same person and plant again with the new dates. Without the
    // plant, ReadCompanyEmployee would fall back to the first plant that lists him. The dates are
    // written month/day/year, the order ReadPeriod asks for in its messages.
    b += "<form class=\"filters\" method=\"get\" action=\"/employee\"><input type=\"hidden\" name=\"name\" value=\"" +
         Html(e.FullName) + "\">" +
         (view.company ? "<input type=\"hidden\" name=\"plant\" value=\"" + Html(view.plant) + "\">" : std::string()) +
         "<label>From <input name=\"from\" value=\"" + Html(FormatMDYyyy(view.period.from, "/")) +
         "\" size=\"10\"></label><label>to <input name=\"to\" value=\"" + Html(FormatMDYyyy(view.period.to, "/")) +
         "\" size=\"10\"></label><button type=\"submit\">Show</button> <span class=\"hint\">month/day/year</span>"
         "</form>";

    for (const TrendNotice& n : view.trends) {
        // The share of the limit is rounded to a whole percent: 8.5 against a limit of 10 gives
        // 85. It needs a limit other than 0.
        b += "<p class=\"notice trend\">The " + std::string(StrapName(n.strap)) +
             " has read higher at each of the last " + std::to_string(kTrendReadings) + " tests, now " +
             FormatFixed(n.latest, 2) + " M&#937;, " + std::to_string(std::lround(100.0 * n.latest / n.limit)) +
             " % of the high limit of " + FormatFixed(n.limit, 2) + " M&#937;. The strap may be wearing out.</p>";
    }

    b += "<figure class=\"chart\" tabindex=\"0\" role=\"region\" aria-label=\"Resistance chart\">" +
         ResistanceChartSvg(view.tests, e, view.period.from, view.period.to, formats) + "</figure>";

    b += "<table id=\"tests\"><thead><tr><th>Date</th><th>Time</th>" +
         std::string(view.company ? "<th>Plant</th><th>Station</th>" : "") +
         "<th>Wrist</th><th>Left heel</th><th>Right heel</th><th>Result</th></tr></thead><tbody>";
    // Newest first: the latest test is what the coordinator looks for.
    for (size_t i = view.tests.size(); i-- > 0;) {
        const LoggedTest& t = view.tests[i].test;
        // Each test is judged alone and against the record on show, so an old test is measured by
        // what that record requires, and a failed test stays marked even when a later one passed.
        const bool inOrder = TestInOrder(t, e);
        const Date day = Date::FromSerial(t.date);
        // Seconds below 0 mean the log's time was unreadable: the visible time is then left empty,
        // and FromSeconds is not called.
        b += std::string("<tr") + (inOrder ? "" : " class=\"failed\"") + ">" + DateCell(day) +
             "<td data-label=\"Time\">" +
             HtmlTime(IsoLocalDateTime(day, t.seconds),
                      t.seconds < 0 ? "" : FormatHhMmSs(TimeOfDay::FromSeconds(t.seconds)), "time") +
             "</td>";
        if (view.company) {
            b += "<td data-label=\"Plant\">" + Html(view.tests[i].plant) + "</td><td data-label=\"Station\">" +
                 Html(view.tests[i].station) + "</td>";
        }
        // One cell spans the three strap columns, so the Result column stays in its place.
        if (t.comFail) {
            b += "<td colspan=\"3\" class=\"fail\">no reading (communications failure)</td>";
        } else {
            b += StrapCell("Wrist", t.codes.W, t.megohms[0]) + StrapCell("Left heel", t.codes.L, t.megohms[1]) +
                 StrapCell("Right heel", t.codes.R, t.megohms[2]);
        }
        b += std::string("<td data-label=\"Result\">") + (inOrder ? "in order" : "not in order") + "</td></tr>";
    }
    // The span must equal the number of headings: six, and two more for Plant and Station in the
    // company view.
    if (view.tests.empty()) {
        b += "<tr><td colspan=\"" + std::string(view.company ? "8" : "6") + "\">No tests in this period.</td></tr>";
    }
    b += "</tbody></table>";
    // MakeEmployeeView leaves the changes empty, so without this condition a station folder's page
    // would state that no change has been recorded.
    if (view.company) b += ChangeHistory(view.changes, formats);

    Page page;
    page.title = Utf8(e.FullName);
    page.company = company;
    page.section = PageSection::Employee;
    page.companyView = view.company;
    page.body = std::move(b);
    return RenderPage(page);
}

}  // namespace tribolog::web

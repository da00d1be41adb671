/*
 * Builds the body of the Stations page as one HTML string and hands it to RenderPage, in two
 * forms: one from the station folders, one from the stations stored in the company database. Each
 * form writes a header, one row per station and a filler row when there are none. The last four
 * columns belong to the tester in both, so whatever writes those cells must always fill exactly
 * four columns. The functions keep no state and read no files; the caller brings the data.
 */
#include "web/stations_page.h"

#include "base/calendar.h"
#include "base/date_formats.h"
#include "web/iso_time.h"
#include "web/page_layout.h"
#include "web/web_text.h"

namespace tribolog::web {

namespace {
// 1234567 -> "1,234,567".
std::string Grouped(uint64_t n) {
    std::string digits = std::to_string(n);
    // Commas go in from the right, so an insertion does not shift the places still to come: with 7
    // digits i is 4, then 1. Up to three digits give i = 0 or less and no comma.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
    return digits;
}

// The tester's cells: id, last verification, result, due date; an overdue or failed tester is marked.
std::string TesterCells(const std::optional<StationTester>& t, const DateFormats& formats) {
    // Four empty cells keep the row as wide as the header when the station has no tester.
    if (!t) return "<td></td><td></td><td></td><td></td>";
    // Without an id there is nothing to put in the separate cells, so the problem text spans all
    // four columns.
    if (!t->problem.empty() && t->id.empty())
        return "<td colspan=\"4\" class=\"tester-failed\">" + Html(t->problem) + "</td>";
    // Failed wins over overdue for the class, as a cell gets only one. A tester that is both still
    // gets the word "overdue" beside its due date below.
    const std::string mark = t->failed ? " class=\"tester-failed\"" : t->overdue ? " class=\"tester-overdue\"" : "";
    std::string cells =
        "<td" + mark + ">" + Html(t->id) + "</td><td>" +
        (t->lastVerification
             ? HtmlTime(FormatIsoLocalWithOffset(t->lastVerification->date, t->lastVerification->time),
                        formats.ShortDate(t->lastVerification->date) + " " + FormatHhMmSs(t->lastVerification->time),
                        "date-time")
             : std::string("none")) +
        "</td><td" + mark + ">" + (t->failed ? "<strong>FAIL</strong>" : Html(t->result)) + "</td><td" + mark + ">" +
        HtmlTime(FormatIsoDate(t->due), formats.ShortDate(t->due), "date") +
        (t->overdue ? " <strong>overdue</strong>" : "") + "</td>";
    return cells;
}
}  // namespace

std::string RenderStationsPage(const std::vector<StationStatus>& stations, bool listFound, const DateFormats& formats,
                               const std::string& company) {
    std::string b = "<h1>Stations</h1>";
    // Three cases: no list and no station gives just a message; no list but a station, the
    // folder's own, gives a message and the table; with a list the table is always shown, even
    // when empty.
    if (!listFound && stations.empty()) {
        b += "<p class=\"message\">This folder has no NetList.txt: it lists no stations.</p>";
    } else {
        if (!listFound) b += "<p class=\"message\">This folder has no NetList.txt: it shows its own station.</p>";
        b += "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"Stations\">"
             "<table id=\"stations\"><thead><tr><th>Station folder</th><th>Reachable</th><th>Last test</th>"
             "<th>Log size</th><th>Tester</th><th>Last verification</th><th>Result</th><th>Due</th></tr></thead>"
             "<tbody>";
        for (const StationStatus& s : stations) {
            // An unreachable station gets blank cells for last test and log size, because "none"
            // and "no log" would claim that its folder had been looked at.
            b += "<tr class=\"" + std::string(s.reachable ? "reachable" : "unreachable") + "\"><td>" +
                 Html(s.directory) + "</td><td>" + (s.reachable ? "yes" : "no") + "</td><td>" +
                 (s.lastTest ? HtmlTime(FormatIsoLocalWithOffset(s.lastTest->date, s.lastTest->time),
                                        formats.ShortDate(s.lastTest->date) + " " + FormatHhMmSs(s.lastTest->time),
                                        "date-time")
                             : std::string(s.reachable ? "none" : "")) +
                 "</td><td>" + (s.hasLog ? Grouped(s.logBytes) + " bytes" : std::string(s.reachable ? "no log" : "")) +
                 "</td>" + TesterCells(s.tester, formats) + "</tr>";
        }
        // The span is the eight header columns and has to change with them.
        if (stations.empty()) b += "<tr><td colspan=\"8\">NetList.txt names no station.</td></tr>";
        b += "</tbody></table></div>";
    }
    Page page;
    page.title = "Stations";
    page.company = company;
    page.section = PageSection::Stations;
    page.body = std::move(b);
    return RenderPage(page);
}

std::string RenderCompanyStationsPage(const std::vector<StoredStation>& stations, const std::string& company,
                                      const std::vector<StoredStationTester>& testers) {
    std::string b = "<h1>Stations</h1>";
    b += "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"Stations\">"
         "<table id=\"stations\"><thead><tr><th>Plant</th><th>Station</th><th>Last test</th><th>Last sent</th>"
         "<th>In the last hour</th><th>Tester</th><th>Last verification</th><th>Result</th><th>Due</th></tr></thead>"
         "<tbody>";
    // Matches a tester to its row by plant and station together, so equal station names in two
    // plants stay apart. The cells follow TesterCells, but the dates are not written in a
    // station's own formats, as this page gets no DateFormats.
    auto testerCells = [&](const StoredStation& s) {
        if (const StoredStationTester* found = FindStationTester(testers, s.plant, s.station)) {
            const StoredStationTester& t = *found;
            const std::string mark = t.failed    ? " class=\"tester-failed\""
                                     : t.overdue ? " class=\"tester-overdue\""
                                                 : "";
            return "<td" + mark + ">" + Html(t.testerId) + "</td><td>" +
                   (t.lastVerification ? HtmlDateTime(*t.lastVerification) : std::string("none")) + "</td><td" + mark +
                   ">" + (t.failed ? "<strong>FAIL</strong>" : Html(t.result)) + "</td><td" + mark + ">" +
                   HtmlTime(FormatIsoDate(t.due), FormatIsoDate(t.due), "date") +
                   (t.overdue ? " <strong>overdue</strong>" : "") + "</td>";
        }
        return std::string("<td></td><td></td><td></td><td></td>");
    };
    for (const StoredStation& s : stations) {
        // The row class and the cell text both come from sentLastHour, so the two cannot disagree.
        b += "<tr class=\"" + std::string(s.sentLastHour ? "sending" : "silent") + "\" data-station=\"" +
             Html(s.station) + "\"><td>" + Html(s.plant) + "</td><td>" + Html(s.station) + "</td><td>" +
             HtmlDateTime(s.lastTest) + "</td><td>" + HtmlDateTime(s.lastReceived) + "</td><td>" +
             (s.sentLastHour ? "sent tests" : "<strong>silent</strong>") + "</td>" + testerCells(s) + "</tr>";
    }
    // Nine columns here: five for the station and four for the tester.
    if (stations.empty()) b += "<tr><td colspan=\"9\">No station has sent a test yet.</td></tr>";
    b += "</tbody></table></div><p class=\"note\">A station is silent when the database received nothing from it in "
         "the last hour (by the database server's clock).</p>";
    Page page;
    page.title = "Stations";
    page.company = company;
    page.section = PageSection::Stations;
    // Set only for the database form; RenderStationsPage leaves it at its default.
    page.companyView = true;
    page.body = std::move(b);
    return RenderPage(page);
}

}  // namespace tribolog::web

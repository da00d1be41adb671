/*
 * Answers the web requests for the pages and their JSON forms. Register hangs an access check
 * before all routing, then binds each address to a small handler that passes a flag on to a shared
 * answering method, so a page and its /api/ form go through the same checks. Those methods read
 * the database when a company store was given, otherwise the monitor, and refusals go out through
 * Fail. The monitor is shared between requests and guarded by its mutex: the folder's Today and
 * Employee answers hold it from Refresh until the answer is made, while Stations and Reports copy
 * what they need and let go.
 */
#include "web/web_routes.h"

#include <algorithm>
#include <cstdio>

#include "database/company_store.h"
#include "station/station_context.h"
#include "web/api_json.h"
#include "web/basic_auth.h"
#include "web/company_page.h"
#include "web/company_view.h"
#include "web/employee_page.h"
#include "web/page_layout.h"
#include "web/report_runner.h"
#include "web/reports_page.h"
#include "web/static_assets.h"
#include "web/station_monitor.h"
#include "web/stations_page.h"
#include "web/tls_policy.h"
#include "web/today_page.h"
#include "web/web_alerts.h"
#include "web/web_text.h"

namespace tribolog::web {

namespace {

using httplib::Request;
using httplib::Response;

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json";
constexpr int kReportRetrySeconds = 10;
constexpr int kDatabaseRetrySeconds = 15;
constexpr const char* kDatabaseUnavailableText =
    "The database does not answer at the moment; the page will be shown again when it does.";

// A request parameter as the station's Windows-1252 text; empty when absent.
std::string Param(const Request& req, const char* name) {
    // An absent parameter and an empty one look the same to the caller, which suits filters.
    // AnswerReport asks has_param itself where the difference has to reach the parameter check.
    return req.has_param(name) ? FromParameter(req.get_param_value(name)) : std::string();
}

// No route serves a file, but a path that climbs or hides (".." or "." segments, backslashes, NUL) is refused
// before any routing, so nothing later can mistake it for a name.
bool PathAllowed(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    // Starts behind the leading slash and looks at one segment per round. For "/static/../x" the
    // first segment is "static" (1 to 7), the next is ".." (8 to 10), and the path is refused.
    size_t start = 1;
    // Equality is let in so that an empty last segment, as in "/" or after a trailing slash, gets
    // its round too. Empty segments pass, and start moves beyond end each time, so the loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view segment(path.data() + start, end - start);
        if (segment == ".." || segment == ".") return false;
        start = end + 1;
    }
    return true;
}

// A place among the company pages being built, held while the page is made.
class PageSlot {
public:
    // Blocks the request's thread until a place is free. The destructor gives the place back on
    // whichever return the page is left by, so early error answers need no release of their own.
    explicit PageSlot(std::counting_semaphore<64>& slots) : slots_(slots) { slots_.acquire(); }
    ~PageSlot() { slots_.release(); }
    // A copy would release the same place twice and let more pages in than the limit.
    PageSlot(const PageSlot&) = delete;
    PageSlot& operator=(const PageSlot&) = delete;

private:
    std::counting_semaphore<64>& slots_;
};

// Decides the form of an error from the path alone, since CheckAccess refuses requests before any
// handler has chosen JSON or HTML. An error on /reports/download is therefore an HTML page.
bool WantsJson(const Request& req) {
    return req.path.rfind("/api/", 0) == 0;
}

}  // namespace

// The monitor, the report runner and the company store are kept by reference or pointer and must
// outlive this object. The access settings and the company name are copies, so a page can be given
// the name without the monitor's mutex.
WebRoutes::WebRoutes(StationMonitor& monitor, ReportRunner& reports, const WebAccess& access, CompanyStore* company)
    : monitor_(monitor),
      company_(company),
      reports_(reports),
      access_(access),
      auth_(std::make_unique<BasicAuthenticator>(access.user, access.passwordHash)),
      companyName_(monitor.Station().config.CompanyName) {}

// Defined here because the header only declares BasicAuthenticator, and unique_ptr needs the
// complete type to delete it.
WebRoutes::~WebRoutes() = default;

// The handlers registered here capture `this`, so this object must live as long as the server may
// call them.
void WebRoutes::Register(httplib::Server& s) {
    // Names and IDs are personal data: they go only to the password, or to this computer itself.
    httplib::Headers headers = {{"Cache-Control", "no-store"},
                                {"X-Content-Type-Options", "nosniff"},
                                {"Referrer-Policy", "no-referrer"},
                                {"X-Frame-Options", "DENY"},
                                {"Content-Security-Policy",
                                 "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                                 "connect-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'"}};
    // Over TLS the browser is told to come back only over TLS.
    if (access_.Tls()) headers.emplace("Strict-Transport-Security", kStrictTransportSecurity);
    // As defaults the headers go out with refusals and errors as well as with pages. The content
    // policy allows scripts and styles from this server's own addresses only, so an inline script
    // or style added to a page would not take effect; it has to become an asset under /static/.
    s.set_default_headers(std::move(headers));
    s.set_pre_routing_handler([this](const Request& req, Response& res) { return CheckAccess(req, res); });
    s.set_error_handler([this](const Request& req, Response& res) { NotFound(req, res); });
    // Turns a member function into the callable that httplib wants. The inner lambda holds its own
    // copies of `this` and the member pointer, so it stays valid after `route` is gone.
    auto route = [this](void (WebRoutes::*handler)(const Request&, Response&)) {
        return [this, handler](const Request& req, Response& res) { (this->*handler)(req, res); };
    };
    s.Get("/", route(&WebRoutes::Start));
    s.Get("/today", route(&WebRoutes::Today));
    s.Get("/api/today", route(&WebRoutes::TodayApi));
    s.Get("/api/plants", route(&WebRoutes::PlantsApi));
    s.Get("/employee", route(&WebRoutes::Employee));
    s.Get("/api/employee", route(&WebRoutes::EmployeeApi));
    s.Get("/stations", route(&WebRoutes::Stations));
    s.Get("/api/stations", route(&WebRoutes::StationsApi));
    s.Get("/reports", route(&WebRoutes::Reports));
    s.Get("/reports/download", route(&WebRoutes::ReportDownload));
    // The first group is the name that Asset looks up. Only lower-case letters before the ending
    // match, so an asset called "page2.js" would get a 404 until the pattern is widened.
    s.Get(R"(/static/([a-z]+\.(css|js)))", route(&WebRoutes::Asset));
}

void WebRoutes::Stop() {
    if (company_) company_->Stop();
}

void WebRoutes::DatabaseUnavailable(const Request& req, Response& res, const std::string& problem) {
    {
        // Comparing, printing and remembering are one step under the lock, so two requests that
        // fail together for the same reason write one line. The lock ends before the answer is
        // built.
        std::lock_guard<std::mutex> lock(problemMutex_);
        if (problem != lastProblem_) std::fprintf(stderr, "tribolog-web: %s\n", problem.c_str());
        lastProblem_ = problem;
    }
    res.set_header("Retry-After", std::to_string(kDatabaseRetrySeconds));
    Fail(req, res, 503, kDatabaseUnavailableText);
}

// Sets the status and the body; headers such as Retry-After, Allow or the password challenge are
// the caller's to add. It does not end the request, so callers return right after it.
void WebRoutes::Fail(const Request& req, Response& res, int status, const std::string& text) const {
    res.status = status;
    if (WantsJson(req)) {
        res.set_content(ErrorJson(text), kJson);
    } else {
        res.set_content(RenderMessagePage(status == 404 ? "Not found" : "Cannot show this", text, companyName_), kHtml);
    }
}

// Serves a missing password and a wrong one alike, so the two answers do not differ. The result is
// Handled so that CheckAccess can return it directly.
httplib::Server::HandlerResponse WebRoutes::AskForPassword(const Request& req, Response& res) const {
    res.set_header("WWW-Authenticate", "Basic realm=\"Tribolog\", charset=\"UTF-8\"");
    Fail(req, res, 401, "The password of this station's web pages is needed.");
    return httplib::Server::HandlerResponse::Handled;
}

// Goes from the cheapest test to the dearest: method, path, then who is asking. The 405 and 400
// answers are given before any password is asked for, so their texts must hold nothing from the
// station's data. Unhandled at the end is the one result that lets routing go on.
httplib::Server::HandlerResponse WebRoutes::CheckAccess(const Request& req, Response& res) {
    // HEAD is let through because httplib answers it with the GET handlers.
    if (req.method != "GET" && req.method != "HEAD") {
        res.set_header("Allow", "GET, HEAD");
        Fail(req, res, 405, "Nothing can be changed here: the pages only read the station's files.");
        return httplib::Server::HandlerResponse::Handled;
    }
    if (!PathAllowed(req.path)) {
        Fail(req, res, 400, "That address is not one of the pages.");
        return httplib::Server::HandlerResponse::Handled;
    }
    if (access_.PasswordRequired()) {
        const std::string authorization = req.get_header_value("Authorization");
        if (authorization.empty()) return AskForPassword(req, res);
        // A browser sends the same header with every request, also with each poll of the Today
        // page. A remembered one passes without being counted as an attempt and without the slow
        // check.
        if (!auth_->Remembered(authorization)) {
            // Counted before the slow check, so parallel tries cannot pass the limits.
            const auto credentials = ReadBasicCredentials(authorization);
            // A header that cannot be read as credentials is counted too, under an empty user
            // name.
            const LoginLimiter::Attempt attempt =
                logins_.Begin(req.remote_addr, credentials ? credentials->user : std::string());
            // Comes before Verify, so during the waiting time even the right password gets 429.
            if (!attempt.Admitted()) {
                res.set_header("Retry-After", std::to_string(attempt.retryAfter));
                Fail(req, res, 429, "Too many wrong passwords; try again in a few minutes.");
                return httplib::Server::HandlerResponse::Handled;
            }
            if (!credentials || !auth_->Verify(authorization, *credentials)) return AskForPassword(req, res);
            // The limiter hears of success only here; after a wrong password the attempt stays as
            // Begin counted it.
            logins_.Succeeded(attempt);
        }
    } else if (!IsLoopbackAddress(req.remote_addr) || !IsLoopbackHost(req.get_header_value("Host"))) {
        // Without a password both the sender's address and the Host name must be local. The
        // address alone would not do: a foreign site's name that resolves to this computer also
        // arrives from a loopback address, but carries that name as Host.
        Fail(req, res, 403, "These pages are for this computer only.");
        return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
}

// httplib calls this for error answers that handlers made as well, so a body already written by
// Fail is left as it is. An empty 404 comes from an unknown address or from Asset.
void WebRoutes::NotFound(const Request& req, Response& res) {
    if (res.status == 404 && res.body.empty()) Fail(req, res, 404, "There is no such page.");
}

void WebRoutes::Start(const Request& req, Response& res) {
    if (company_) return AnswerCompany(req, res, false);
    AnswerToday(req, res, false);
}
// The route exists without a database too; AnswerCompany then answers 404 with a hint to --db.
void WebRoutes::PlantsApi(const Request& req, Response& res) {
    AnswerCompany(req, res, true);
}
void WebRoutes::Today(const Request& req, Response& res) {
    AnswerToday(req, res, false);
}
void WebRoutes::TodayApi(const Request& req, Response& res) {
    AnswerToday(req, res, true);
}
void WebRoutes::Employee(const Request& req, Response& res) {
    AnswerEmployee(req, res, false);
}
void WebRoutes::EmployeeApi(const Request& req, Response& res) {
    AnswerEmployee(req, res, true);
}
void WebRoutes::Stations(const Request& req, Response& res) {
    AnswerStations(req, res, false);
}
void WebRoutes::StationsApi(const Request& req, Response& res) {
    AnswerStations(req, res, true);
}
void WebRoutes::Reports(const Request& req, Response& res) {
    AnswerReport(req, res, false);
}
// The flag means "as a file" here, not JSON as in the other pairs of handlers.
void WebRoutes::ReportDownload(const Request& req, Response& res) {
    AnswerReport(req, res, true);
}

void WebRoutes::Asset(const Request& req, Response& res) {
    const StaticAsset* asset = FindStaticAsset(req.matches[1]);
    if (!asset) {
        res.status = 404;
        return;
    }
    res.set_content(asset->body, asset->contentType);
}

// An empty state means no filter; an unknown one is refused for the folder and the database alike,
// and AnswerCompanyToday relies on this test.
void WebRoutes::AnswerToday(const Request& req, Response& res, bool json) {
    const TodayFilters filters{Param(req, "workgroup"), Param(req, "name"), Param(req, "state"), Param(req, "plant")};
    if (!filters.state.empty() && !TodayStateNamed(filters.state)) {
        return Fail(req, res, 400,
                    "There is no such state; the states are passed, failed, not-tested, on-leave and "
                    "certificate-expired.");
    }
    // Has to stay ahead of the lock below: AnswerCompanyToday takes the monitor's mutex itself
    // through CompanyToday, and a std::mutex locked twice by one thread hangs.
    if (company_) return AnswerCompanyToday(req, res, json);
    std::lock_guard<std::mutex> lock(monitor_.Mutex());
    monitor_.Refresh();
    // The page's script names the version it shows; while nothing changed it gets only that back.
    const uint64_t version = monitor_.Version() + (alerts_ ? alerts_->Generation() : 0);
    // The sum follows AddTo, which adds the Generation to the list's version. With monitor version
    // 41 and generation 2 a poll with known=43 gets the short answer; a pass that changes the
    // alerts makes it 44 and the full list is sent. The comparison is by text, and the HTML page
    // is always sent whole.
    if (json && req.has_param("known") && req.get_param_value("known") == std::to_string(version)) {
        return res.set_content(UnchangedJson(version), kJson);
    }
    TodayList list = FolderTodayList(monitor_, filters);
    if (alerts_) alerts_->AddTo(list);
    if (json) {
        res.set_content(TodayJson(list, filters), kJson);
    } else {
        res.set_content(RenderTodayPage(list, filters, companyName_), kHtml);
    }
}

// Copies what the database pages need from the monitor, so the lock is not held while the database
// is read. It must not be called with the monitor's mutex already held.
WebRoutes::CompanyDate WebRoutes::CompanyToday() {
    std::lock_guard<std::mutex> lock(monitor_.Mutex());
    const Date day = monitor_.Station().clock.Today();
    return {day, monitor_.Station().formats.LongDate(day), monitor_.Station().config.IgnoreWorkGroup};
}

void WebRoutes::AnswerCompanyToday(const Request& req, Response& res, bool json) {
    // Taken before the day is read, so requests that wait their turn do not yet hold a day's data.
    const PageSlot slot(companyPages_);
    const TodayFilters filters{Param(req, "workgroup"), Param(req, "name"), Param(req, "state"), Param(req, "plant")};
    const CompanyDate today = CompanyToday();
    CompanyDay day;
    if (const Result<void> read = ReadCompanyDay(*company_, today.day, filters.plant, day); !read) {
        return DatabaseUnavailable(req, res, read.Message());
    }
    // A plant name that is not listed exactly so gets a 404 instead of an empty list that would
    // look like a quiet day.
    if (!filters.plant.empty() && std::find(day.plants.begin(), day.plants.end(), filters.plant) == day.plants.end()) {
        return Fail(req, res, 404, "No plant of that name has employees in the database.");
    }
    TodayList list = CompanyTodayList(day, filters, today.ignoredGroup, today.label);
    if (alerts_) alerts_->AddTo(list, filters.plant);
    // Has to follow AddTo, or new alerts would go unnoticed by the poll. Unlike in the folder view
    // the version is known only after the day was read, so a match saves the rendering and the
    // sending but not the reading.
    if (json && req.has_param("known") && req.get_param_value("known") == std::to_string(list.version)) {
        return res.set_content(UnchangedJson(list.version), kJson);
    }
    // The same list asked for again (another coordinator, the next poll) gets the answer made before.
    std::string key = std::string(json ? "json" : "html") + '\n' + filters.workGroup + '\n' + filters.name + '\n' +
                      filters.state + '\n' + filters.plant;
    // The plants read are part of the key as well as the filters. JSON for work group Mill and
    // plant North, with North and South in the day, gives json/Mill///North/North/South, where /
    // stands for the line break; empty filters keep their separator, so a name cannot pass for a
    // state.
    for (const std::string& p : day.plants) key += '\n' + p;
    std::shared_ptr<const std::string> answer = answers_.Find(key, list.version, day.employees);
    // Two requests that miss at the same time both render the list and both hand it to Keep. The
    // shared pointer keeps the text alive here whatever the cache does with its own entry.
    if (!answer) {
        answer = std::make_shared<const std::string>(json ? TodayJson(list, filters)
                                                          : RenderTodayPage(list, filters, companyName_));
        answers_.Keep(key, list.version, day.employees, answer);
    }
    res.set_content(*answer, json ? kJson : kHtml);
}

void WebRoutes::AnswerCompany(const Request& req, Response& res, bool json) {
    if (!company_) return Fail(req, res, 404, "The company view reads the database: start tribolog-web with --db.");
    // The same places as in AnswerCompanyToday, so the limit counts both kinds of page together.
    const PageSlot slot(companyPages_);
    const CompanyDate today = CompanyToday();
    const Result<std::vector<PlantCounts>> counted =
        ReadCompanyCounts(*company_, today.day, today.ignoredGroup, &counts_);
    if (!counted) return DatabaseUnavailable(req, res, counted.Message());
    const std::vector<PlantCounts>& plants = *counted;
    if (json) {
        res.set_content(PlantsJson(FormatIsoDate(today.day), plants), kJson);
    } else {
        res.set_content(RenderCompanyPage(plants, today.day, today.label, companyName_), kHtml);
    }
}

void WebRoutes::AnswerEmployee(const Request& req, Response& res, bool json) {
    if (Param(req, "name").empty()) {
        return Fail(req, res, 400,
                    "The address names no employee: add ?name=Last, First (as the employee file has it).");
    }
    if (company_) {
        const CompanyDate today = CompanyToday();
        const auto period = ReadPeriod(Param(req, "from"), Param(req, "to"), today.day);
        if (!period) return Fail(req, res, 400, period.Message());
        const Result<std::optional<EmployeeView>> found =
            ReadCompanyEmployee(*company_, Param(req, "name"), Param(req, "plant"), *period);
        // Two different failures: no Result means the database could not be read (503), while a
        // Result holding an empty optional means it was read and knows nobody of that name (404).
        if (!found) return DatabaseUnavailable(req, res, found.Message());
        const std::optional<EmployeeView>& view = *found;
        if (!view) return Fail(req, res, 404, "No plant lists anybody of that name.");
        if (json) return res.set_content(EmployeeJson(*view), kJson);
        // Needed only for the station's formats, so it is taken after the database read, and JSON
        // answers do without it.
        std::lock_guard<std::mutex> lock(monitor_.Mutex());
        return res.set_content(RenderEmployeePage(*view, monitor_.Station().formats, companyName_), kHtml);
    }
    std::lock_guard<std::mutex> lock(monitor_.Mutex());
    monitor_.Refresh();
    // Uses the day the tally stands at, not the clock as the database branch does, so Refresh has
    // to come first.
    const auto period = ReadPeriod(Param(req, "from"), Param(req, "to"), monitor_.Tally().Day());
    if (!period) return Fail(req, res, 400, period.Message());
    const auto view = MakeEmployeeView(monitor_, Param(req, "name"), *period);
    if (!view) return Fail(req, res, 404, "Nobody of that name is in the employee file.");
    if (json) {
        res.set_content(EmployeeJson(*view), kJson);
    } else {
        res.set_content(RenderEmployeePage(*view, monitor_.Station().formats, companyName_), kHtml);
    }
}

void WebRoutes::AnswerStations(const Request& req, Response& res, bool json) {
    if (company_) {
        const auto stations = company_->ReadStations();
        if (!stations) return DatabaseUnavailable(req, res, stations.Message());
        // A database not yet brought up to the testers' schema (db init) shows the stations without them.
        const auto read = company_->ReadStationTesters();
        const std::vector<StoredStationTester> testers = read ? *read : std::vector<StoredStationTester>{};
        if (json) return res.set_content(CompanyStationsJson(*stations, testers), kJson);
        return res.set_content(RenderCompanyStationsPage(*stations, companyName_, testers), kHtml);
    }
    // Filled under a short lock and then used without it while the folders are read.
    StationConfig config;
    SiteSettings site;
    Date today;
    {
        std::lock_guard<std::mutex> lock(monitor_.Mutex());
        config = monitor_.Station().config;
        site = monitor_.Station().site;
        today = monitor_.Station().clock.Today();
    }
    // Station folders may be slow network mounts: looked at without holding up the other pages.
    bool found = false;
    // `found` reports whether there is a station list at all; the renderers get it too, so they
    // can tell a single station from an empty list.
    auto list = ReadStationOverview(config.AppDir, today.year, &found, today);
    // A folder without NetList.txt is one station: its own tester is shown when it registers one.
    if (!found) {
        if (auto own = ReadOwnStation(config, site, today.year, today)) list.push_back(std::move(*own));
    }
    if (json) {
        res.set_content(StationsJson(list, found), kJson);
    } else {
        // Locked a second time just for the formats; the JSON form needs none.
        std::lock_guard<std::mutex> lock(monitor_.Mutex());
        res.set_content(RenderStationsPage(list, found, monitor_.Station().formats, companyName_), kHtml);
    }
}

// Reports: parameters checked against a copy of the station's settings and employees, the report built from them.
void WebRoutes::AnswerReport(const Request& req, Response& res, bool download) {
    // The values are filled by position, so their order must follow the members of ReportForm.
    // They are kept as entered, so that the page can show them again beside a report or an error.
    ReportForm form{Param(req, "kind"),  Param(req, "date"), Param(req, "from"),      Param(req, "to"),
                    Param(req, "month"), Param(req, "year"), Param(req, "workgroup"), Param(req, "employee")};
    StationConfig config;
    EmployeeTable table;
    Date reportDay;
    {
        std::lock_guard<std::mutex> lock(monitor_.Mutex());
        monitor_.Refresh();
        config = monitor_.Station().config;
        table = monitor_.Station().employees;
        reportDay = monitor_.Station().clock.Today();
    }
    // The page opened without a kind is just the form; a download without one goes on to the
    // parameter check.
    if (!download && form.kind.empty()) {
        return res.set_content(RenderReportsPage(form, table, nullptr, "", companyName_), kHtml);
    }
    const Result<ReportParameters> parameters = ReadReportParameters(
        [&](const char* name) -> std::optional<std::string> {
            if (!req.has_param(name)) return std::nullopt;
            return FromParameter(req.get_param_value(name));
        },
        table, reportDay);
    if (!parameters) {
        // A download has no form to return to and gets the plain error page, while the Reports
        // page shows the message with the entries still filled in.
        if (download) return Fail(req, res, 400, parameters.Message());
        res.status = 400;
        return res.set_content(RenderReportsPage(form, table, nullptr, parameters.Message(), companyName_), kHtml);
    }
    const std::optional<ReportOutput> made = reports_.Run(config, table, monitor_.Station().clock, *parameters);
    // Nothing comes back when the runner takes no further report at the moment; the browser is
    // told when to ask again.
    if (!made) {
        res.set_header("Retry-After", std::to_string(kReportRetrySeconds));
        return Fail(req, res, 503, "Other reports are being made; try again in a moment.");
    }
    const ReportOutput& output = *made;
    if (!download) return res.set_content(RenderReportsPage(form, table, &output, "", companyName_), kHtml);
    // Anything other than exactly "csv" gives the text form, so format=CSV downloads a .TXT file.
    const bool csv = req.get_param_value("format") == "csv";
    const std::string file = std::string(parameters->report->fileBase) + (csv ? ".CSV" : ".TXT");
    res.set_header("Content-Disposition", "attachment; filename=\"" + file + "\"");
    const char* type = csv ? "text/csv; charset=windows-1252" : "text/plain; charset=windows-1252";
    // Shared because the content provider runs after this method has returned and `made` is gone;
    // its captured copy keeps the file until then. When there is no file, the report is held in
    // memory and sent from there.
    const std::shared_ptr<const MadeReportFile> whole = csv ? output.csvFile : output.txtFile;
    if (!whole) return res.set_content(csv ? output.csv : output.txt, type);
    // From the file a piece at a time, whatever the report's size; the file goes when the answer is sent.
    res.set_content_provider(static_cast<size_t>(whole->Size()), type,
                             [whole](size_t offset, size_t length, httplib::DataSink& sink) {
                                 // Each call reads at most 256 << 10 = 262144 bytes, so a report
                                 // of 600000 bytes goes out as 262144, 262144 and 75712 when each
                                 // read is full. An empty piece returns false, which ends the
                                 // transfer instead of asking for the same offset again and again.
                                 const std::string piece = whole->Read(offset, std::min<size_t>(length, 256 << 10));
                                 return !piece.empty() && sink.write(piece.data(), piece.size());
                             });
}

}  // namespace tribolog::web

#include "web/web_server.h"

#include <httplib.h>

#include "station/station_context.h"
#include "web/api_json.h"
#include "web/basic_auth.h"
#include "web/employee_page.h"
#include "web/page_layout.h"
#include "web/report_runner.h"
#include "web/reports_page.h"
#include "web/static_assets.h"
#include "web/station_monitor.h"
#include "web/stations_page.h"
#include "web/today_page.h"
#include "web/web_text.h"

namespace tribolog::web {

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json";

// A request parameter as the station's Windows-1252 text; empty when absent.
std::string Param(const httplib::Request& req, const char* name) {
    return req.has_param(name) ? FromParameter(req.get_param_value(name)) : std::string();
}

// No route serves a file, but a path that climbs or hides (".." or "." segments, backslashes, NUL) is refused
// before any routing, so nothing later can mistake it for a name.
bool PathAllowed(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view segment(path.data() + start, end - start);
        if (segment == ".." || segment == ".") return false;
        start = end + 1;
    }
    return true;
}

bool WantsJson(const httplib::Request& req) {
    return req.path.rfind("/api/", 0) == 0;
}

void Fail(const httplib::Request& req, httplib::Response& res, int status, const std::string& text,
          const std::string& company) {
    res.status = status;
    if (WantsJson(req)) {
        res.set_content(ErrorJson(text), kJson);
    } else {
        res.set_content(RenderMessagePage(status == 404 ? "Not found" : "Cannot show this", text, company), kHtml);
    }
}

}  // namespace

WebServer::WebServer(StationMonitor& monitor, ReportRunner& reports, const WebAccess& access)
    : monitor_(monitor), reports_(reports), access_(access) {
    auth_ = std::make_unique<BasicAuthenticator>(access.user, access.passwordHash);
    if (access.Tls()) {
        server_ = std::make_unique<httplib::SSLServer>(access.certificate.c_str(), access.key.c_str());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    Route();
}

WebServer::~WebServer() = default;

bool WebServer::IsValid() const {
    return server_->is_valid();
}

int WebServer::Bind() {
    if (access_.port == 0) return server_->bind_to_any_port(access_.address);
    return server_->bind_to_port(access_.address, access_.port) ? access_.port : -1;
}

bool WebServer::Run() {
    return server_->listen_after_bind();
}

void WebServer::Stop() {
    server_->stop();
}

void WebServer::Route() {
    httplib::Server& s = *server_;
    company_ = monitor_.Station().config.CompanyName;

    // Names and IDs are personal data: they go only to the password, or to this computer itself.
    s.set_default_headers({{"Cache-Control", "no-store"},
                           {"X-Content-Type-Options", "nosniff"},
                           {"Referrer-Policy", "no-referrer"},
                           {"X-Frame-Options", "DENY"},
                           {"Content-Security-Policy",
                            "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                            "connect-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'"}});
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        return Refused(req, res) ? httplib::Server::HandlerResponse::Handled
                                 : httplib::Server::HandlerResponse::Unhandled;
    });
    s.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (res.status == 404 && res.body.empty()) Fail(req, res, 404, "There is no such page.", company_);
    });

    // A page and its twin: the same handler, told which of the two was asked for.
    using Handler = void (WebServer::*)(const httplib::Request&, httplib::Response&, bool);
    auto route = [&](const char* path, Handler handler, bool flag) {
        s.Get(path, [this, handler, flag](const httplib::Request& req, httplib::Response& res) {
            (this->*handler)(req, res, flag);
        });
    };
    route("/", &WebServer::Today, false);
    route("/api/today", &WebServer::Today, true);
    route("/employee", &WebServer::Employee, false);
    route("/api/employee", &WebServer::Employee, true);
    route("/stations", &WebServer::Stations, false);
    route("/api/stations", &WebServer::Stations, true);
    route("/reports", &WebServer::Report, false);
    route("/reports/download", &WebServer::Report, true);
    s.Get(R"(/static/([a-z]+\.(css|js)))", &WebServer::Asset);
}

bool WebServer::Refused(const httplib::Request& req, httplib::Response& res) {
    if (req.method != "GET" && req.method != "HEAD") {
        res.set_header("Allow", "GET, HEAD");
        Fail(req, res, 405, "Nothing can be changed here: the pages only read the station's files.", company_);
        return true;
    }
    if (!PathAllowed(req.path)) {
        Fail(req, res, 400, "That address is not one of the pages.", company_);
        return true;
    }
    if (access_.PasswordRequired()) {
        if (!auth_->Check(req.get_header_value("Authorization"))) {
            res.set_header("WWW-Authenticate", "Basic realm=\"Tribolog\", charset=\"UTF-8\"");
            Fail(req, res, 401, "The password of this station's web pages is needed.", company_);
            return true;
        }
    } else if (!IsLoopbackAddress(req.remote_addr) || !IsLoopbackHost(req.get_header_value("Host"))) {
        Fail(req, res, 403, "These pages are for this computer only.", company_);
        return true;
    }
    return false;
}

void WebServer::Today(const httplib::Request& req, httplib::Response& res, bool json) {
    const std::string group = Param(req, "workgroup"), name = Param(req, "name");
    std::lock_guard<std::mutex> lock(monitor_.Mutex());
    monitor_.Refresh();
    // The page's script names the version it shows; while nothing changed it gets only that back.
    if (json && req.has_param("known") && req.get_param_value("known") == std::to_string(monitor_.Version())) {
        return res.set_content(UnchangedJson(monitor_.Version()), kJson);
    }
    const auto entries = TodayEntries(monitor_.Station().employees, monitor_.Tally(), group,
                                      monitor_.Station().config.IgnoreWorkGroup, name);
    if (json) {
        res.set_content(TodayJson(monitor_, entries, group, name), kJson);
    } else {
        res.set_content(RenderTodayPage(monitor_, entries, group, name), kHtml);
    }
}

void WebServer::Employee(const httplib::Request& req, httplib::Response& res, bool json) {
    std::lock_guard<std::mutex> lock(monitor_.Mutex());
    monitor_.Refresh();
    std::string error;
    const auto period = ReadPeriod(Param(req, "from"), Param(req, "to"), monitor_.Tally().Day(), error);
    if (!period) return Fail(req, res, 400, error, company_);
    const auto view = MakeEmployeeView(monitor_, Param(req, "name"), *period);
    if (!view) return Fail(req, res, 404, "Nobody of that name is in the employee file.", company_);
    if (json) {
        res.set_content(EmployeeJson(*view), kJson);
    } else {
        res.set_content(RenderEmployeePage(*view, monitor_.Station().formats, company_), kHtml);
    }
}

void WebServer::Stations(const httplib::Request&, httplib::Response& res, bool json) {
    std::string appDir;
    int year = 0;
    {
        std::lock_guard<std::mutex> lock(monitor_.Mutex());
        appDir = monitor_.Station().config.AppDir;
        year = monitor_.Station().clock.Today().year;
    }
    // Station folders may be slow network mounts: looked at without holding up the other pages.
    bool found = false;
    const auto list = ReadStationOverview(appDir, year, &found);
    if (json) {
        res.set_content(StationsJson(list, found), kJson);
    } else {
        std::lock_guard<std::mutex> lock(monitor_.Mutex());
        res.set_content(RenderStationsPage(list, found, monitor_.Station().formats, company_), kHtml);
    }
}

// Reports: parameters checked against a copy of the station, the generator run on that copy.
void WebServer::Report(const httplib::Request& req, httplib::Response& res, bool download) {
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
    if (!download && form.kind.empty()) {
        return res.set_content(RenderReportsPage(form, table, nullptr, "", company_), kHtml);
    }
    ReportParameters parameters;
    const auto error = ReadReportParameters(
        [&](const char* name) -> std::optional<std::string> {
            if (!req.has_param(name)) return std::nullopt;
            return FromParameter(req.get_param_value(name));
        },
        table, reportDay, parameters);
    if (error) {
        if (download) return Fail(req, res, 400, *error, company_);
        res.status = 400;
        return res.set_content(RenderReportsPage(form, table, nullptr, *error, company_), kHtml);
    }
    const ReportOutput output = reports_.Run(config, table, monitor_.Station().clock, parameters);
    if (!download) return res.set_content(RenderReportsPage(form, table, &output, "", company_), kHtml);
    const bool csv = req.get_param_value("format") == "csv";
    const std::string file = std::string(parameters.kind->fileBase) + (csv ? ".CSV" : ".TXT");
    res.set_header("Content-Disposition", "attachment; filename=\"" + file + "\"");
    res.set_content(csv ? output.csv : output.txt,
                    csv ? "text/csv; charset=windows-1252" : "text/plain; charset=windows-1252");
}

void WebServer::Asset(const httplib::Request& req, httplib::Response& res) {
    const StaticAsset* asset = FindStaticAsset(req.matches[1]);
    if (!asset) {
        res.status = 404;
        return;
    }
    res.set_content(asset->body, asset->contentType);
}

}  // namespace tribolog::web

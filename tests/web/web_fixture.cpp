#include "web/web_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "base/file_util.h"
#include "employees/employee_file.h"
#include "station/settings_file.h"
#include "support/prepared_program.h"
#include "support/run_program.h"

namespace tribolog::test {

WebStation::WebStation(DateTime now) : TestStation(now) {
    std::string folder = dir.Path();
    folder.pop_back();
    ReadStationSettings(station, folder);  // no TRIBOLOG.INI: the defaults, every file in the folder
}

// The reference points into `rows`, so the next Add may invalidate it; change the record before
// adding another.
EmployeeRecord& WebStation::Add(const std::string& last, const std::string& first, const std::string& id, int wrist,
                                int foot) {
    EmployeeRecord r;
    r.LastName = last;
    r.FirstName = first;
    r.FullName = last + ", " + first;
    r.Id = id;
    r.WristRequired = wrist;
    r.FootRequired = foot;
    r.StatusStart = r.StatusStop = Date{2004, 1, 1};
    r.CertExpiration = Date{2010, 1, 1};
    rows.push_back(r);
    return rows.back();
}

// Rewrites the whole file from `rows`; changes made to a record afterwards need another call.
void WebStation::SaveNames() {
    std::string text = NamesFileHeader();
    for (const EmployeeRecord& r : rows) text += FormatEmployeeLine(r) + "\r\n";
    ReplaceFile(dir.File("Names.txt"), text);
}

std::string WebStation::LogLine(const std::string& fullName, const std::string& id, const std::string& date,
                                const std::string& time, const std::string& results) {
    std::string name = fullName, ident = id;
    // Short fields are padded and long ones are not cut: "Doe, Jane" gets 11 spaces to fill its 20
    // columns.
    if (name.size() < 20) name.resize(20, ' ');
    if (ident.size() < 19) ident.resize(19, ' ');
    return name + ", " + ident + ", " + date + ", " + time + ", " + results + "\r\n";
}

void WebStation::Log(const std::string& fullName, const std::string& id, const std::string& date,
                     const std::string& time, const std::string& results) {
    AppendToFile(LogPath(), LogLine(fullName, id, date, time, results));
}

StartedWeb::StartedWeb(const std::vector<std::string>& args, const std::string& input, const TempDir& dir) {
    const std::string program = std::string(TRIBOLOG_BIN_DIR) + "/tribolog-web";
    dir.Write(".stdin", input);
    const std::string stdinPath = dir.File(".stdin");
    const PreparedProgram prepared(program, args, {"LC_ALL=C"});
    int out[2];
    if (::pipe(out) != 0) return;
    pid = ::fork();
    if (pid == 0) {
        ::dup2(::open(stdinPath.c_str(), O_RDONLY), 0);
        ::dup2(out[1], 1);
        ::close(out[0]);
        prepared.Exec();
    }
    ::close(out[1]);
    stdout_ = ::fdopen(out[0], "r");
}

StartedWeb::~StartedWeb() {
    if (pid > 0) Wait(SIGKILL);
    if (stdout_) std::fclose(stdout_);
}

std::string StartedWeb::Line() {
    char buffer[512];
    if (!stdout_ || !std::fgets(buffer, sizeof buffer, stdout_)) return "";
    std::string line = buffer;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

// With 0 this blocks until the child ends by itself; death by a signal gives -1.
int StartedWeb::Wait(int signal) {
    if (signal) ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int StartedWeb::ServingPort() {
    const std::string line = Line();
    const std::string start = "Serving http://127.0.0.1:";
    if (line.rfind(start, 0) != 0) return -1;
    // stoi stops at the slash after the digits: "40123/" gives 40123.
    return std::stoi(line.substr(start.size()));
}

long StartedWeb::ResidentKib() const {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
    }
    return -1;
}

std::vector<std::string> RowStatesOfPage(const std::string& html) {
    std::vector<std::string> states;
    const std::string marker = "<tr data-name=\"";
    for (size_t at = html.find(marker); at != std::string::npos; at = html.find(marker, at + 1)) {
        const size_t state = html.find("data-state=\"", at) + 12;
        states.push_back(html.substr(state, html.find('"', state) - state));
    }
    return states;
}

}  // namespace tribolog::test

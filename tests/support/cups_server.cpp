/*
 * Runs a private cupsd out of a scratch folder and reads printed jobs back from its spool. The
 * constructor writes the configuration, forks the daemon, waits for its socket, adds the queues
 * with lpadmin and only then points CUPS_SERVER at that socket. Each early return on the way
 * leaves its reason in problem_. Jobs pairs control files with document files in the spool, and
 * the destructor stops the daemon before it deletes the folder.
 */
#include "support/cups_server.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/prepared_program.h"

namespace tribolog::test {

namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kLpadmin = "/usr/sbin/lpadmin";

// Needs at least the program path in `args`. Gives the child's exit status, or -1 when the fork or
// the wait fails or a signal ended the child, so a caller can treat anything but 0 as failure.
int Run(const std::vector<std::string>& args) {
    const PreparedProgram prepared(args.front(), std::vector<std::string>(args.begin() + 1, args.end()));
    const pid_t pid = ::fork();
    if (pid == 0) prepared.Exec();
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// The text value of the IPP attribute `name` in a CUPS job control file: value tag, name length, name, value
// length, value.
std::string Attribute(const std::string& control, const std::string& name) {
    // Takes the first place where the name's bytes occur, without walking the attributes before
    // it.
    const size_t at = control.find(name);
    // Both length bytes must lie inside the text; this also keeps the substr below from starting
    // past the end.
    if (at == std::string::npos || at + name.size() + 2 > control.size()) return "";
    const size_t lengthAt = at + name.size();
    // The length is big-endian: bytes 0x01 0x04 give 1 * 256 + 4 = 260. The casts keep bytes from
    // 0x80 up from turning negative where char is signed.
    const size_t length =
        static_cast<unsigned char>(control[lengthAt]) * 256u + static_cast<unsigned char>(control[lengthAt + 1]);
    // A length that runs past the end is cut to what is there.
    return control.substr(lengthAt + 2, length);
}

}  // namespace

bool CupsServer::Installed() {
    return ::access(kCupsd, X_OK) == 0 && ::access(kLpadmin, X_OK) == 0;
}

CupsServer::CupsServer(const std::vector<std::string>& printers) {
    if (!Installed()) {
        problem_ = "cupsd is not installed";
        return;
    }
    // A writable array, because mkdtemp replaces the X's in place.
    char name[] = "/tmp/tribolog-cups-XXXXXX";
    if (!::mkdtemp(name)) {
        problem_ = "no scratch folder";
        return;
    }
    // Set only once the folder exists, since the destructor deletes whatever is named here.
    // mkdtemp creates it with mode 0700, so the chmod lets other users enter it.
    folder_ = name;
    ::chmod(folder_.c_str(), 0755);
    for (const char* sub : {"spool", "tmp", "cache", "state", "ppd"})
        std::filesystem::create_directory(folder_ + "/" + sub);
    const std::string socket = folder_ + "/cups.sock";
    // The two Preserve settings matter to Jobs: without them cupsd may drop the document and
    // control files of finished jobs.
    WriteText(folder_ + "/cupsd.conf", "Listen " + socket +
                                           "\nLogLevel warn\nPreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                                           "Browsing No\n<Location />\n  Order allow,deny\n  Allow all\n"
                                           "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                           "  </Limit>\n</Policy>\n");
    // FileDevice Yes is what lets the queues below use a file: device.
    WriteText(folder_ + "/cups-files.conf", "ServerRoot " + folder_ + "\nRequestRoot " + folder_ + "/spool\nTempDir " +
                                                folder_ + "/tmp\nCacheDir " + folder_ + "/cache\nStateDir " + folder_ +
                                                "/state\nDataDir /usr/share/cups\n"
                                                "ServerBin /usr/lib/cups\nAccessLog " +
                                                folder_ + "/access_log\nErrorLog " + folder_ + "/error_log\nPageLog " +
                                                folder_ + "/page_log\nPrintcap " + folder_ +
                                                "/printcap\nFileDevice Yes\n");
    // With -f the daemon stays in the foreground, so pid_ is cupsd itself and the destructor can
    // signal and reap it.
    const PreparedProgram cupsd(kCupsd, {"-f", "-c", folder_ + "/cupsd.conf", "-s", folder_ + "/cups-files.conf"});
    pid_ = ::fork();
    if (pid_ == 0) cupsd.Exec();
    // The socket's appearance is the sign that cupsd is up; 100 rounds of 50 ms give it about 5
    // seconds.
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!std::filesystem::exists(socket)) {
        problem_ = "cupsd did not start (see " + folder_ + "/error_log)";
        return;
    }
    for (const std::string& p : printers) {
        // The server is named with -h because CUPS_SERVER is not set yet. After -p, -E enables the
        // queue and makes it accept jobs; before it, lpadmin would read -E as a request for
        // encryption.
        if (Run({kLpadmin, "-h", socket, "-p", p, "-E", "-v", "file:///dev/null"}) != 0) {
            problem_ = "lpadmin could not add " + p;
            return;
        }
    }
    if (!printers.empty() && Run({kLpadmin, "-h", socket, "-d", printers.front()}) != 0) {
        problem_ = "lpadmin could not make " + printers.front() + " the default";
        return;
    }
    // The value is copied before setenv replaces it, as the pointer from getenv may not survive
    // that.
    if (const char* old = ::getenv("CUPS_SERVER")) {
        hadServer_ = true;
        oldServer_ = old;
    }
    ::setenv("CUPS_SERVER", socket.c_str(), 1);
}

CupsServer::~CupsServer() {
    // The flag decides, not the text, so a variable that was set but empty comes back as empty
    // rather than unset.
    if (hadServer_) {
        ::setenv("CUPS_SERVER", oldServer_.c_str(), 1);
    } else {
        ::unsetenv("CUPS_SERVER");
    }
    // Waiting for the exit keeps cupsd from writing into the folder while it is being deleted.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    if (!folder_.empty()) {
        // With an error code a failed removal is ignored instead of thrown out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

// Scans the spool about every 100 ms until `count` jobs are there or the time is up, so the result
// can hold fewer or more than `count`. At least one scan is made, even with `seconds` at 0.
std::vector<CupsServer::Job> CupsServer::Jobs(size_t count, int seconds) const {
    std::vector<Job> jobs;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    do {
        // Each pass rebuilds the list from scratch; otherwise jobs seen earlier would appear
        // twice.
        jobs.clear();
        std::vector<std::string> controls;
        std::error_code error;
        // With the error code, a spool that cannot be opened yields no entries instead of an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/spool", error)) {
            const std::string file = entry.path().filename().string();
            if (file.size() > 1 && file[0] == 'c' && std::isdigit(static_cast<unsigned char>(file[1]))) {
                controls.push_back(entry.path().string());
            }
        }
        // Directory order is unspecified. CUPS pads job numbers with zeros to five digits, so
        // sorting by name gives job order up to 99999.
        std::sort(controls.begin(), controls.end());
        for (const std::string& control : controls) {
            std::ifstream in(control, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            Job job;
            job.name = Attribute(text.str(), "job-name");
            const std::string uri = Attribute(text.str(), "job-printer-uri");
            // A URI ending in /printers/office gives "office"; with no slash, npos + 1 wraps to 0
            // and the whole text is kept.
            job.printer = uri.substr(uri.rfind('/') + 1);
            // Skips the slash and the letter c: .../spool/c00012 gives "00012", and so the first
            // document d00012-001.
            const std::string number = control.substr(control.rfind('/') + 2);
            job.document = folder_ + "/spool/d" + number + "-001";
            // A control file without its document is left out of this pass, and a later pass can
            // still pick it up.
            if (std::filesystem::exists(job.document)) jobs.push_back(job);
        }
        if (jobs.size() >= count) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < until);
    return jobs;
}

}  // namespace tribolog::test

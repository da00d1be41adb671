/*
 * Runs a private PostgreSQL cluster in a scratch folder, reached through a Unix socket there. The
 * constructor writes the superuser's password file, runs initdb, starts the server and creates the
 * tribolog role and database. Spawn launches both programs, waiting for initdb but leaving
 * postgres running under pid_. Tests connect through Url, while Query and Count look in as the
 * superuser. Stop must finish before the folder is deleted or the server is started again.
 */
#include "support/pg_server.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/prepared_program.h"

namespace tribolog::test {

namespace {

// Program names are appended directly, so the trailing slash is needed.
constexpr const char* kBin = "/usr/lib/postgresql/15/bin/";
// Goes both into the file initdb reads and into SuperUrl; the two must agree.
constexpr const char* kSuperPassword = "super-pw";
// PostgreSQL refuses to run as root, so a root test process hands the folder and the child to this
// id.
constexpr uid_t kNobody = 65534;

// Runs `args` as the server's user in `folder`; with `wait` returns the exit status, without the child's pid.
pid_t Spawn(const std::string& folder, const std::vector<std::string>& args, bool wait, const std::string& logPath) {
    // Taken before the fork so that the child can tell whether its parent is still the same.
    const pid_t parent = ::getpid();
    const PreparedProgram prepared(args.front(), std::vector<std::string>(args.begin() + 1, args.end()), {"LC_ALL=C"});
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0) {
            // The order matters: once setuid has given up root, the groups can no longer be
            // changed.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(125);
        }
        // A test that dies leaves no server behind.
        ::prctl(PR_SET_PDEATHSIG, SIGQUIT);
        // The death signal covers only a parent that dies after prctl; one that died earlier shows
        // up as a different parent here. The prctl call comes after the change of user because
        // that change clears the setting.
        if (::getppid() != parent) ::_exit(124);
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        // Opened after the change of user, so a new log belongs to the server's user. O_APPEND
        // keeps the output of earlier runs.
        const int log = ::open(logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0600);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        prepared.Exec();
    }
    // Without `wait` the result is the child's pid; a failed fork gives -1 either way.
    if (!wait || pid < 0) return pid;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // 128 stands for a child ended by a signal, apart from the setup failures 124 to 126 above.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string SuperUrl(const std::string& folder, const std::string& db) {
    // libpq takes a host that starts with a slash as a socket folder. The port then only forms the
    // socket's file name, so servers in different folders can all use 5432.
    return "host=" + folder + " port=5432 dbname=" + db + " user=postgres password=" + kSuperPassword;
}

}  // namespace

PgServer::PgServer() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tribolog-pg-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        problem_ = "mkdtemp failed";
        return;
    }
    folder_ = tmpl;
    if (::geteuid() == 0 && ::chown(folder_.c_str(), kNobody, kNobody) != 0) {
        problem_ = "chown of the server folder failed";
        return;
    }
    // Root, the test's user, still reaches the socket: the folder stays searchable.
    ::chmod(folder_.c_str(), 0711);
    {
        // The inner block closes the stream, so the password is on disk before initdb reads it.
        std::ofstream pw(folder_ + "/pw");
        pw << kSuperPassword << "\n";
    }
    if (::geteuid() == 0 && ::chown((folder_ + "/pw").c_str(), kNobody, kNobody) != 0) return;
    const int initdb =
        Spawn(folder_,
              {std::string(kBin) + "initdb", "-D", folder_ + "/data", "-U", "postgres", "--auth=scram-sha-256",
               "--pwfile=" + folder_ + "/pw", "-E", "UTF8", "--locale=C", "--no-sync"},
              true, folder_ + "/initdb.log");
    // Besides initdb's own codes this can be one from Spawn: 125, for example, means that giving
    // up root failed.
    if (initdb != 0) {
        problem_ = "initdb failed (" + std::to_string(initdb) + "), see " + folder_ + "/initdb.log";
        return;
    }
    if (!Start()) return;
    // The role comes first because the database names it as owner. The statements are sent
    // separately, as CREATE DATABASE cannot run in a transaction block. The doubled quote inside
    // the SQL literal stands for a single one.
    for (const char* sql :
         {"CREATE ROLE tribolog LOGIN CREATEROLE PASSWORD 's3cret;''pw'", "CREATE DATABASE tribolog OWNER tribolog"}) {
        PGconn* conn = PQconnectdb(SuperUrl(folder_, "postgres").c_str());
        PGresult* result = PQexec(conn, sql);
        // A failed connection ends up here too, since libpq reports a null result as a fatal
        // error. The message is copied before PQfinish frees it.
        if (PQresultStatus(result) != PGRES_COMMAND_OK) problem_ = PQerrorMessage(conn);
        PQclear(result);
        PQfinish(conn);
    }
}

PgServer::~PgServer() {
    Stop();
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

// Carries no password, so the caller has to supply one.
std::string PgServer::Url(const std::string& user) const {
    return "host=" + folder_ + " port=5432 dbname=tribolog user=" + user;
}

bool PgServer::Start() {
    if (pid_ > 0) return true;
    // -k puts the socket into the folder that the connection strings name as host. Turning off
    // fsync and full page writes gives up crash durability for speed.
    pid_ = Spawn(folder_,
                 {std::string(kBin) + "postgres", "-D", folder_ + "/data", "-k", folder_, "-p", "5432", "-c",
                  "listen_addresses=", "-c", "fsync=off", "-c", "full_page_writes=off"},
                 false, folder_ + "/server.log");
    const std::string ping = "host=" + folder_ + " port=5432 dbname=postgres connect_timeout=2";
    for (int i = 0; i < 600; ++i) {
        // PQping needs no valid login, so the string has no user or password. It reports OK only
        // once the server accepts connections, not while it is still starting up.
        if (PQping(ping.c_str()) == PQPING_OK) return true;
        int status = 0;
        // WNOHANG returns the pid only if the server has exited, which ends the wait before its
        // 600 rounds of 50 ms.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    problem_ = "the server did not start, see " + folder_ + "/server.log";
    Stop();
    return false;
}

// SIGINT asks PostgreSQL for a fast shutdown, which disconnects clients; SIGTERM would wait for
// them to leave.
void PgServer::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGINT);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

namespace {

// The server's process and its children (the backends and helpers), found by their parent in /proc.
std::vector<pid_t> ServerProcesses(pid_t server) {
    std::vector<pid_t> pids = {server};
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only the all-digit entries of /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (command) state ppid ...: the command may hold blanks and parentheses, so read after the last ")".
        const size_t close = line.rfind(')');
        // A process may end between the listing and the read; its line is then empty and it is
        // skipped.
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        // From "812 (postgres) S 790 ..." this reads state S and parent 790.
        rest >> state >> parent;
        if (parent == server) pids.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return pids;
}

}  // namespace

// Stopped processes keep their connections open but answer nothing, so clients see a hang rather
// than a disconnect.
void PgServer::Pause() {
    if (pid_ <= 0) return;
    for (pid_t p : ServerProcesses(pid_)) ::kill(p, SIGSTOP);
}

void PgServer::Resume() {
    if (pid_ <= 0) return;
    for (pid_t p : ServerProcesses(pid_)) ::kill(p, SIGCONT);
}

// Opens a new connection for each call and returns the first column only. A failed statement gives
// the same empty list as one without rows, and a NULL becomes an empty string.
std::vector<std::string> PgServer::Query(const std::string& sql) const {
    std::vector<std::string> rows;
    PGconn* conn = PQconnectdb(SuperUrl(folder_, "tribolog").c_str());
    PGresult* result = PQexec(conn, sql.c_str());
    if (PQresultStatus(result) == PGRES_TUPLES_OK) {
        for (int r = 0; r < PQntuples(result); ++r) rows.emplace_back(PQgetvalue(result, r, 0));
    }
    PQclear(result);
    PQfinish(conn);
    return rows;
}

long PgServer::Count(const std::string& sql) const {
    auto rows = Query(sql);
    // -1 means no row or a failed query; a first value that is not a number makes std::stol throw.
    return rows.empty() ? -1 : std::stol(rows[0]);
}

}  // namespace tribolog::test

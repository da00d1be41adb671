#include "base/process_launcher.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "base/file_util.h"

namespace tribolog {

namespace {

// Starts `argv` in `folder` (empty: here) as a grandchild, so it is nobody's zombie and outlives this process;
// false when the first fork failed or the program could not be executed.
bool StartDetached(const std::vector<std::string>& args, const std::string& folder) {
    if (args.empty()) return false;
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int report[2];  // the grandchild's exec failure comes back through it; a successful exec closes it
    if (::pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        if (::fork() != 0) ::_exit(0);
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull >= 0) ::dup2(devNull, 0);
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
            const char failed = 1;
            (void)!::write(report[1], &failed, 1);
            ::_exit(127);
        }
        ::execvp(argv[0], argv.data());
        const char failed = 1;
        (void)!::write(report[1], &failed, 1);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    char failed = 0;
    ssize_t n;
    while ((n = ::read(report[0], &failed, 1)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    return n == 0;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool ProcessLauncher::StartProgram(const std::string& program, const std::vector<std::string>& arguments, bool) {
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    return StartDetached(args, "");
}

bool ProcessLauncher::StartBatchFile(const std::string& path) {
    const std::string resolved = ResolvePath(path);
    if (!FileExists(resolved)) return false;
    return StartDetached({"/bin/sh", resolved}, FolderOf(resolved));
}

bool ProcessLauncher::OpenDocument(const std::string& pathOrUrl) {
    if (pathOrUrl.empty()) return false;
    return StartDetached({"xdg-open", pathOrUrl}, "");
}

}  // namespace tribolog

#include "base/process_launcher.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string_view>

#include "base/file_util.h"
#include "base/text_codec.h"
#include "base/text_util.h"

extern char** environ;

namespace tribolog {

namespace {

// Starts `args` in `folder` (empty: here) with `environment` as a grandchild, so it is nobody's zombie and outlives
// this process; false when the first fork failed or the program could not be executed. Everything the child needs is
// built before the fork: a child of a process with threads must not allocate before exec.
bool StartDetached(const std::vector<std::string>& args, const std::string& folder,
                   const std::vector<std::string>& environment) {
    if (args.empty()) return false;
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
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
        ::execvpe(argv[0], argv.data(), envp.data());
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

// The folder of `path` made absolute; the current folder for a bare name.
std::string AbsoluteFolderOf(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? std::string() : absolute.parent_path().string();
}

// "http://...", "mailto:..." and the like; a Linux path never has a scheme.
bool HasUrlScheme(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!(std::isalnum(c) || c == '+' || c == '-' || c == '.')) return false;
    }
    return true;
}

}  // namespace

bool ProcessLauncher::Start(const std::vector<std::string>& args, const std::string& folder) const {
    std::vector<std::string> environment;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('='));
        if (std::find(withheld_.begin(), withheld_.end(), name) == withheld_.end()) environment.emplace_back(entry);
    }
    return StartDetached(args, folder, environment);
}

bool ProcessLauncher::StartProgram(const std::string& program, const std::vector<std::string>& arguments, bool) {
    // A desktop program decides its own window state; there is no portable way to ask for a minimised one.
    const std::string path = Cp1252ToUtf8(ResolvePath(program));
    if (path.empty()) return false;
    std::vector<std::string> args{path};
    for (const std::string& a : arguments) args.push_back(Cp1252ToUtf8(a));
    return Start(args, "");
}

bool ProcessLauncher::StartBatchFile(const std::string& path) {
    const std::string resolved = ResolvePath(path);
    if (!FileExists(resolved)) return false;
    const std::string file = Cp1252ToUtf8(resolved);
    // Batch files run in their own folder, as the site wrote them to.
    return Start({"/bin/sh", file}, AbsoluteFolderOf(file));
}

bool ProcessLauncher::OpenDocument(const std::string& pathOrUrl) {
    const std::string text = Trim(Cp1252ToUtf8(pathOrUrl));
    if (text.empty()) return false;
    if (HasUrlScheme(text)) return Start({"xdg-open", text}, "");
    const std::string resolved = ResolvePath(Utf8ToCp1252(text));
    if (!FileExists(resolved)) return false;
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(Cp1252ToUtf8(resolved), error).string();
    return Start({"xdg-open", error ? Cp1252ToUtf8(resolved) : absolute}, "");
}

}  // namespace tribolog

#include "smtp_sink.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "base/file_util.h"

namespace tribolog::test {

namespace fs = std::filesystem;

namespace {

std::string Python() {
    return FileExists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

std::string ReadOr(const fs::path& path) {
    std::string text;
    ReadWholeFile(path.string(), text);
    return text;
}

}  // namespace

SmtpSink::SmtpSink() : SmtpSink("", "") {}

SmtpSink::SmtpSink(const std::string& certificateFile, const std::string& keyFile) {
    std::string tmpl = (fs::temp_directory_path() / "tribolog-smtp-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return;
    folder_ = tmpl;
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        const std::string python = Python();
        const std::string script = std::string(TRIBOLOG_SOURCE_DIR) + "/tests/scheduler/smtp_sink.py";
        if (certificateFile.empty()) {
            ::execlp(python.c_str(), python.c_str(), script.c_str(), folder_.c_str(), static_cast<char*>(nullptr));
        } else {
            ::execlp(python.c_str(), python.c_str(), script.c_str(), folder_.c_str(), certificateFile.c_str(),
                     keyFile.c_str(), static_cast<char*>(nullptr));
        }
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    stdinFd_ = toChild[1];
    // Programs started later (device emulators) must not inherit it, or the server never sees its input close.
    ::fcntl(stdinFd_, F_SETFD, FD_CLOEXEC);
    std::string line;
    char c;
    while (::read(fromChild[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(fromChild[0]);
    port_ = std::atoi(line.c_str());
}

SmtpSink::~SmtpSink() {
    if (stdinFd_ >= 0) ::close(stdinFd_);  // the server ends when its input closes
    if (pid_ > 0) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

SmtpSettings SmtpSink::Settings() const {
    SmtpSettings settings;
    settings.url = "smtp://127.0.0.1:" + std::to_string(port_);
    settings.from = "station@example.com";
    return settings;
}

std::vector<ReceivedMail> SmtpSink::Received() const {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(folder_)) folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    std::vector<ReceivedMail> mails;
    for (const fs::path& folder : folders) {
        ReceivedMail mail;
        mail.from = ReadOr(folder / "from");
        mail.to = ReadOr(folder / "to");
        mail.subject = ReadOr(folder / "subject");
        mail.headers = ReadOr(folder / "headers");
        mail.tls = ReadOr(folder / "tls") == "1";
        mail.body = ReadOr(folder / "body");
        std::vector<fs::path> parts;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().rfind("attach-", 0) == 0) parts.push_back(entry.path());
        }
        std::sort(parts.begin(), parts.end());
        for (const fs::path& part : parts) {
            const std::string name = part.filename().string();
            mail.attachments.emplace_back(name.substr(name.find('-', 7) + 1), ReadOr(part));
        }
        mails.push_back(std::move(mail));
    }
    return mails;
}

void SmtpSink::Clear() const {
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
}

}  // namespace tribolog::test

/*
 * Runs a Python mail server as a child process and reads back the mail it took in. The two share
 * one temporary folder: the server gets its path as first argument, and each mail is read from a
 * subfolder there, one file per field. Received leaves the folder as it is, so mails add up until
 * Clear empties it.
 */
#include "smtp_sink.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "base/file_util.h"

namespace tribolog::test {

namespace fs = std::filesystem;

namespace {

std::string ReadOr(const fs::path& path) {
    std::string text;
    // The result of the read is dropped, so a field that can't be read doesn't fail the whole
    // mail.
    ReadWholeFile(path.string(), text);
    return text;
}

}  // namespace

SmtpSink::SmtpSink() : SmtpSink("", "") {}

SmtpSink::SmtpSink(const std::string& certificateFile, const std::string& keyFile) {
    std::string tmpl = (fs::temp_directory_path() / "tribolog-smtp-XXXXXX").string();
    // mkdtemp writes the final name over the Xs in tmpl. If it fails, folder_ stays empty and no
    // server is started.
    if (!::mkdtemp(tmpl.data())) return;
    folder_ = tmpl;
    std::vector<std::string> args = {folder_};
    if (!certificateFile.empty()) {
        args.push_back(certificateFile);
        args.push_back(keyFile);
    }
    peer_ = std::make_unique<PythonPeer>(std::string(TRIBOLOG_SOURCE_DIR) + "/tests/scheduler/smtp_sink.py", args);
    port_ = peer_->Port();
}

SmtpSink::~SmtpSink() {
    peer_.reset();  // the server ends when its input closes
    // With an error code, remove_all reports a failed delete here instead of throwing out of the
    // destructor.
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
    // directory_iterator promises no order, so sorting by path makes the result repeatable.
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
            // The search starts after the 7 characters of "attach-", so "attach-1-a-b.txt" gives
            // "a-b.txt"; without a second hyphen, npos + 1 wraps to 0 and the whole name is kept.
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

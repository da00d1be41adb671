#include "stderr_user_interface.h"

namespace tribolog::cli {

// One message, one line: a line break inside a message (CR LF, CR or LF) is printed as one blank so that a script
// reading standard error sees each message on its own line.
void StderrUserInterface::PrintLine(const std::string& text) {
    std::string line;
    line.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            line += ' ';
        } else {
            line += c;
        }
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), err_);
    std::fflush(err_);
}

void StderrUserInterface::ShowMessageBox(const std::string& text, const std::string&, BoxIcon) {
    ++messagesShown_;
    PrintLine(text);
}

void StderrUserInterface::ShowMessageWindow(const MessageWindowRequest& request) {
    ++messagesShown_;
    PrintLine(request.text);
}

bool StderrUserInterface::AskYesNo(const std::string& text, const std::string&) {
    PrintLine(text);
    return true;
}

bool StderrUserInterface::AskOkCancel(const std::string& text, const std::string&) {
    PrintLine(text);
    return true;
}

std::optional<std::string> StderrUserInterface::InputBox(const std::string& prompt, const std::string&,
                                                         const std::string&) {
    PrintLine(prompt);
    if (inputAnswers_.empty()) return std::nullopt;
    std::string answer = std::move(inputAnswers_.front());
    inputAnswers_.pop_front();
    return answer;
}

std::string StderrUserInterface::AskPassword(const std::string& prompt) {
    PrintLine(prompt);
    return kCancelMarker;
}

}  // namespace tribolog::cli

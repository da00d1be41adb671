/*
 * Each message and question goes through PrintLine to one stream, and the questions return a fixed
 * answer at once, so no caller waits for input.
 */
#include "base/console_user_interface.h"

#include "base/text_codec.h"

namespace tribolog {

void ConsoleUserInterface::PrintLine(const std::string& text) {
    std::string line;
    line.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // A CR LF pair gives one blank: "a\r\nb" becomes "a b", while "a\n\nb" gets two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            line += ' ';
        } else {
            line += c;
        }
    }
    line += '\n';
    if (utf8_) line = Cp1252ToUtf8(line);
    std::fwrite(line.data(), 1, line.size(), err_);
    // The stream handed to the constructor may be buffered; without the flush a line could appear
    // late.
    std::fflush(err_);
}

void ConsoleUserInterface::ShowMessageBox(const std::string& text, const std::string&, BoxIcon) {
    ++messagesShown_;
    PrintLine(text);
}

void ConsoleUserInterface::ShowMessageWindow(const MessageWindowRequest& request) {
    if (!request.information) ++messagesShown_;
    PrintLine(request.text);
}

bool ConsoleUserInterface::AskYesNo(const std::string& text, const std::string&) {
    PrintLine(text);
    return true;
}

bool ConsoleUserInterface::AskOkCancel(const std::string& text, const std::string&) {
    PrintLine(text);
    return true;
}

std::optional<std::string> ConsoleUserInterface::InputBox(const std::string& prompt, const std::string&,
                                                          const std::string&) {
    PrintLine(prompt);
    // The default text is ignored too: the caller sees a cancelled box, not an accepted default.
    return std::nullopt;
}

std::optional<std::string> ConsoleUserInterface::AskPassword(const std::string& prompt) {
    PrintLine(prompt);
    return std::nullopt;
}

}  // namespace tribolog

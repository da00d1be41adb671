#pragma once
// The UserInterface of the programs that run without a window (tribolog-cli, and the companions when no display is
// available, e.g. from cron on a server): every message goes to standard error, one line each, with its exact
// text; questions are answered Yes / OK, and input boxes and password prompts are cancelled, as nobody is there to
// answer (a command takes its answers as options before it runs).

#include <cstdio>
#include <string>

#include "base/user_interface.h"

namespace tribolog {

class ConsoleUserInterface final : public UserInterface {
public:
    explicit ConsoleUserInterface(std::FILE* err = stderr) : err_(err) {}

    void ShowMessageBox(const std::string& text, const std::string& caption, BoxIcon icon) override;
    void ShowMessageWindow(const MessageWindowRequest& request) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    bool AskOkCancel(const std::string& text, const std::string& caption) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& caption,
                                        const std::string& defaultText) override;
    std::optional<std::string> AskPassword(const std::string& prompt) override;
    void SetBusy(bool) override {}
    void DoEvents(int) override {}
    void Beep() override {}

    // Writes one line; line breaks inside the text become blanks so each message stays on one line.
    void PrintLine(const std::string& text);
    // The terminal takes UTF-8: every line is converted from Windows-1252 as it is written.
    void SetUtf8Output(bool utf8) { utf8_ = utf8; }
    // Boxes and message windows shown so far (questions, prompts and information notices not counted).
    int MessagesShown() const { return messagesShown_; }

private:
    std::FILE* err_;
    int messagesShown_ = 0;
    bool utf8_ = false;
};

}  // namespace tribolog

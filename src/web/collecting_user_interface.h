#pragma once
// The UserInterface of a report made for a web page: nobody is there to answer, so every message is kept to be
// shown on the page, questions are answered Yes / OK, input boxes answer what the request pre-loaded, and
// password prompts are cancelled.

#include <deque>
#include <string>
#include <vector>

#include "base/user_interface.h"

namespace tribolog::web {

class CollectingUserInterface final : public UserInterface {
public:
    void ShowMessageBox(const std::string& text, const std::string& caption, BoxIcon icon) override;
    void ShowMessageWindow(const MessageWindowRequest& request) override;
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
    bool AskOkCancel(const std::string&, const std::string&) override { return true; }
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& caption,
                                        const std::string& defaultText) override;
    std::optional<std::string> AskPassword(const std::string&) override { return std::nullopt; }
    void SetBusy(bool) override {}
    void DoEvents(int) override {}
    void Beep() override {}

    void PreloadInput(std::string answer) { answers_.push_back(std::move(answer)); }
    // Every box and message window shown, Windows-1252 like the files.
    const std::vector<std::string>& Messages() const { return messages_; }

private:
    std::deque<std::string> answers_;
    std::vector<std::string> messages_;
};

}  // namespace tribolog::web

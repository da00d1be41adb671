#pragma once
// A UserInterface for tests: records everything shown and answers questions from a script.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/user_interface.h"

namespace tribolog::test {

struct ShownMessage {
    std::string kind;  // "box", "window", "yesno", "yesnocancel", "okcancel", "input", "password"
    std::string text;
    std::string caption;
    int seconds = 0;
    bool beep = false;
    bool neutral = false;
    bool information = false;
    bool unattended = false;  // shown while nobody need be there (it closes by itself)
};

class ScriptedUserInterface : public UserInterface {
public:
    // Answers are consumed in order; when the script runs out, questions answer Yes/OK, input boxes cancel and
    // password prompts cancel.
    std::deque<bool> yesNoAnswers;
    std::deque<bool> okCancelAnswers;
    std::deque<std::optional<std::string>> inputAnswers;
    std::deque<std::optional<std::string>> passwordAnswers;  // nullopt: Cancel
    std::vector<ShownMessage> shown;
    int doEventsCalls = 0;
    int unattendedSeconds = 0;
    int beeps = 0;
    bool busy = false;
    // Runs on every DoEvents, so a test can change the world while the core waits.
    std::function<void()> onDoEvents;
    // Runs as every box, message window or question comes up (a modal window lets events run too).
    std::function<void()> onModal;

    void ShowMessageBox(const std::string& text, const std::string& caption, BoxIcon icon) override;
    void ShowMessageWindow(const MessageWindowRequest& request) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    bool AskOkCancel(const std::string& text, const std::string& caption) override;
    YesNoCancel AskYesNoCancel(const std::string& text, const std::string& caption) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& caption,
                                        const std::string& defaultText) override;
    std::optional<std::string> AskPassword(const std::string& prompt) override;
    void SetBusy(bool b) override { busy = b; }
    void SetUnattended(int seconds) override { unattendedSeconds = seconds; }
    void DoEvents(int times) override;
    void Beep() override { ++beeps; }

    // Texts of everything shown, in order.
    std::vector<std::string> Texts() const;

private:
    void Modal();
    void Record(ShownMessage message);
};

}  // namespace tribolog::test

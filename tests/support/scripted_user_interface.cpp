/*
 * Plays the person at the screen for code that shows windows and asks questions. A window or
 * question first runs the test's onModal callback, then goes into the shown list, and a scripted
 * question last takes its answer from the front of its queue. A callback can therefore still queue
 * the answer to the very question that set it off, but does not yet find that question in the
 * list.
 */
#include "support/scripted_user_interface.h"

namespace tribolog::test {

void ScriptedUserInterface::ShowMessageBox(const std::string& text, const std::string& caption, BoxIcon) {
    Modal();
    Record({"box", text, caption, 0, false, false});
}

void ScriptedUserInterface::ShowMessageWindow(const MessageWindowRequest& r) {
    Modal();
    Record({"window", r.text, r.caption, r.seconds, r.beep, r.neutral, r.information});
}

bool ScriptedUserInterface::AskYesNo(const std::string& text, const std::string& caption) {
    Modal();
    Record({"yesno", text, caption});
    if (yesNoAnswers.empty()) return true;
    bool a = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return a;
}

bool ScriptedUserInterface::AskOkCancel(const std::string& text, const std::string& caption) {
    Modal();
    Record({"okcancel", text, caption});
    if (okCancelAnswers.empty()) return true;
    bool a = okCancelAnswers.front();
    okCancelAnswers.pop_front();
    return a;
}

YesNoCancel ScriptedUserInterface::AskYesNoCancel(const std::string& text, const std::string& caption) {
    // No queue feeds this question: it is recorded and then answered with Cancel.
    Modal();
    Record({"yesnocancel", text, caption});
    return YesNoCancel::Cancel;
}

std::optional<std::string> ScriptedUserInterface::InputBox(const std::string& prompt, const std::string& caption,
                                                           const std::string&) {
    Modal();
    Record({"input", prompt, caption});
    // The caller cannot tell an empty queue from a queued nullopt: both cancel.
    if (inputAnswers.empty()) return std::nullopt;
    auto a = inputAnswers.front();
    inputAnswers.pop_front();
    return a;
}

std::optional<std::string> ScriptedUserInterface::AskPassword(const std::string& prompt) {
    Modal();
    Record({"password", prompt, "Password"});
    if (passwordAnswers.empty()) return std::nullopt;
    auto a = passwordAnswers.front();
    passwordAnswers.pop_front();
    return a;
}

void ScriptedUserInterface::Record(ShownMessage message) {
    // The flag is taken when the message is recorded, so messages are marked after
    // SetUnattended(30) and no longer marked after SetUnattended(0).
    message.unattended = unattendedSeconds > 0;
    shown.push_back(std::move(message));
}

// A modal window runs its own event loop: timers, reloads and serial events may come while it is up.
void ScriptedUserInterface::Modal() {
    if (onModal) onModal();
}

void ScriptedUserInterface::DoEvents(int times) {
    // DoEvents(5) adds 5 to the counter but runs the callback once.
    doEventsCalls += times;
    if (onDoEvents) onDoEvents();
}

std::vector<std::string> ScriptedUserInterface::Texts() const {
    std::vector<std::string> t;
    for (const auto& m : shown) t.push_back(m.text);
    return t;
}

}  // namespace tribolog::test

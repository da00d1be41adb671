#pragma once
// The one way the windowless core talks to the person at the station. The Qt windows implement it, tests use a
// scripted fake, tribolog-cli prints to stderr. All texts are single-byte (Windows-1252) like the files.

#include <optional>
#include <string>

namespace tribolog {

enum class BoxIcon { None, Information, Warning, Critical, Question };

// One showing of the message window: the red form unless `neutral`.
struct MessageWindowRequest {
    std::string caption = "Error";
    std::string text;
    int seconds = 0;  // 0: the standard timing (closes after 3 s only when a badge reader is configured)
    bool beep = true;
    bool neutral = false;      // MsgBoxT's look: menu-bar colour, black text
    bool information = false;  // tells what was done, not that something failed
};

enum class YesNoCancel { Yes, No, Cancel };

class UserInterface {
public:
    virtual ~UserInterface() = default;

private:
    static MessageWindowRequest Neutral(const std::string& text, int seconds, bool information) {
        MessageWindowRequest r;
        r.caption = "";
        r.text = text;
        r.seconds = seconds;
        r.beep = false;
        r.neutral = true;
        r.information = information;
        return r;
    }

public:
    // A modal box with one OK button.
    virtual void ShowMessageBox(const std::string& text, const std::string& caption = "",
                                BoxIcon icon = BoxIcon::None) = 0;
    // The message window (red form, or neutral), waits until it closes.
    virtual void ShowMessageWindow(const MessageWindowRequest& request) = 0;
    // The auto-closing neutral message window; with seconds 0 the standard rule applies.
    void MsgBoxT(const std::string& text, int seconds = 2) { ShowMessageWindow(Neutral(text, seconds, false)); }
    // MsgBoxT with a notice of what was done (a duplicate removed), which is not a failure: programs without a
    // window do not count it towards their exit status.
    void ShowInformation(const std::string& text, int seconds = 2) { ShowMessageWindow(Neutral(text, seconds, true)); }
    virtual bool AskYesNo(const std::string& text, const std::string& caption = "") = 0;
    // A question whose Yes deletes, resets or drops something: Enter, a hasty click on the default button and a
    // box left alone while unattended all answer No. Interfaces without a default button ask as AskYesNo does.
    virtual bool AskYesNoDefaultNo(const std::string& text, const std::string& caption = "") {
        return AskYesNo(text, caption);
    }
    virtual bool AskOkCancel(const std::string& text, const std::string& caption = "") = 0;
    // A box with Yes, No and Cancel; interfaces without a three-button box ask Yes/No.
    virtual YesNoCancel AskYesNoCancel(const std::string& text, const std::string& caption = "") {
        return AskYesNo(text, caption) ? YesNoCancel::Yes : YesNoCancel::No;
    }
    // The text input box; nullopt when cancelled.
    virtual std::optional<std::string> InputBox(const std::string& prompt, const std::string& caption = "",
                                                const std::string& defaultText = "") = 0;
    // The password window: the typed text, empty when OK was pressed without typing, nullopt when cancelled.
    virtual std::optional<std::string> AskPassword(const std::string& prompt) = 0;
    // The same hidden-entry prompt under its own window title; windows that have no titled form fall back to the
    // password window.
    virtual std::optional<std::string> AskPasswordWithCaption(const std::string& prompt, const std::string& caption) {
        return AskPassword(prompt);
    }
    // While a scheduled pass runs nobody need be there: boxes and questions close by themselves after `seconds`
    // with their default answer, prompts are cancelled. 0 ends it. Interfaces that never wait ignore it.
    virtual void SetUnattended(int seconds) {}
    virtual void SetBusy(bool busy) = 0;
    // Lets pending window, timer and serial events run, `times` rounds.
    virtual void DoEvents(int times = 1) = 0;
    virtual void Beep() = 0;
};

// Unattended for the life of the scope.
class UnattendedScope {
public:
    UnattendedScope(UserInterface& ui, int seconds) : ui_(ui) { ui_.SetUnattended(seconds); }
    ~UnattendedScope() { ui_.SetUnattended(0); }
    UnattendedScope(const UnattendedScope&) = delete;
    UnattendedScope& operator=(const UnattendedScope&) = delete;

private:
    UserInterface& ui_;
};

}  // namespace tribolog

#pragma once
// The standalone Names program's messages: the message window shows modeless, with its OK button, and the merge
// goes on at once; the window closes itself after its time. Everything else goes to the wrapped interface.

#include "base/user_interface.h"

class QWidget;

namespace tribolog {

class ModelessMessageInterface final : public UserInterface {
public:
    explicit ModelessMessageInterface(UserInterface& inner) : inner_(inner) {}

    void ShowMessageWindow(const MessageWindowRequest& request) override;

    void ShowMessageBox(const std::string& text, const std::string& caption, BoxIcon icon) override {
        inner_.ShowMessageBox(text, caption, icon);
    }
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        return inner_.AskYesNo(text, caption);
    }
    bool AskYesNoDefaultNo(const std::string& text, const std::string& caption) override {
        return inner_.AskYesNoDefaultNo(text, caption);
    }
    bool AskOkCancel(const std::string& text, const std::string& caption) override {
        return inner_.AskOkCancel(text, caption);
    }
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& caption,
                                        const std::string& defaultText) override {
        return inner_.InputBox(prompt, caption, defaultText);
    }
    std::optional<std::string> AskPassword(const std::string& prompt) override { return inner_.AskPassword(prompt); }
    void SetBusy(bool busy) override { inner_.SetBusy(busy); }
    void DoEvents(int times) override { inner_.DoEvents(times); }
    void Beep() override { inner_.Beep(); }

    int WindowsShown() const { return windowsShown_; }

private:
    UserInterface& inner_;
    int windowsShown_ = 0;
};

}  // namespace tribolog

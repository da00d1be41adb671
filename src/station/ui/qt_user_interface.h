#pragma once
// UserInterface for the station's windows: message boxes and the input box from Qt, the message window
// TimedMessageWindow and the password window PasswordWindow. Texts cross from Windows-1252 to Unicode here and nowhere
// else.

#include <functional>

#include "base/user_interface.h"

class QDialog;
class QString;
class QWidget;

namespace tribolog {

struct StationConfig;

QString ToQt(const std::string& cp1252);
std::string FromQt(const QString& text);

class QtUserInterface : public UserInterface {
public:
    QtUserInterface() = default;
    ~QtUserInterface() override;

    // The window the boxes belong to (the main window once it exists).
    void SetParentWindow(QWidget* parent) { parent_ = parent; }
    // The settings the message window consults for the badge reader.
    void SetStationConfig(const StationConfig* config) { config_ = config; }
    // How a modal window is shown; exec() unless replaced (tests answer windows without a person).
    void SetModalRunner(std::function<int(QDialog&)> runner) { runModal_ = std::move(runner); }
    void SetUnattended(int seconds) override { unattendedSeconds_ = seconds; }

    void ShowMessageBox(const std::string& text, const std::string& caption, BoxIcon icon) override;
    void ShowMessageWindow(const MessageWindowRequest& request) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    bool AskYesNoDefaultNo(const std::string& text, const std::string& caption) override;
    bool AskOkCancel(const std::string& text, const std::string& caption) override;
    YesNoCancel AskYesNoCancel(const std::string& text, const std::string& caption) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& caption,
                                        const std::string& defaultText) override;
    std::optional<std::string> AskPassword(const std::string& prompt) override;
    std::optional<std::string> AskPasswordWithCaption(const std::string& prompt, const std::string& caption) override;
    void SetBusy(bool busy) override;
    void DoEvents(int times) override;
    void Beep() override;

private:
    int RunModal(QDialog& dialog);
    bool AskYesNoBox(const std::string& text, const std::string& caption, bool yesIsDefault);
    QString Caption(const std::string& caption) const;

    QWidget* parent_ = nullptr;
    const StationConfig* config_ = nullptr;
    std::function<int(QDialog&)> runModal_;
    int busyDepth_ = 0;
    int unattendedSeconds_ = 0;
};

}  // namespace tribolog

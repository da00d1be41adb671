#pragma once
// Configform (general settings), "Configuration Window": company name, tester port, printer font, ignored work
// group, tag type, password and retest times, alternative viewer, the identification window's messages and offline
// testing. OK changes the settings in memory (and the tester's DTR line at once); Cancel leaves them.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tribolog {

struct StationConfig;
class SerialPort;
class UserInterface;

class GeneralSettingsWindow : public QDialog {
    Q_OBJECT
public:
    // The font dialog answers a font name, or nothing on Cancel or error.
    using FontDialogFn = std::function<std::optional<std::string>(QWidget*)>;
    GeneralSettingsWindow(StationConfig& config, UserInterface& ui, SerialPort* tester, FontDialogFn fontDialog,
                          QWidget* parent = nullptr);

private:
    void ChangeFontName();
    void OpenEmployeeSelection();
    void Ok();

    StationConfig& config_;
    UserInterface& ui_;
    SerialPort* tester_;
    FontDialogFn fontDialog_;
    QLineEdit* companyNameEdit_;
    QLineEdit* testerPortEdit_;
    QLineEdit* printerFontSizeEdit_;
    QLabel* printerFontNameLabel_;
    QLineEdit* ignoreWorkGroupEdit_;
    QLineEdit* tagTypeEdit_;
    QLineEdit* passwordMinutesEdit_;
    QLineEdit* altViewerEdit_;
    QLineEdit* retestSecondsEdit_;
    QLineEdit* welcomeEdit_;
    QLineEdit* scanBadgeEdit_;
    QCheckBox* allowOfflineTestingCheck_;
};

}  // namespace tribolog

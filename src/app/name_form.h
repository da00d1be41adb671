#pragma once
// The station's main window: the identification area (name list or entry box with its prompts), the clock, the
// tester and reader ports, the four timers, and the menus through which a supervisor reaches everything else.
// The window creates, places, shows and hides List1 and NameOrIDText; what picks, keys and typed entries do is the
// IdentificationController's, which hands admitted employees to the test window launcher.

#include <QColor>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reports/report_request.h"
#include "station/admin_gate.h"
#include "station/settings_file.h"

class QAction;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;

namespace tribolog {

class IdentificationController;
class Launcher;
class Printer;
class ReportMenus;
class SerialPort;
struct StationContext;
class TestWindowLauncher;

// The devices the main window drives; owned by the caller, which outlives the window.
struct StationDevices {
    SerialPort* testerPort = nullptr;  // Comm1
    SerialPort* readerPort = nullptr;  // ProxComm
    Printer* printer = nullptr;
    Launcher* launcher = nullptr;
};

inline constexpr const char* kTesterLineSettings = "9600,N,7,1";
inline constexpr const char* kNotAvailableText = "This item is not available yet.";

class NameForm : public QMainWindow {
    Q_OBJECT
public:
    NameForm(StationContext& station, StationDevices devices, QWidget* parent = nullptr);
    ~NameForm() override;

    // The start-up sequence: printer check, settings, employee file, caption, identification area, title window,
    // timers, tester port. `currentDirectory` is the program directory.
    void Startup(const std::string& currentDirectory);
    // Shows the controls of the identification area that the settings call for.
    void ArrangeIdentificationArea();
    // The administrator gate of the supervisor menu items.
    bool CheckPassWord();
    // (Re)opens Comm1 as the settings say; shows the port message and returns false when it cannot be opened.
    bool OpenTesterPort();

    QListWidget* List1() const { return list1_; }
    QLineEdit* NameOrIDText() const { return nameOrIdText_; }
    QLabel* Label(const char* objectName) const;
    QTimer* ReaderBurstTimer() const { return readerBurstTimer_; }
    QTimer* CheckTimer() const { return checkTimer_; }
    QTimer* PasswordExpirationTimer() const { return passwordExpirationTimer_; }
    QTimer* SendResultsTimer() const { return sendResultsTimer_; }
    QAction* MenuItem(const char* objectName) const;
    SerialPort* Comm1() const { return devices_.testerPort; }
    SerialPort* ProxComm() const { return devices_.readerPort; }
    const StationDevices& Devices() const { return devices_; }
    StationContext& Station() const { return station_; }
    AdminGate& Gate() { return gate_; }

    IdentificationController* Identification() const { return identification_; }
    TestWindowLauncher* TestWindows() const { return testWindows_; }
    // The Reports and Help menus with their one report window, and the parameters of the next report.
    ReportMenus& Reports() { return *reports_; }
    ReportRequest& Request() { return reportRequest_; }

    // State of other windows that a settings read puts back (test state, viewer macro, ...).
    void AddSettingsReadObserver(SettingsReadObserver* observer) { settingsReadObservers_.push_back(observer); }
    const std::vector<SettingsReadObserver*>& SettingsReadObservers() const { return settingsReadObservers_; }

    // Opens the badge reader port for reader kinds 2 to 5; set by the badge reader code.
    std::function<void()> openReaderPort;
    // How modal windows of this window (the title window) are shown; exec() unless replaced.
    void SetModalRunner(std::function<int(QDialog&)> runner) { runModal_ = std::move(runner); }
    // How File, Exit ends the program; the application's exit unless replaced.
    void SetExitHandler(std::function<void()> handler) { exitProgram_ = std::move(handler); }

public slots:
    void CheckTimer_Timer();
    void PasswordExpirationTimer_Timer();
    void SendResultsTimer_Timer();

    void mnuMinimize_Click();
    void mnuExit_Click();
    void mnuPrintReport_Click();
    void mnuDisplayReport_Click();
    void mnuViewLog_Click();
    void mnuDaily_Click();
    void mnuIndividualLog_Click();
    void mnuExceptions_Click();
    void mnuExceptions2_Click();
    void mnuCertification_Click();
    void mnuAttendance_Click();
    void mnuVacation_Click();
    void mnuAutoGen_Click();
    void mnuRunCombiner_Click();
    void mnuName_Click();
    void mnuSortNamesFile_Click();
    void mnuGetNames_Click();
    void mnuSendNames_Click();
    void mnuChangeAllLimits_Click();
    void mnuResetLog_Click();
    void mnuResetSickTime_Click();
    void mnuChangeEmployeePassword_Click();
    void mnuChangePassWord_Click();
    void mnuUsePassWord_Click();
    void mnuConfig_Click();
    void mnuSelConfig_Click();
    void mnuUnknownID_Click();
    void mnuCertExp_Click();
    void mnuDirectories_Click();
    void mnuSimpleHelp_Click();
    void mnuUserManual_Click();
    void mnuNetworkHelp_Click();
    void mnuCheckUpdates_Click();
    void mnuNewProducts_Click();
    void mnuAbout_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateIdentificationArea();
    void CreateMenus();
    void CreateTimers();
    void ShowTitleWindow();
    void TakeKeyboard();
    void ShowNotAvailable();
    void ReopenReaderPort();
    void ShowScheduler();
    void PlaceControls();
    int RunModal(QDialog& dialog);

    StationContext& station_;
    StationDevices devices_;
    AdminGate gate_;

    QListWidget* list1_ = nullptr;
    QLineEdit* nameOrIdText_ = nullptr;
    QLabel* selectYourNameLabel_ = nullptr;
    QLabel* typeYourNameLabel_ = nullptr;
    QLabel* scanYourBadgeLabel_ = nullptr;
    QLabel* typeYourBadgeLabel_ = nullptr;
    QLabel* typeYourIdLabel_ = nullptr;
    QLabel* moreNameLabel_ = nullptr;
    QLabel* welcomeLabel_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QLabel* lastPersonLabel_ = nullptr;
    QWidget* typingArea_ = nullptr;
    IdentificationController* identification_ = nullptr;
    TestWindowLauncher* testWindows_ = nullptr;
    // Lives as long as the window, which is the whole run; the report menus and the scheduler share it.
    ReportRequest reportRequest_;
    std::unique_ptr<ReportMenus> reports_;
    struct ReportRequestReset : SettingsReadObserver {
        ReportRequest* request = nullptr;
        void OnSettingsRead() override { request->ViewerMacroName.clear(); }
    } reportRequestReset_;

    QTimer* readerBurstTimer_ = nullptr;
    QTimer* checkTimer_ = nullptr;
    QTimer* passwordExpirationTimer_ = nullptr;
    QTimer* sendResultsTimer_ = nullptr;

    // Design colours of the four blinking prompts, saved at start-up.
    QColor selectYourNameColour_, typeYourNameColour_, scanYourBadgeColour_, typeYourBadgeColour_;
    bool blinkPhase_ = false;
    bool exiting_ = false;

    std::vector<SettingsReadObserver*> settingsReadObservers_;
    std::function<int(QDialog&)> runModal_;
    std::function<void()> exitProgram_;
};

}  // namespace tribolog

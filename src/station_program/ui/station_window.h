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
class PrinterDialogs;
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
    PrinterDialogs* printerDialogs = nullptr;  // copies and font dialogs of `printer`; none: one copy, Qt's font dialog
};

inline constexpr const char* kTesterLineSettings = "9600,N,7,1";

class StationWindow;

// One item of the main window's menus, which are built from StationWindow::MenuItems() in order; an item without a
// caption is a separator. An item that needs the administrator passes the gate (CheckPassWord) before its action.
struct StationWindowMenuItem {
    const char* menu;
    const char* caption;
    const char* objectName;
    bool needsAdministrator;
    std::function<void(StationWindow& form)> action;
};

class StationWindow : public QMainWindow {
    Q_OBJECT
public:
    // `request` holds the parameters of the next report; it outlives the window and the windows it owns.
    StationWindow(StationContext& station, ReportRequest& request, StationDevices devices, QWidget* parent = nullptr);
    ~StationWindow() override;

    // The start-up sequence: printer check, settings, employee file, caption, identification area, title window,
    // timers, tester port. `currentDirectory` is the program directory.
    void Startup(const std::string& currentDirectory);
    // Shows the controls of the identification area that the settings call for.
    void ArrangeIdentificationArea();
    // The administrator gate of the supervisor menu items.
    bool CheckPassWord();
    // (Re)opens Comm1 as the settings say; shows the port message and returns false when it cannot be opened.
    bool OpenTesterPort();

    QLineEdit* NameOrIDText() const { return nameOrIdText_; }
    QLabel* Label(const char* objectName) const;
    QTimer* ReaderBurstTimer() const { return readerBurstTimer_; }
    QTimer* CheckTimer() const { return checkTimer_; }
    QTimer* PasswordExpirationTimer() const { return passwordExpirationTimer_; }
    QTimer* SendResultsTimer() const { return sendResultsTimer_; }
    QAction* MenuItem(const char* objectName) const;
    // Every item of the menu bar, menu by menu.
    static const std::vector<StationWindowMenuItem>& MenuItems();
    // SITE.INI [display] kiosk=1: the main window takes the whole screen and is never minimised.
    bool Kiosk() const;

    IdentificationController* Identification() const { return identification_; }
    TestWindowLauncher* TestWindows() const { return testWindows_; }
    // The Reports and Help menus with their one report window, and the parameters of the next report.
    ReportMenus& Reports() { return *reports_; }
    ReportRequest& Request() { return reportRequest_; }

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

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateIdentificationArea();
    static std::vector<StationWindowMenuItem> WithReportEntries(std::vector<StationWindowMenuItem> items);
    void CreateMenus();
    void RunMenuItem(const StationWindowMenuItem& item);
    void CreateTimers();
    void ShowTitleWindow();
    void TakeKeyboard();
    QWidget* IdentificationControl() const;
    void ReopenReaderPort();
    void ShowScheduler();
    // What a supervisor's job did, in the status line (nothing when `summary` is empty).
    void ShowDone(const std::string& summary);
    void PlaceControls();
    void ShowTesterStatus();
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
    QLabel* testerStatusLabel_ = nullptr;  // the tester register's line: due soon, overdue or failed
    QWidget* typingArea_ = nullptr;
    IdentificationController* identification_ = nullptr;
    TestWindowLauncher* testWindows_ = nullptr;
    // The report menus and the scheduler share it.
    ReportRequest& reportRequest_;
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
    bool minimiseAsked_ = false;  // File, Minimize: the one minimise the station keeps

    std::vector<SettingsReadObserver*> settingsReadObservers_;
    std::function<int(QDialog&)> runModal_;
    std::function<void()> exitProgram_;
};

}  // namespace tribolog

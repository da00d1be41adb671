#include "station_program/ui/station_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "base/number_format.h"
#include "base/serial_port.h"
#include "employees/employee_file.h"
#include "employees/leave_year_reset.h"
#include "employees/ui/employee_editor_window.h"
#include "employees/ui/employee_windows.h"
#include "identification/admission.h"
#include "identification/ui/identification_controller.h"
#include "logmerge/ui/combiner_menu.h"
#include "namesmerge/ui/names_menu.h"
#include "reports/report_menu_entries.h"
#include "reports/ui/report_menus.h"
#include "scheduler/ui/scheduler_window.h"
#include "station/password_changes.h"
#include "station/resource_texts.h"
#include "station/settings_file.h"
#include "station/station_context.h"
#include "station/ui/form_helpers.h"
#include "station/ui/printer_check_window.h"
#include "station/ui/qt_user_interface.h"
#include "station/ui/title_window.h"
#include "station_program/ui/identification_area.h"
#include "station_program/ui/settings_windows.h"
#include "testing/ui/strap_test_window.h"
#include "testing/ui/strap_test_window_launcher.h"

namespace tribolog {

namespace {

const QColor kLightCyan(224, 255, 255);
const QColor kPromptDesignColour(0, 0, 160);
// Read from two metres on the light cyan: the blinking red and the greyed welcome both above 4.5:1.
const QColor kBlinkRed(176, 0, 0);
const QColor kGreyedText(64, 64, 64);

// The typing modes' lines: centred, wrapped, large.
QLabel* Line(QWidget* parent, const char* name, int points, bool bold) {
    // The name becomes the label's object name, which is what Label() searches for later.
    QLabel* label = forms::Label(name, parent, points, bold);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// A label draws its text in the palette's WindowText role. The palette is copied, changed in that
// one role and set back, so the widget's other colours stay as they were.
void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}

QColor TextColour(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

}  // namespace

// The window hints leave a title bar without the usual buttons. The order in the body matters: the
// launcher and the identification controller are given controls and callbacks of this window, so
// the controls, menus and timers have to exist first.
StationWindow::StationWindow(StationContext& station, ReportRequest& request, StationDevices devices, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      station_(station),
      devices_(devices),
      gate_(station),
      reportRequest_(request),
      exitProgram_([] { QApplication::exit(0); }) {
    setObjectName("NameForm");
    QPalette p = palette();
    p.setColor(QPalette::Window, kLightCyan);
    setPalette(p);
    setAutoFillBackground(true);

    CreateIdentificationArea();
    CreateMenus();
    CreateTimers();

    // The gate decides when the password countdown runs, while this window owns the timer.
    // Starting a QTimer that is already running restarts it, so each call with true allows a full
    // interval again.
    gate_.onTimerChange = [this](bool run) {
        if (run) {
            passwordExpirationTimer_->start(kPasswordExpirationIntervalMs);
        } else {
            passwordExpirationTimer_->stop();
        }
    };

    // Identification (picks, keys, typed entries) and the test window hang on the controls made above.
    // While a test runs the main window takes no input; its child windows (the test window, the boxes) must.
    testWindows_ = new TestWindowLauncher(
        station_, devices_.testerPort, devices_.printer, devices_.launcher, this,
        [this](bool enable) {
            centralWidget()->setEnabled(enable);
            menuBar()->setEnabled(enable);
            // A disabled control loses the keyboard focus, so it has to be given back once input
            // is allowed again; otherwise the next employee's typing would go nowhere.
            if (enable) TakeKeyboard();
        },
        this);
    identification_ = new IdentificationController(
        station_, list1_, nameOrIdText_, [this] { testWindows_->OpenTestWindow(); }, this);
    // Closes the circle between the two objects: an identification opens the test window through
    // the launcher, and the closing of that window is reported back to the identification
    // controller.
    testWindows_->onTestWindowClosed = [this] { identification_->TestWindowClosed(); };

    // The test window's sick-time button: the employee password, then the leave editor.
    // The password prompt lets events run: the editor opens on the employee of the test window wherever a reload
    // has put him since.
    testWindows_->modifySickTime = [this](const EmployeeIdentity& employee, QWidget* window) {
        if (!CheckVacationPassword(station_)) return;
        const int row = employee.Find(station_.employees);
        // A negative row means the employee is no longer in the table, for example after a reload
        // during the password prompt; the editor is then not opened.
        if (row < 0) {
            station_.ui.MsgBoxT(EmployeeGoneMessage(employee), 3);
            return;
        }
        // The leave editor is given no employee, so the row must be selected before it opens. The
        // reports object used in the callback is created further down, which works because the
        // callback runs only later.
        station_.employees.SelectedEmployee = row;
        ShowLeaveEditor(
            station_,
            [this](const std::string& text, const std::string& caption, const std::string& printMacro) {
                reports_->ShowText(text, caption, printMacro);
            },
            window);
    };

    reports_ = std::make_unique<ReportMenus>(station_, reportRequest_, devices_.printer, devices_.printerDialogs,
                                             devices_.launcher, this);
    reportRequestReset_.request = &reportRequest_;
    // The same observer list is passed when Startup and the Directories item read the settings, so
    // the report request is reset along with them. The list holds a pointer to a member, which
    // must therefore live as long as the list is used.
    settingsReadObservers_.push_back(&reportRequestReset_);
}

StationWindow::~StationWindow() {
    // The port belongs to the caller and outlives this window, so a receive handler left on it
    // could call into objects that are already gone.
    if (devices_.testerPort) devices_.testerPort->SetReceiveHandler(nullptr);
}

void StationWindow::CreateIdentificationArea() {
    auto* central = new QWidget(this);
    central->setObjectName("StationWindowArea");
    setCentralWidget(central);

    // The typing modes' controls stack in one column; the list mode's controls are placed by PlaceControls.
    typingArea_ = new QWidget(central);
    auto* column = new QVBoxLayout(typingArea_);
    column->setContentsMargins(24, 24, 24, 24);
    welcomeLabel_ = Line(typingArea_, "WelcomeLabel", 36, true);
    // The welcome is drawn greyed (it is disabled), in a grey that can still be read.
    QPalette greyed = welcomeLabel_->palette();
    greyed.setColor(QPalette::Disabled, QPalette::WindowText, kGreyedText);
    welcomeLabel_->setPalette(greyed);
    scanYourBadgeLabel_ = Line(typingArea_, "ScanYourBadgeLabel", 28, true);
    typeYourNameLabel_ = Line(typingArea_, "TypeYourNameLabel", 28, true);
    typeYourBadgeLabel_ = Line(typingArea_, "TypeYourBadgeLabel", 28, true);
    typeYourIdLabel_ = Line(typingArea_, "TypeYourIDLabel", 28, true);
    moreNameLabel_ = Line(typingArea_, "MoreNameLabel", 16, false);
    nameOrIdText_ = new QLineEdit(typingArea_);
    nameOrIdText_->setObjectName("NameOrIDText");
    nameOrIdText_->setAlignment(Qt::AlignCenter);
    nameOrIdText_->setMaximumWidth(700);
    forms::SetFontSize(nameOrIdText_, 24);
    lastPersonLabel_ = Line(typingArea_, "LastPersonLabel", 14, false);
    timeLabel_ = Line(typingArea_, "TimeLabel", 14, false);
    for (QLabel* prompt : {scanYourBadgeLabel_, typeYourNameLabel_, typeYourBadgeLabel_, typeYourIdLabel_}) {
        SetTextColour(prompt, kPromptDesignColour);
    }

    column->addStretch(1);
    column->addWidget(welcomeLabel_);
    column->addSpacing(16);
    column->addWidget(scanYourBadgeLabel_);
    column->addWidget(typeYourNameLabel_);
    column->addWidget(typeYourBadgeLabel_);
    column->addWidget(typeYourIdLabel_);
    column->addWidget(moreNameLabel_);
    column->addSpacing(16);
    column->addWidget(nameOrIdText_, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(lastPersonLabel_);
    column->addStretch(1);
    column->addWidget(timeLabel_);

    // Created after the typing area so that they lie above it.
    selectYourNameLabel_ = Line(central, "SelectYourNameLabel", 11, true);
    selectYourNameLabel_->setText(
        "Please Select Your Name (click with mouse, or use arrow keys, or type in name or line number, and press "
        "Enter)");
    SetTextColour(selectYourNameLabel_, Qt::black);
    list1_ = new QListWidget(central);
    list1_->setObjectName("List1");
    testerStatusLabel_ = Line(central, "TesterStatusLabel", 14, true);
    SetTextColour(testerStatusLabel_, Qt::red);
    testerStatusLabel_->hide();
    QFont listFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    listFont.setPointSize(11);
    list1_->setFont(listFont);
}

// Finds a label by the object name given to it in CreateIdentificationArea; the result is null
// when no label has that name.
QLabel* StationWindow::Label(const char* objectName) const {
    return centralWidget()->findChild<QLabel*>(QString::fromLatin1(objectName));
}

// The Reports menu opens with the report entries, one for each row of the report catalogue.
std::vector<StationWindowMenuItem> StationWindow::WithReportEntries(std::vector<StationWindowMenuItem> items) {
    auto reports = std::find_if(items.begin(), items.end(), [](const StationWindowMenuItem& item) {
        return std::strcmp(item.menu, "&Reports") == 0;
    });
    for (const ReportMenuEntry& entry : ReportMenuEntries()) {
        reports = std::next(items.insert(reports, {"&Reports", entry.item.caption, entry.item.objectName, true,
                                                   [&entry](StationWindow& f) { f.reports_->RunMenuEntry(entry); }}));
    }
    return items;
}

const std::vector<StationWindowMenuItem>& StationWindow::MenuItems() {
    static const std::vector<StationWindowMenuItem> items = WithReportEntries({
        {"&File", "Minimize", "mnuMinimizw", true,
         [](StationWindow& f) {
             if (f.Kiosk()) return;  // a kiosk station stays on the screen
             f.minimiseAsked_ = true;
             f.showMinimized();
         }},
        {"&File", "E&xit", "mnuExit", true,
         [](StationWindow& f) {
             f.exiting_ = true;
             f.exitProgram_();
         }},
        {"&Reports", nullptr, nullptr, false, nullptr},
        {"&Reports", "Auto &Generate Email", "mnuAutoGen", true, [](StationWindow& f) { f.ShowScheduler(); }},
        {"&Reports", "Run &Combiner", "mnuRunCombiner", true,
         [](StationWindow& f) { f.ShowDone(RunCombinerMenu(f.station_, &f)); }},
        {"Setu&p", "&User Information", "mnuName", true,
         [](StationWindow& f) {
             ShowEmployeeEditor(
                 f.station_,
                 [&f](const std::string& text, const std::string& caption, const std::string& printMacro) {
                     f.reports_->ShowText(text, caption, printMacro);
                 },
                 &f);
         }},
        {"Setu&p", "Sort user information Names.txt file", "mnuSortNamesFile", true,
         [](StationWindow& f) { f.ShowDone(SortNamesMenu(f.station_, &f)); }},
        {"Setu&p", "Add new names entered from test stations", "mnuGetNames", true,
         [](StationWindow& f) { GetNamesMenu(f.station_, &f); }},
        {"Setu&p", "Send user information to test stations", "mnuSendNames", true,
         [](StationWindow& f) { f.ShowDone(SendNamesMenu(f.station_, &f)); }},
        {"Setu&p", "Change All Limits", "mnuChangeAllLimits", true,
         [](StationWindow& f) { ShowBulkLimitWindow(f.station_, &f); }},
        {"Setu&p", "Reset Log File", "mnuResetLog", true, [](StationWindow& f) { f.reports_->RunResetLogMenu(); }},
        {"Setu&p", "Reset Vacation/Sick time", "mnuResetSickTime", true,
         [](StationWindow& f) { ResetLeaveYear(f.station_); }},
        // The password items ask for the password they concern themselves.
        {"Setu&p", "Change employee Password", "mnuChangeEmployeePassword", false,
         [](StationWindow& f) { ChangeEmployeePassword(f.station_); }},
        {"Setu&p", "Change main administrator Password", "mnuChangePassWord", false,
         [](StationWindow& f) { ChangeAdministratorPassword(f.station_); }},
        {"Setu&p", "Use main administrator Password", "mnuUsePassWord", false,
         [](StationWindow& f) { UseAdministratorPassword(f.station_); }},
        {"Setu&p", "General Configuration", "mnuConfig", true,
         [](StationWindow& f) {
             RunGeneralConfiguration(f.station_.config, f.station_.ui, f.devices_.testerPort, f.devices_.printerDialogs,
                                     &f);
             f.ArrangeIdentificationArea();
             f.ReopenReaderPort();
             f.TakeKeyboard();
         }},
        {"Setu&p", "Employee selection Configuration", "mnuSelConfig", true,
         [](StationWindow& f) {
             RunEmployeeSelectionConfiguration(f.station_.config, f.station_.ui, &f);
             f.ArrangeIdentificationArea();
             f.ReopenReaderPort();
             f.TakeKeyboard();
         }},
        {"Setu&p", "Unknown ID Configuration", "mnuUnknownID", true,
         [](StationWindow& f) {
             RunUnknownIdConfiguration(f.station_.config, f.station_.ui, &f);
             f.ArrangeIdentificationArea();
             f.TakeKeyboard();
         }},
        {"Setu&p", "Certification Configuration", "mnuCertExp", true,
         [](StationWindow& f) { RunCertificationConfiguration(f.station_.config, f.station_.ui, &f); }},
        {"Setu&p", "Directories", "mnuDirectories", true,
         [](StationWindow& f) { RunDirectories(f.station_, &f, f.settingsReadObservers_); }},
        {"Setu&p", "Verify Tester", "mnuVerifyTester", true,
         [](StationWindow& f) {
             f.testWindows_->RunTesterVerification(&f);
             f.ShowTesterStatus();
             f.TakeKeyboard();
         }},
        // Simple Help and About are for everyone at the station.
        {"&Help", "Simple &Help", "mnuSimpleHelp", false, [](StationWindow& f) { f.reports_->ShowSimpleHelp(); }},
        {"&Help", "User manual help", "mnuUserManual", true, [](StationWindow& f) { f.reports_->ShowUserManual(); }},
        {"&Help", "Network help", "mnuNetworkHelp", true, [](StationWindow& f) { f.reports_->ShowNetworkHelp(); }},
        {"&Help", "Check for software updates", "mnuCheckUpdates", true,
         [](StationWindow& f) { f.reports_->CheckForSoftwareUpdates(); }},
        {"&Help", "Check for new products", "mnuNewProducts", true,
         [](StationWindow& f) { f.reports_->CheckForNewProducts(); }},
        {"&Help", "&About", "mnuAbout", false,
         [](StationWindow& f) {
             f.ShowTitleWindow();
             f.TakeKeyboard();
         }},
    });
    return items;
}

void StationWindow::CreateMenus() {
    QMenu* menu = nullptr;
    const char* title = nullptr;
    for (const StationWindowMenuItem& item : MenuItems()) {
        // The titles are compared by content, because equal string literals need not share one
        // address.
        if (!title || std::strcmp(title, item.menu) != 0) {
            title = item.menu;
            menu = menuBar()->addMenu(QString::fromLatin1(title));
        }
        if (!item.caption) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.objectName));
        // The row is captured by reference, which holds only because the table is static and
        // outlives the actions. A table built for each call would leave the menus pointing at
        // freed rows.
        connect(action, &QAction::triggered, this, [this, &item] { RunMenuItem(item); });
    }
}

// The one administrator rule of the menus: an item that needs him passes the gate before anything else happens.
void StationWindow::RunMenuItem(const StationWindowMenuItem& item) {
    if (item.needsAdministrator && !CheckPassWord()) return;
    item.action(*this);
}

// Separators are given no object name, so only real items can be found; an unknown name gives
// null.
QAction* StationWindow::MenuItem(const char* objectName) const {
    return menuBar()->findChild<QAction*>(QString::fromLatin1(objectName));
}

// The intervals are in milliseconds, and no timer starts here. Timer1 gets no slot because the
// reader port controller is handed it and deals with it; Startup starts Timer2, and the gate runs
// the password timer through its callback.
void StationWindow::CreateTimers() {
    auto make = [this](const char* name, int interval) {
        auto* timer = new QTimer(this);
        timer->setObjectName(name);
        timer->setInterval(interval);
        return timer;
    };
    readerBurstTimer_ = make("Timer1", 200);
    checkTimer_ = make("Timer2", 1000);
    passwordExpirationTimer_ = make("PasswordExpirationTimer", kPasswordExpirationIntervalMs);
    sendResultsTimer_ = make("SendResultsTimer", 100);
    connect(checkTimer_, &QTimer::timeout, this, &StationWindow::CheckTimer_Timer);
    connect(passwordExpirationTimer_, &QTimer::timeout, this, &StationWindow::PasswordExpirationTimer_Timer);
    connect(sendResultsTimer_, &QTimer::timeout, this, &StationWindow::SendResultsTimer_Timer);
}

int StationWindow::RunModal(QDialog& dialog) {
    // A runner that has been set replaces exec(), so a dialog can be handled without waiting for a
    // user.
    return runModal_ ? runModal_(dialog) : dialog.exec();
}

void StationWindow::Startup(const std::string& currentDirectory) {
    StationConfig& config = station_.config;
    if (devices_.printer) CheckPrinter(*devices_.printer, station_.ui, this);

    ReadStationSettings(station_, currentDirectory, settingsReadObservers_);

    selectYourNameColour_ = TextColour(selectYourNameLabel_);
    typeYourNameColour_ = TextColour(typeYourNameLabel_);
    scanYourBadgeColour_ = TextColour(scanYourBadgeLabel_);
    typeYourBadgeColour_ = TextColour(typeYourBadgeLabel_);
    // The list starts ignoring a reader's Enter (the identification controller keeps that state).

    LoadEmployeeFile(config, station_.employees, station_.ui, station_.clock);

    config.TitleSuffix = " " + ResourceText(101);
    setWindowTitle(ToQt(config.CompanyName + config.TitleSuffix));

    // Without a window manager (a kiosk X session) maximising does nothing, so the window also takes the screen's
    // available area itself. A kiosk station ([display] kiosk=1 in SITE.INI) takes the whole screen and cannot be
    // minimised.
    if (QAction* minimise = MenuItem("mnuMinimizw")) minimise->setEnabled(!Kiosk());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(Kiosk() ? screen->geometry() : screen->availableGeometry());
    }
    if (Kiosk()) {
        showFullScreen();
    } else {
        showMaximized();
    }
    ArrangeIdentificationArea();
    show();

    ShowTitleWindow();
    TakeKeyboard();

    readerBurstTimer_->stop();
    if (UsesReaderPort(config.BarCodeFlag) && openReaderPort) openReaderPort();

    checkTimer_->start();
    gate_.ResetCountdown();

    OpenTesterPort();
    if (config.AutoStartEmail) ShowScheduler();
}

// Opens the tester's port with the number configured and returns whether that worked. A failure is
// announced in a message window, except in simulation, and leaves start-up free to go on.
bool StationWindow::OpenTesterPort() {
    const StationConfig& config = station_.config;
    SerialPort* port = devices_.testerPort;
    bool opened = false;
    if (port) {
        // An open port is closed first, so that the number and line settings below apply to a
        // fresh opening.
        if (port->IsOpen()) port->Close();
        port->SetPortNumber(config.ComboComport);
        // If the line settings are refused, the port is not opened at all and the failure path
        // below is taken.
        opened = port->SetSettings(kTesterLineSettings) && port->Open();
    }
    // Reached both when there is no port object and when opening failed, so the port must not be
    // used inside this block.
    if (!opened) {
        // The demo station simulates its readings: a missing tester is no fault there.
        if (config.Simulation) return false;
        // The text names the device and the key that sets it: with ComboComport 3 it ends in "set
        // by com3= in the [serial] section of SITE.INI".
        MessageWindowRequest request;
        request.caption = "Serial port problem";
        request.text = " Could not open port " + SignSpace(config.ComboComport) + " (" +
                       station_.site.SerialDevice(config.ComboComport) + ", set by com" +
                       std::to_string(config.ComboComport) + "= in the [serial] section of SITE.INI)";
        request.seconds = 4;
        request.beep = true;
        station_.ui.ShowMessageWindow(request);
        return false;
    }
    // DTR is raised when AllowOfflineTesting is 0 and lowered for any other value.
    port->SetDtr(config.AllowOfflineTesting == 0);
    port->DiscardInput();
    // The result is dropped on purpose: the call is there to empty what has already arrived, so
    // that old bytes are not taken for a new reading.
    port->ReadAll();
    return true;
}

// Hides the controls of both modes first and then shows only what the settings call for, so
// nothing of an earlier mode stays behind. It can be called any number of times once the
// constructor has finished.
void StationWindow::ArrangeIdentificationArea() {
    for (QWidget* w : std::initializer_list<QWidget*>{scanYourBadgeLabel_, typeYourNameLabel_, typeYourBadgeLabel_,
                                                      typeYourIdLabel_, selectYourNameLabel_, nameOrIdText_, list1_,
                                                      timeLabel_, lastPersonLabel_, moreNameLabel_}) {
        w->hide();
    }
    welcomeLabel_->setEnabled(false);
    lastPersonLabel_->clear();

    const IdentificationArea area = ArrangeIdentification(station_.config);
    welcomeLabel_->setVisible(area.showEntry);
    if (area.showList) {
        list1_->show();
        selectYourNameLabel_->show();
    }
    if (area.showEntry) {
        timeLabel_->show();
        nameOrIdText_->show();
        welcomeLabel_->setText(ToQt(area.welcomeText));
        // The line was cleared above, so it shows blank until the next tick of the check timer
        // fills it in, about a second later.
        lastPersonLabel_->setVisible(area.showLastPerson);
        QLabel* prompt = nullptr;
        switch (area.prompt) {
            case IdentificationPrompt::ScanYourBadge:
                prompt = scanYourBadgeLabel_;
                break;
            case IdentificationPrompt::TypeYourName:
                prompt = typeYourNameLabel_;
                break;
            case IdentificationPrompt::TypeYourBadge:
                prompt = typeYourBadgeLabel_;
                break;
            case IdentificationPrompt::TypeYourId:
                prompt = typeYourIdLabel_;
                break;
            case IdentificationPrompt::None:
                break;
        }
        if (prompt) {
            prompt->setText(ToQt(area.promptText));
            prompt->show();
        }
        moreNameLabel_->setText(ToQt(area.moreText));
        moreNameLabel_->show();
    }
    // The keyboard follows the control now shown; a hidden entry box must not keep taking the keys.
    if (QWidget* control = IdentificationControl()) control->setFocus();

    identification_->ApplyDontShowCardNumbers();
    // The list and its label are in no layout, so their places have to be worked out again here.
    PlaceControls();
}

void StationWindow::ShowTesterStatus() {
    TesterFloorCheck& check = testWindows_->TesterCheck();
    check.Refresh(station_.config, station_.site, station_.clock.Now().date);
    const std::string& line = check.Line(station_.formats);
    testerStatusLabel_->setText(ToQt(line));
    testerStatusLabel_->setVisible(!line.empty());
    PlaceControls();
}

void StationWindow::CheckTimer_Timer() {
    const StationConfig& config = station_.config;
    ReloadEmployeeFileIfChanged(config, station_.employees, station_.ui, station_.clock);
    ShowTesterStatus();

    if (blinkPhase_) {
        blinkPhase_ = false;
        SetTextColour(selectYourNameLabel_, kBlinkRed);
        for (QLabel* l : {typeYourNameLabel_, scanYourBadgeLabel_, typeYourBadgeLabel_}) SetTextColour(l, Qt::black);
    } else {
        blinkPhase_ = true;
        SetTextColour(selectYourNameLabel_, selectYourNameColour_);
        SetTextColour(typeYourNameLabel_, typeYourNameColour_);
        SetTextColour(scanYourBadgeLabel_, scanYourBadgeColour_);
        SetTextColour(typeYourBadgeLabel_, typeYourBadgeColour_);
    }

    if (!config.DontShowNamesFlag) return;
    const DateTime now = station_.clock.Now();
    timeLabel_->setText(ToQt(station_.formats.LongTime(now.time) + "   " + station_.formats.LongDate(now.date)));
    // The employee who opened the last test window, by identity: any reload resets SelectedEmployee to row 0.
    if (config.ShowLastPerson && !station_.LastTestedEmployee.IsNone()) {
        const int row = station_.LastTestedEmployee.Find(station_.employees);
        if (row < 0) {
            lastPersonLabel_->clear();
        } else {
            const EmployeeRecord& e = station_.employees.rows[static_cast<size_t>(row)];
            lastPersonLabel_->setText(ToQt(" Last tested: " + e.FirstName + " " + e.LastName));
        }
    }
}

void StationWindow::PasswordExpirationTimer_Timer() {
    gate_.PasswordExpirationTick();
}

// Works as a single shot: the timer stops itself at the end, also when there is no tester port.
// DTR is raised here without regard to AllowOfflineTesting.
void StationWindow::SendResultsTimer_Timer() {
    if (SerialPort* port = devices_.testerPort) {
        port->SetDtr(true);
        port->DiscardInput();
        port->ReadAll();
    }
    sendResultsTimer_->stop();
}

// The station takes the keyboard itself: a kiosk session may have no window manager to activate it, and the next
// employee types straight into the entry box.
void StationWindow::TakeKeyboard() {
    // Keys go to the focus control of the active window, so activation and focus are both needed.
    activateWindow();
    if (QWidget* control = IdentificationControl()) control->setFocus();
}

// The control the employee identifies himself with in the mode set: the name list or the entry box.
QWidget* StationWindow::IdentificationControl() const {
    // Asks for the hidden state rather than visibility, because a control also counts as not
    // visible while its window is not shown. The result is null when neither control is in use,
    // which callers must check.
    if (!list1_->isHidden()) return list1_;
    if (!nameOrIdText_->isHidden()) return nameOrIdText_;
    return nullptr;
}

// The one way to the gate for the menu items and, handed on as a service, for the scheduler
// window.
bool StationWindow::CheckPassWord() {
    return gate_.CheckPassWord();
}

void StationWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    PlaceControls();
}

// List1 is 370 twips narrower than the window and 1120 twips less high, the top prompt 100 twips narrower; sizes
// that would not be positive are not applied.
void StationWindow::PlaceControls() {
    QWidget* central = centralWidget();
    if (!central || !list1_) return;
    typingArea_->setGeometry(central->rect());
    const double pixelsPerTwip = logicalDpiX() / 1440.0;
    auto twips = [pixelsPerTwip](int t) { return static_cast<int>(t * pixelsPerTwip + 0.5); };
    const int width = central->width();
    const int height = central->height();
    const int labelHeight = selectYourNameLabel_->sizeHint().height() + 8;
    if (width - twips(100) > 0) selectYourNameLabel_->setGeometry(twips(50), 4, width - twips(100), labelHeight);
    const int listWidth = width - twips(370);
    const int listHeight = height - twips(1120);
    if (listWidth > 0 && listHeight > 0) {
        list1_->setGeometry(twips(185), labelHeight + 8, listWidth, listHeight);
    }
    // The tester's line: below the list in list mode, above the welcome in the typing modes.
    const int testerHeight = testerStatusLabel_->heightForWidth(width - twips(100)) + 8;
    const int testerTop = list1_->isVisible() ? height - testerHeight - 4 : 4;
    if (width - twips(100) > 0) testerStatusLabel_->setGeometry(twips(50), testerTop, width - twips(100), testerHeight);
    testerStatusLabel_->raise();
}

bool StationWindow::Kiosk() const {
    const std::string kiosk = station_.site.GetOr("display", "kiosk", "0");
    return kiosk == "1" || kiosk == "yes" || kiosk == "true";
}

// Only File, Minimize minimises the station. A window manager that minimises it with one of its windows (Openbox
// takes the owner along when a window that belongs to it is minimised) is undone at once: a station has no task bar
// to bring it back.
void StationWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    if (!isMinimized()) {
        minimiseAsked_ = false;
        return;
    }
    if (minimiseAsked_ && !Kiosk()) return;
    QTimer::singleShot(0, this, [this] {
        if (!isMinimized() || (minimiseAsked_ && !Kiosk())) return;
        setWindowState((windowState() & ~Qt::WindowMinimized) | (Kiosk() ? Qt::WindowFullScreen : Qt::WindowMaximized));
        show();
    });
}

void StationWindow::closeEvent(QCloseEvent* event) {
    // Only File, Exit ends the station; the window manager's close is refused.
    if (exiting_) {
        event->accept();
    } else {
        event->ignore();
    }
}

void StationWindow::ShowTitleWindow() {
    TitleWindow title(this);
    RunModal(title);
}

// The scheduler window, without waiting for it; its help shows in the station's report window.
void StationWindow::ShowDone(const std::string& summary) {
    if (summary.empty()) return;
    statusBar()->setObjectName("StatusBar");
    // Long enough to be read on coming back to the screen, gone before it is stale.
    statusBar()->showMessage(ToQt(summary), 10 * 60 * 1000);
}

// The scheduler window, without waiting for it; its help shows in the station's report window.
void StationWindow::ShowScheduler() {
    ReportSchedulerWindowServices services;
    services.checkPassWord = [this] { return CheckPassWord(); };
    services.launcher = devices_.launcher;
    services.printer = devices_.printer;
    services.reportWindow = &reports_->ReportWindow();
    ShowReportSchedulerWindow(station_, reportRequest_, std::move(services), this);
}

// After a settings window: the badge reader port follows the reader kind now configured.
void StationWindow::ReopenReaderPort() {
    if (UsesReaderPort(station_.config.BarCodeFlag) && openReaderPort) openReaderPort();
}

}  // namespace tribolog

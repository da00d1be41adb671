/*
 * Builds and runs the station's main window. The constructor makes the controls, menus and timers
 * first, then the objects that hang on them, tied together by callbacks that reach back through
 * the window. Startup must follow: it reads the settings, loads the employees, shows the window,
 * and then starts the check timer and opens the ports. From there events drive the work: a
 * one-second timer refreshes employees, prompts and clock, while menu slots hand over to other
 * modules. Changed settings reach the screen through ArrangeIdentificationArea, which chooses the
 * controls, and PlaceControls, which sizes them.
 */
#include "app/name_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "employees/employee_file.h"
#include "employees/leave_year_reset.h"
#include "employees/ui/employee_windows.h"
#include "employees/ui/mod_form.h"
#include "identification/admission.h"
#include "identification/ui/identification_controller.h"
#include "logmerge/ui/combiner_menu.h"
#include "namesmerge/ui/names_menu.h"
#include "reports/ui/report_menus.h"
#include "scheduler/ui/scheduler_window.h"
#include "base/number_format.h"
#include "station/password_changes.h"
#include "station/resource_texts.h"
#include "base/serial_port.h"
#include "station/settings_file.h"
#include "station/station_context.h"
#include "app/identification_area.h"
#include "station/ui/printer_check_form.h"
#include "station/ui/qt_printer.h"
#include "station/ui/qt_user_interface.h"
#include "station/ui/settings_windows.h"
#include "station/ui/title_form.h"
#include "testing/ui/rs232_form.h"
#include "testing/ui/test_window_launcher.h"

namespace tribolog {

namespace {

const QColor kLightCyan(224, 255, 255);
const QColor kPromptDesignColour(0, 0, 160);

// The parent owns the label. The object name matters beyond debugging, because NameForm::Label
// finds the label by it.
QLabel* MakeLabel(QWidget* parent, const char* name, int pointSize, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// Changes only the WindowText role, the one a QLabel draws its text with. TextColour reads the
// same role, so a colour saved with it can be put back here unchanged.
void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}

QColor TextColour(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

}  // namespace

// The order in the body matters: the identification controller takes pointers to the list and the
// entry box, so these must exist before it is made. The menus may come before reports_ is set,
// because their slots use it only when an entry is clicked.
NameForm::NameForm(StationContext& station, StationDevices devices, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      station_(station),
      devices_(devices),
      gate_(station),
      exitProgram_([] { QApplication::exit(0); }) {
    setObjectName("NameForm");
    QPalette p = palette();
    p.setColor(QPalette::Window, kLightCyan);
    setPalette(p);
    setAutoFillBackground(true);

    CreateIdentificationArea();
    CreateMenus();
    CreateTimers();

    // The gate decides when the expiration countdown runs, and the window owns the actual timer.
    // Calling start on a running timer begins its interval again.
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
            // Qt takes the keyboard focus from a widget that is disabled, so it has to be given
            // back once the window takes input again.
            if (enable) TakeKeyboard();
        },
        this);
    identification_ = new IdentificationController(
        station_, list1_, nameOrIdText_, [this] { testWindows_->OpenTestWindow(); }, this);
    // Launcher and controller need each other. The launcher is made first, the controller gets a
    // callback that opens the test window, and the way back is filled in here once both exist.
    testWindows_->onTestWindowClosed = [this] { identification_->TestWindowClosed(); };

    // The test window's sick-time button: the employee password, then the leave editor.
    // The password prompt lets events run: the editor opens on the employee of the test window wherever a reload
    // has put him since.
    testWindows_->modifySickTime = [this](const EmployeeIdentity& employee, QWidget* window) {
        if (!CheckVacationPassword(station_)) return;
        // The row is looked up only after the password prompt has returned, since a row number
        // taken earlier could belong to someone else after a reload. A negative row means that the
        // employee is no longer in the list.
        const int row = employee.Find(station_.employees);
        if (row < 0) {
            station_.ui.MsgBoxT(EmployeeGoneMessage(employee), 3);
            return;
        }
        station_.employees.SelectedEmployee = row;
        ShowLeaveEditor(
            station_,
            [this](const std::string& text, const std::string& caption, const std::string& printMacro) {
                // reports_ is assigned further down in this constructor. The lambda reads it
                // through the window when the editor has text to show, by which time it is set.
                reports_->ShowText(text, caption, printMacro);
            },
            window);
    };

    // The report menus check the administrator themselves (Simple Help excepted).
    reports_ = std::make_unique<ReportMenus>(
        station_, reportRequest_, devices_.printer, devices_.launcher, [this] { return CheckPassWord(); }, this);
    // The observer is a member pointing at another member, so neither needs freeing. It joins the
    // list before Startup reads the settings, so that first read already clears the viewer macro
    // name.
    reportRequestReset_.request = &reportRequest_;
    settingsReadObservers_.push_back(&reportRequestReset_);
}

NameForm::~NameForm() {
    // The port belongs to the caller and outlives the window, so its receive handler is removed
    // before the window's members go.
    if (devices_.testerPort) devices_.testerPort->SetReceiveHandler(nullptr);
    // The scheduler and report windows refer to the report request, a member that is gone before the children
    // are deleted; the scheduler also uses the report window.
    qDeleteAll(findChildren<AutoFrm*>(QString(), Qt::FindDirectChildrenOnly));
    // Deleting a QObject takes it out of its parent's child list, so the base class destructor
    // does not delete the report window a second time.
    delete &reports_->ReportWindow();
}

// Creates the controls for both ways of identification, list and typing, whatever the settings
// are. Which of them can be seen is decided later by ArrangeIdentificationArea, so a changed
// setting needs no new controls.
void NameForm::CreateIdentificationArea() {
    auto* central = new QWidget(this);
    central->setObjectName("NameFormArea");
    setCentralWidget(central);

    // The typing modes' controls stack in one column; the list mode's controls are placed by PlaceControls.
    typingArea_ = new QWidget(central);
    auto* column = new QVBoxLayout(typingArea_);
    column->setContentsMargins(24, 24, 24, 24);
    welcomeLabel_ = MakeLabel(typingArea_, "WelcomeLabel", 36, true);
    scanYourBadgeLabel_ = MakeLabel(typingArea_, "ScanYourBadgeLabel", 28, true);
    typeYourNameLabel_ = MakeLabel(typingArea_, "TypeYourNameLabel", 28, true);
    typeYourBadgeLabel_ = MakeLabel(typingArea_, "TypeYourBadgeLabel", 28, true);
    typeYourIdLabel_ = MakeLabel(typingArea_, "TypeYourIDLabel", 28, true);
    moreNameLabel_ = MakeLabel(typingArea_, "MoreNameLabel", 16, false);
    nameOrIdText_ = new QLineEdit(typingArea_);
    nameOrIdText_->setObjectName("NameOrIDText");
    nameOrIdText_->setAlignment(Qt::AlignCenter);
    nameOrIdText_->setMaximumWidth(700);
    QFont entryFont = nameOrIdText_->font();
    entryFont.setPointSize(24);
    nameOrIdText_->setFont(entryFont);
    lastPersonLabel_ = MakeLabel(typingArea_, "LastPersonLabel", 14, false);
    timeLabel_ = MakeLabel(typingArea_, "TimeLabel", 14, false);
    // These colours must be set before Startup saves them as the design colours that the blinking
    // returns to. The ID prompt gets the same colour but does not blink.
    for (QLabel* prompt : {scanYourBadgeLabel_, typeYourNameLabel_, typeYourBadgeLabel_, typeYourIdLabel_}) {
        SetTextColour(prompt, kPromptDesignColour);
    }

    // The stretches above and below the group centre it and push the clock to the bottom edge. A
    // hidden widget takes no room in a box layout, so the four prompts can stand one after another
    // and the one shown still appears in the same place.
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
    selectYourNameLabel_ = MakeLabel(central, "SelectYourNameLabel", 11, true);
    selectYourNameLabel_->setText(
        "Please Select Your Name (click with mouse, or use arrow keys, or type in name or line number, and press "
        "Enter)");
    SetTextColour(selectYourNameLabel_, Qt::black);
    list1_ = new QListWidget(central);
    list1_->setObjectName("List1");
    // In a fixed-pitch font each character has the same width, so text padded with spaces lines up
    // from row to row.
    QFont listFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    listFont.setPointSize(11);
    list1_->setFont(listFont);
}

// Searches below the central widget at any depth, so it finds labels inside the typing area as
// well as the list prompt beside it. An unknown name gives null.
QLabel* NameForm::Label(const char* objectName) const {
    return centralWidget()->findChild<QLabel*>(QString::fromLatin1(objectName));
}

namespace {

// One menu line: its text, the name by which MenuItem finds it, and the slot it runs. A null
// caption stands for a separator, and the other two fields are then not read.
struct MenuEntry {
    const char* caption;
    const char* objectName;
    void (NameForm::*slot)();
};

}  // namespace

void NameForm::CreateMenus() {
    auto addMenu = [this](const char* title, std::initializer_list<MenuEntry> entries) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(title));
        for (const MenuEntry& e : entries) {
            if (!e.caption) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromLatin1(e.caption));
            action->setObjectName(QString::fromLatin1(e.objectName));
            // The triggered signal carries a checked flag; Qt lets a slot without parameters drop
            // it.
            connect(action, &QAction::triggered, this, e.slot);
        }
    };
    addMenu("&File", {
                         {"Minimize", "mnuMinimizw", &NameForm::mnuMinimize_Click},
                         {"E&xit", "mnuExit", &NameForm::mnuExit_Click},
                     });
    addMenu("&Reports",
            {
                {"&Print Monthly", "mnuPrintReport", &NameForm::mnuPrintReport_Click},
                {"View or Print &Monthly", "mnuDisplayReport", &NameForm::mnuDisplayReport_Click},
                {"View or Print Entire &Log", "mnuViewLog", &NameForm::mnuViewLog_Click},
                {"View or Print &Daily Log", "mnuDaily", &NameForm::mnuDaily_Click},
                {"View or Print &Individual Log", "mnuIndividualLog", &NameForm::mnuIndividualLog_Click},
                {"View or Print &Exceptions", "mnuExceptions", &NameForm::mnuExceptions_Click},
                {"View or Print ExceptionsNotTestedTwice", "mnuExceptions2", &NameForm::mnuExceptions2_Click},
                {"View or Print &Certification Expiratation", "mnuCertification", &NameForm::mnuCertification_Click},
                {"View or Print Individual &Attendance", "mnuAttendance", &NameForm::mnuAttendance_Click},
                {"View or Print Monthly &Vacation", "mnuVacation", &NameForm::mnuVacation_Click},
                {nullptr, nullptr, nullptr},
                {"Auto &Generate Email", "mnuAutoGen", &NameForm::mnuAutoGen_Click},
                {"Run &Combiner", "mnuRunCombiner", &NameForm::mnuRunCombiner_Click},
            });
    addMenu("Setu&p",
            {
                {"&User Information", "mnuName", &NameForm::mnuName_Click},
                {"Sort user information Names.txt file", "mnuSortNamesFile", &NameForm::mnuSortNamesFile_Click},
                {"Add new names entered from test stations", "mnuGetNames", &NameForm::mnuGetNames_Click},
                {"Send user information to test stations", "mnuSendNames", &NameForm::mnuSendNames_Click},
                {"Change All Limits", "mnuChangeAllLimits", &NameForm::mnuChangeAllLimits_Click},
                {"Reset Log File", "mnuResetLog", &NameForm::mnuResetLog_Click},
                {"Reset Vacation/Sick time", "mnuResetSickTime", &NameForm::mnuResetSickTime_Click},
                {"Change employee Password", "mnuChangeEmployeePassword", &NameForm::mnuChangeEmployeePassword_Click},
                {"Change main administrator Password", "mnuChangePassWord", &NameForm::mnuChangePassWord_Click},
                {"Use main administrator Password", "mnuUsePassWord", &NameForm::mnuUsePassWord_Click},
                {"General Configuration", "mnuConfig", &NameForm::mnuConfig_Click},
                {"Employee selection Configuration", "mnuSelConfig", &NameForm::mnuSelConfig_Click},
                {"Unknown ID Configuration", "mnuUnknownID", &NameForm::mnuUnknownID_Click},
                {"Certification Configuration", "mnuCertExp", &NameForm::mnuCertExp_Click},
                {"Directories", "mnuDirectories", &NameForm::mnuDirectories_Click},
            });
    addMenu("&Help", {
                         {"Simple &Help", "mnuSimpleHelp", &NameForm::mnuSimpleHelp_Click},
                         {"User manual help", "mnuUserManual", &NameForm::mnuUserManual_Click},
                         {"Network help", "mnuNetworkHelp", &NameForm::mnuNetworkHelp_Click},
                         {"Check for software updates", "mnuCheckUpdates", &NameForm::mnuCheckUpdates_Click},
                         {"Check for new products", "mnuNewProducts", &NameForm::mnuNewProducts_Click},
                         {"&About", "mnuAbout", &NameForm::mnuAbout_Click},
                     });
}

// An action is a child of its menu, and the menu a child of the menu bar, so the search has to go
// deeper than one level. An unknown name gives null, and separators have no name to be found by.
QAction* NameForm::MenuItem(const char* objectName) const {
    return menuBar()->findChild<QAction*>(QString::fromLatin1(objectName));
}

// The timers are made stopped and belong to the window. Startup starts the check timer, and the
// gate starts and stops the password timer through onTimerChange.
void NameForm::CreateTimers() {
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
    connect(checkTimer_, &QTimer::timeout, this, &NameForm::CheckTimer_Timer);
    connect(passwordExpirationTimer_, &QTimer::timeout, this, &NameForm::PasswordExpirationTimer_Timer);
    connect(sendResultsTimer_, &QTimer::timeout, this, &NameForm::SendResultsTimer_Timer);
}

// exec runs its own event loop and returns when the dialog is closed. A runner set with
// SetModalRunner takes its place, and its return value is passed on in the same way.
int NameForm::RunModal(QDialog& dialog) {
    return runModal_ ? runModal_(dialog) : dialog.exec();
}

void NameForm::Startup(const std::string& currentDirectory) {
    StationConfig& config = station_.config;
    if (devices_.printer) CheckPrinter(*devices_.printer, station_.ui, this);

    // The settings come before the employee file, the caption, the identification area and the
    // ports, because each of these steps reads the configuration. The observers are told so that
    // state kept outside the configuration is put back too.
    ReadStationSettings(station_, currentDirectory, settingsReadObservers_);

    // Saved before the check timer starts. Once blinking has begun, a label may be showing red or
    // black, and that would be kept as its design colour.
    selectYourNameColour_ = TextColour(selectYourNameLabel_);
    typeYourNameColour_ = TextColour(typeYourNameLabel_);
    scanYourBadgeColour_ = TextColour(scanYourBadgeLabel_);
    typeYourBadgeColour_ = TextColour(typeYourBadgeLabel_);
    // The list starts ignoring a reader's Enter (the identification controller keeps that state).

    LoadEmployeeFile(config, station_.employees, station_.ui, station_.clock);

    config.TitleSuffix = " " + ResourceText(101);
    setWindowTitle(ToQt(config.CompanyName + config.TitleSuffix));

    // Without a window manager (a kiosk X session) maximising does nothing, so the window also takes the screen's
    // available area itself.
    if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    showMaximized();
    // The window is already visible here, so isVisible can be true for the entry box and it gets
    // the focus. Before the window is shown, isVisible is false for each child and the focus step
    // would be skipped.
    ArrangeIdentificationArea();
    show();

    // With the default runner this waits until the title window is closed, so the check timer and
    // the ports start only afterwards.
    ShowTitleWindow();
    TakeKeyboard();

    readerBurstTimer_->stop();
    // Reader kinds 2 to 5 use a serial port. The callback is set from outside and may be empty;
    // calling an empty std::function would throw, hence the last test.
    if (config.BarCodeFlag >= 2 && config.BarCodeFlag <= 5 && openReaderPort) openReaderPort();

    checkTimer_->start();
    gate_.ResetCountdown();

    // A port that cannot be opened is reported, but the start-up goes on without it.
    OpenTesterPort();
    if (config.AutoStartEmail) ShowScheduler();
}

bool NameForm::OpenTesterPort() {
    const StationConfig& config = station_.config;
    SerialPort* port = devices_.testerPort;
    bool opened = false;
    if (port) {
        // The port is closed first so that a reopening takes up the port number now configured.
        if (port->IsOpen()) port->Close();
        port->SetPortNumber(config.ComboComport);
        // If the line settings are refused, Open is not tried. Either failure, or having no port
        // at all, ends in the same message below.
        opened = port->SetSettings(kTesterLineSettings) && port->Open();
    }
    if (!opened) {
        MessageWindowRequest request;
        request.caption = "Serial port problem";
        request.text = " Could not open port " + SignSpace(config.ComboComport);
        request.seconds = 4;
        request.beep = true;
        station_.ui.ShowMessageWindow(request);
        return false;
    }
    // DTR is raised only when AllowOfflineTesting is 0; any other value lowers it.
    port->SetDtr(config.AllowOfflineTesting == 0);
    // Whatever came in before this point is thrown away, so old bytes are not taken for the start
    // of a new reading.
    port->DiscardInput();
    port->ReadAll();
    return true;
}

// Hides the controls first and then shows what the settings call for, so it can be called again
// after each change of settings without leaving controls of the former mode on the screen. It
// needs the identification controller, which the constructor has made by then.
void NameForm::ArrangeIdentificationArea() {
    for (QWidget* w : std::initializer_list<QWidget*>{scanYourBadgeLabel_, typeYourNameLabel_, typeYourBadgeLabel_,
                                                      typeYourIdLabel_, selectYourNameLabel_, nameOrIdText_, list1_,
                                                      timeLabel_, lastPersonLabel_, moreNameLabel_}) {
        w->hide();
    }
    welcomeLabel_->setEnabled(false);
    lastPersonLabel_->clear();

    // The decision is made in ArrangeIdentification from the configuration alone; the rest of this
    // method only carries the result over to the widgets.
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
        lastPersonLabel_->setVisible(area.showLastPerson);
        // At most one prompt is shown. With IdentificationPrompt::None the pointer stays null and
        // the entry box appears without one.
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
    if (nameOrIdText_->isVisible()) nameOrIdText_->setFocus();

    identification_->ApplyDontShowCardNumbers();
    // Placing comes last because the height of the list prompt, and with it the top of the list,
    // is worked out there.
    PlaceControls();
}

// Runs once a second. The employee file is checked first, so the row looked up below belongs to
// the list as it stands after any reload.
void NameForm::CheckTimer_Timer() {
    const StationConfig& config = station_.config;
    ReloadEmployeeFileIfChanged(config, station_.employees, station_.ui, station_.clock);

    // Each tick shows one half of the blink, so a full cycle takes two seconds. blinkPhase_ starts
    // false: the first tick sets the design colours, the second red for the list prompt and black
    // for the others, the third the design colours again.
    if (blinkPhase_) {
        blinkPhase_ = false;
        SetTextColour(selectYourNameLabel_, Qt::red);
        for (QLabel* l : {typeYourNameLabel_, scanYourBadgeLabel_, typeYourBadgeLabel_}) SetTextColour(l, Qt::black);
    } else {
        blinkPhase_ = true;
        SetTextColour(selectYourNameLabel_, selectYourNameColour_);
        SetTextColour(typeYourNameLabel_, typeYourNameColour_);
        SetTextColour(scanYourBadgeLabel_, scanYourBadgeColour_);
        SetTextColour(typeYourBadgeLabel_, typeYourBadgeColour_);
    }

    // The clock and the last tested person belong to the typing modes. When names are shown in the
    // list, the tick ends here.
    if (!config.DontShowNamesFlag) return;
    const DateTime now = station_.clock.Now();
    timeLabel_->setText(ToQt(station_.formats.LongTime(now.time) + "   " + station_.formats.LongDate(now.date)));
    // The employee who opened the last test window, by identity: any reload resets SelectedEmployee to row 0.
    if (config.ShowLastPerson && !station_.LastTestedEmployee.IsNone()) {
        const int row = station_.LastTestedEmployee.Find(station_.employees);
        if (row < 0) {
            // An employee removed from the file is no longer named, and the old text must not stay
            // behind.
            lastPersonLabel_->clear();
        } else {
            // The cast is sound only after the test for a negative row; -1 as size_t would be a
            // huge index.
            const EmployeeRecord& e = station_.employees.rows[static_cast<size_t>(row)];
            lastPersonLabel_->setText(ToQt(" Last tested: " + e.FirstName + " " + e.LastName));
        }
    }
}

void NameForm::PasswordExpirationTimer_Timer() {
    gate_.PasswordExpirationTick();
}

// Acts once for each start, since it stops its own timer, 100 ms after the start at the set
// interval. Unlike OpenTesterPort it raises DTR whatever AllowOfflineTesting says, and then drops
// the input received so far. The timer is stopped even when there is no tester port.
void NameForm::SendResultsTimer_Timer() {
    if (SerialPort* port = devices_.testerPort) {
        port->SetDtr(true);
        port->DiscardInput();
        port->ReadAll();
    }
    sendResultsTimer_->stop();
}

// The station takes the keyboard itself: a kiosk session may have no window manager to activate it, and the next
// employee types straight into the entry box.
void NameForm::TakeKeyboard() {
    activateWindow();
    // In list mode the entry box is hidden and the focus is left where it is.
    if (nameOrIdText_->isVisible()) nameOrIdText_->setFocus();
}

bool NameForm::CheckPassWord() {
    return gate_.CheckPassWord();
}

// The list and its prompt are in no layout, so nothing moves them when the window changes size
// unless it is done here.
void NameForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    PlaceControls();
}

// List1 is 370 twips narrower than the window and 1120 twips less high, the top prompt 100 twips narrower; sizes
// that would not be positive are not applied.
void NameForm::PlaceControls() {
    QWidget* central = centralWidget();
    // A resize can arrive while the window is still being built. list1_ is the last control
    // CreateIdentificationArea makes, so once it is set the other controls used below exist too.
    if (!central || !list1_) return;
    typingArea_->setGeometry(central->rect());
    // An inch has 1440 twips. At 96 dpi a twip is 1/15 pixel, so 370 twips are 24.67 and become 25
    // pixels, and 1120 twips become 75; adding 0.5 before the cut rounds to the nearest pixel. A
    // central area of 1000 by 700 pixels thus gives a list of 975 by 625.
    const double pixelsPerTwip = logicalDpiX() / 1440.0;
    auto twips = [pixelsPerTwip](int t) { return static_cast<int>(t * pixelsPerTwip + 0.5); };
    const int width = central->width();
    const int height = central->height();
    const int labelHeight = selectYourNameLabel_->sizeHint().height() + 8;
    if (width - twips(100) > 0) selectYourNameLabel_->setGeometry(twips(50), 4, width - twips(100), labelHeight);
    const int listWidth = width - twips(370);
    const int listHeight = height - twips(1120);
    if (listWidth > 0 && listHeight > 0) {
        // The prompt starts at 4 and is labelHeight high, so a list starting at labelHeight + 8
        // leaves 4 pixels between them.
        list1_->setGeometry(twips(185), labelHeight + 8, listWidth, listHeight);
    }
}

void NameForm::closeEvent(QCloseEvent* event) {
    // Only File, Exit ends the station; the window manager's close is refused.
    if (exiting_) {
        // exiting_ is set only by mnuExit_Click, after the administrator check.
        event->accept();
    } else {
        event->ignore();
    }
}

void NameForm::ShowTitleWindow() {
    // The dialog lives on the stack, so a replacement runner may use it only during the call.
    TitleForm title(this);
    RunModal(title);
}

// The scheduler window, without waiting for it; its help shows in the station's report window.
void NameForm::ShowScheduler() {
    AutoFrmServices services;
    services.checkPassWord = [this] { return CheckPassWord(); };
    services.launcher = devices_.launcher;
    services.printer = devices_.printer;
    // The scheduler keeps to the one report window of the station. This is why the destructor
    // deletes the scheduler windows before that window.
    services.reportWindow = &reports_->ReportWindow();
    ShowAutoFrm(station_, reportRequest_, std::move(services), this);
}

// After a settings window: the badge reader port follows the reader kind now configured.
void NameForm::ReopenReaderPort() {
    const int kind = station_.config.BarCodeFlag;
    // For a kind outside 2 to 5, such as 0 or 6, nothing is called and the port is left as it is.
    if (kind >= 2 && kind <= 5 && openReaderPort) openReaderPort();
}

void NameForm::ShowNotAvailable() {
    station_.ui.ShowMessageBox(kNotAvailableText);
}

// File menu.
void NameForm::mnuMinimize_Click() {
    // The pattern of the gated entries: a refused check returns before anything has been done.
    if (!CheckPassWord()) return;
    showMinimized();
}

void NameForm::mnuExit_Click() {
    if (!CheckPassWord()) return;
    // Set before the exit is asked for, so that a close event arriving on the way out is accepted
    // by closeEvent.
    exiting_ = true;
    exitProgram_();
}

// Reports menu. The report entries ask for the administrator themselves.
void NameForm::mnuPrintReport_Click() {
    reports_->RunPrintMonthlyMenu();
}

void NameForm::mnuDisplayReport_Click() {
    reports_->RunMonthlyReportMenu();
}

void NameForm::mnuViewLog_Click() {
    reports_->RunViewLogMenu();
}

void NameForm::mnuDaily_Click() {
    reports_->RunDailyLogMenu();
}

void NameForm::mnuIndividualLog_Click() {
    reports_->RunIndividualLogMenu();
}

void NameForm::mnuExceptions_Click() {
    reports_->RunExceptionsMenu();
}

void NameForm::mnuExceptions2_Click() {
    reports_->RunExceptionsNotTestedTwiceMenu();
}

void NameForm::mnuCertification_Click() {
    reports_->RunCertificationMenu();
}

void NameForm::mnuAttendance_Click() {
    reports_->RunAttendanceMenu();
}

void NameForm::mnuVacation_Click() {
    reports_->RunVacationMenu();
}

void NameForm::mnuAutoGen_Click() {
    if (!CheckPassWord()) return;
    ShowScheduler();
}

void NameForm::mnuRunCombiner_Click() {
    if (!CheckPassWord()) return;
    RunCombinerMenu(station_, this);
}

// Setup menu.
void NameForm::mnuName_Click() {
    if (!CheckPassWord()) return;
    ShowEmployeeEditor(
        station_,
        [this](const std::string& text, const std::string& caption, const std::string& printMacro) {
            // The editor has no report window of its own here; its text goes to the one the report
            // menus use.
            reports_->ShowText(text, caption, printMacro);
        },
        this);
}

void NameForm::mnuSortNamesFile_Click() {
    if (!CheckPassWord()) return;
    SortNamesMenu(station_, this);
}

void NameForm::mnuGetNames_Click() {
    if (!CheckPassWord()) return;
    GetNamesMenu(station_, this);
}

void NameForm::mnuSendNames_Click() {
    if (!CheckPassWord()) return;
    SendNamesMenu(station_, this);
}

void NameForm::mnuChangeAllLimits_Click() {
    if (!CheckPassWord()) return;
    ShowBulkLimitWindow(station_, this);
}

void NameForm::mnuResetLog_Click() {
    reports_->RunResetLogMenu();  // with its own administrator check
}

void NameForm::mnuResetSickTime_Click() {
    if (!CheckPassWord()) return;
    ResetLeaveYear(station_);
}

void NameForm::mnuChangeEmployeePassword_Click() {
    ChangeEmployeePassword(station_);
}

void NameForm::mnuChangePassWord_Click() {
    ChangeAdministratorPassword(station_);
}

void NameForm::mnuUsePassWord_Click() {
    UseAdministratorPassword(station_);
}

void NameForm::mnuConfig_Click() {
    if (!CheckPassWord()) return;
    // The cast gives null when there is no printer or when it is another kind of Printer than
    // QtPrinter.
    RunGeneralConfiguration(station_, devices_.testerPort, dynamic_cast<QtPrinter*>(devices_.printer), this);
    // The settings may have changed the way of identification or the reader kind, so the area is
    // arranged anew and the reader port follows. Both steps run however the settings window was
    // closed.
    ArrangeIdentificationArea();
    ReopenReaderPort();
}

void NameForm::mnuSelConfig_Click() {
    if (!CheckPassWord()) return;
    RunEmployeeSelectionConfiguration(station_, this);
    ArrangeIdentificationArea();
    ReopenReaderPort();
}

void NameForm::mnuUnknownID_Click() {
    if (!CheckPassWord()) return;
    RunUnknownIdConfiguration(station_, this);
    // Only the area is arranged again here; the reader port is not reopened as it is after the two
    // configurations above.
    ArrangeIdentificationArea();
}

void NameForm::mnuCertExp_Click() {
    if (!CheckPassWord()) return;
    RunCertificationConfiguration(station_, this);
}

void NameForm::mnuDirectories_Click() {
    if (!CheckPassWord()) return;
    // The observers go along as they do in Startup, so that a settings read from here resets the
    // same outside state.
    RunDirectories(station_, this, settingsReadObservers_);
}

// Help menu. The help entries ask for the administrator themselves; Simple Help and About need none.
void NameForm::mnuSimpleHelp_Click() {
    reports_->ShowSimpleHelp();
}

void NameForm::mnuUserManual_Click() {
    reports_->ShowUserManual();
}

void NameForm::mnuNetworkHelp_Click() {
    reports_->ShowNetworkHelp();
}

void NameForm::mnuCheckUpdates_Click() {
    reports_->CheckForSoftwareUpdates();
}

void NameForm::mnuNewProducts_Click() {
    reports_->CheckForNewProducts();
}

void NameForm::mnuAbout_Click() {
    // The same title window as at start-up, again shown through RunModal.
    ShowTitleWindow();
}

}  // namespace tribolog

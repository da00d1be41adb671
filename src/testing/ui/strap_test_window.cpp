#include "testing/ui/strap_test_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "base/number_format.h"
#include "base/serial_port.h"
#include "employees/employee_password.h"
#include "station/resource_texts.h"
#include "station/station_context.h"
#include "station/ui/fixed_pitch_font.h"
#include "station/ui/form_helpers.h"
#include "station/ui/qt_user_interface.h"
#include "testing/clock_synchronisation.h"
#include "testing/log_record_writer.h"
#include "testing/name_change.h"
#include "testing/reading_effects.h"
#include "testing/reading_owner.h"
#include "testing/strap_prompt.h"
#include "testing/ui/legible_type.h"
#include "testing/ui/press_button_window.h"
#include "testing/ui/result_cartoon_window.h"
#include "testing/ui/tester_simulator_window.h"

namespace tribolog {

namespace {

constexpr int kOpeningLeaveSeconds = 30;
constexpr int kAfterPassSeconds = 5;
constexpr int kReadingMs = 2000;
constexpr int kFailureBeeps = 9;
constexpr const char* kTesterSettings = "9600,N,7,1";
// The result is read from two metres: the banner and the three strap results large, in colour as well as words,
// and every text at least 4.5:1 against its background (white on these greens and reds is above 7:1).
constexpr const char* kLightYellow = "background-color: #ffffc0; color: black;";
constexpr const char* kRed = "background-color: #b00000; color: white;";
constexpr const char* kGreen = "background-color: #006400; color: white;";
// The lines a result or instruction may take; the window is laid out for the longest, so it never grows.
constexpr int kTitleTexts[] = {123, 124, 125, 126, 127, 128, 129, 137, 170};
const char* const kLongestStrapResult = "**HIGH** = 999.9 Meg";
// The window placement's gap between a window and a helper beside it, and room for the frames a window manager
// draws around the window and its helper.
constexpr int kHelperGap = 8 + 16;
constexpr int kFrameRoom = 16;
// The type shrinks to fit the width no further than it would be on a screen this high.
constexpr int kSmallestTypeHeight = 300;

// A strap's result field: green when it passed, red when it was too low or too high, plain when not judged.
QString StrapResultStyle(const std::string& stat) {
    const std::string judged = stat.size() >= 2 ? stat.substr(stat.size() - 2) : std::string();
    if (judged == "ok") return "color: #006000;";
    if (judged == "hi" || judged == "lo") return "color: #b00000;";
    return QString();
}

// Every instruction the window may show, for the room it keeps.
std::vector<std::string> InstructionTexts() {
    std::vector<std::string> texts;
    for (int number : {130, 131, 132, 133, 134, 135, 136, 138}) texts.push_back(ResourceText(number));
    for (int wrist : {1, 0}) {
        for (int foot : {1, 0}) texts.push_back(StrapPromptFor(wrist ? -1 : 0, foot ? -1 : 0).instruction);
    }
    // The longest "Multiple problems" text: one line for each strap.
    texts.push_back(" " + ResourceText(174) + " " + ResourceText(175) + " " + ResourceText(176));
    return texts;
}

QString Resource(int number) {
    return ToQt(ResourceText(number));
}

}  // namespace

StrapTestWindow::StrapTestWindow(StationContext& station, TestLogWriter& log, Services services, QWidget* parent)
    : QDialog(parent, kOwnedWindowFlags),
      station_(station),
      employee_(EmployeeIdentity::Of(station.employees, station.employees.SelectedEmployee)),
      opened_(CurrentEmployee().value_or(EmployeeRecord())),
      log_(log),
      services_(std::move(services)) {
    setObjectName("RS232Form");
    if (services_.rocker == nullptr) services_.rocker = &ownRocker_;
    BuildWindow();
    readingTimer_.setObjectName("Timer1");
    readingTimer_.setSingleShot(true);
    readingTimer_.setInterval(kReadingMs);
    connect(&readingTimer_, &QTimer::timeout, this, &StrapTestWindow::ReadingTimer_Timer);
    leaveFormTimer_.setObjectName("LeaveFormTimer");
    leaveFormTimer_.setSingleShot(true);
    connect(&leaveFormTimer_, &QTimer::timeout, this, &StrapTestWindow::LeaveFormTimer_Timer);
    countdownTimer_.setInterval(1000);
    connect(&countdownTimer_, &QTimer::timeout, this, &StrapTestWindow::CountdownTimer_Timer);
}

// The helper windows call back into this window as they unload: they go while its members are still there.
StrapTestWindow::~StrapTestWindow() {
    delete pressButtonWindow_.data();
    delete testerSimulatorWindow_.data();
    delete resultCartoonWindow_.data();
}

// Marks a handler as running for as long as the object lives. Handlers nest: EvaluateReading
// inside TesterDataArrived makes the count 2, and only the outermost one carries out the held-back
// deletions.
StrapTestWindow::InUse::InUse(StrapTestWindow& form) : form_(form) {
    ++form_.inUse_;
}

StrapTestWindow::InUse::~InUse() {
    if (--form_.inUse_ > 0) return;
    for (const QPointer<QWidget>& helper : form_.unloadedHelpers_) {
        // A helper destroyed meanwhile reads as null through its QPointer. deleteLater keeps the
        // others alive until control is back in the event loop, since one of them may have started
        // this call.
        if (helper) helper->deleteLater();
    }
    form_.unloadedHelpers_.clear();
    if (form_.deleteWhenIdle_) form_.deleteLater();
}

// Asks for deletion without cutting a running handler short: with inUse_ at 0 it is posted at
// once, otherwise the last InUse posts it.
void StrapTestWindow::DeleteWhenIdle() {
    deleteWhenIdle_ = true;
    if (inUse_ == 0) deleteLater();
}

// Looks the employee up afresh on each call, since a reload can move his row, and returns a copy
// that outlives a replaced table.
std::optional<EmployeeRecord> StrapTestWindow::CurrentEmployee() const {
    const int row = employee_.Find(station_.employees);
    if (row < 0) return std::nullopt;
    return station_.employees.rows[static_cast<size_t>(row)];
}

// Sets the shared SelectedEmployee to the tested employee's present row. False means the ending
// has already been handled here, so the caller only has to return.
bool StrapTestWindow::SelectTestedEmployee() {
    const int row = employee_.Find(station_.employees);
    if (row < 0) {
        EndTestEmployeeGone();
        return false;
    }
    station_.employees.SelectedEmployee = row;
    return true;
}

// The employee left the employee file while his window was open (another station removed him): the test ends,
// and nothing more is judged, logged or tagged under his name.
void StrapTestWindow::EndTestEmployeeGone() {
    CloseTestWindow();
    station_.ui.MsgBoxT(EmployeeGoneMessage(employee_), 3);
}

void StrapTestWindow::BuildWindow() {
    setWindowTitle(ToQt(station_.config.CompanyName + " " + ResourceText(102)));

    // Who and which limits, in two columns so that the results keep the height.
    auto* operatorBox = new QGroupBox(Resource(103), this);
    auto* og = new QGridLayout(operatorBox);
    name_ = forms::Label("NameLabel", operatorBox);
    date_ = forms::Label("DateLabel", operatorBox);
    time_ = forms::Label("TimeLabel", operatorBox);
    wristUsage_ = forms::Label("WristUsageLabel", operatorBox);
    footUsage_ = forms::Label("FootUsageLabel", operatorBox);
    wristLow_ = forms::Label("WristLowLabel", operatorBox);
    wristHigh_ = forms::Label("WristHighLabel", operatorBox);
    footLow_ = forms::Label("FootLowLabel", operatorBox);
    footHigh_ = forms::Label("FootHighLabel", operatorBox);
    const std::pair<int, QLabel*> rows[] = {{104, name_},       {105, date_},      {106, time_},
                                            {107, wristUsage_}, {108, footUsage_}, {109, wristLow_},
                                            {111, wristHigh_},  {110, footLow_},   {112, footHigh_}};
    const int limitWidth = QFontMetrics(wristLow_->font()).horizontalAdvance("999.9 Meg");
    // Four pairs of columns, at most three rows: who and when; the straps in use; the wrist limits; the foot limits.
    const int places[][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}};
    int row = 0;
    for (auto [number, field] : rows) {
        const auto [line, pair] = places[row];
        og->addWidget(new QLabel(Resource(number), operatorBox), line, 2 * pair);
        og->addWidget(field, line, 2 * pair + 1);
        if (pair > 0) field->setMinimumWidth(limitWidth);
        ++row;
    }
    og->setColumnStretch(1, 1);

    auto* actionBox = new QGroupBox(Resource(120), this);
    auto* al = new QVBoxLayout(actionBox);
    title_ = forms::Label("TitleLabel", actionBox);
    instruction_ = forms::Label("InstructionLabel", actionBox);
    instruction_->setWordWrap(true);
    received_ = forms::Label("ReceivedLabel", actionBox);
    received_->setTextFormat(Qt::PlainText);
    // Room for a whole reading from the start: the window keeps the size and place it opened with when the tester
    // answers.
    received_->setMinimumWidth(
        QFontMetrics(received_->font())
            .horizontalAdvance("W=00.00M=OK, L=00.00M=OK, R=00.00M=OK, 00.00M<W<00.00M, 00.00M<F<00.00M"));
    // The seconds until the window closes by itself, counted by the window.
    secondsLeft_ = forms::Label("SecondsLeftLabel", actionBox);
    al->setSpacing(2);
    al->addWidget(title_);
    al->addWidget(instruction_);
    auto* receivedRow = new QHBoxLayout;
    receivedRow->addWidget(new QLabel(Resource(121), actionBox));
    receivedRow->addWidget(received_, 1);
    al->addLayout(receivedRow);

    auto* resultsBox = new QGroupBox(Resource(140), this);
    auto* rg = new QGridLayout(resultsBox);
    wristResult_ = forms::Label("WristResultLabel", resultsBox);
    leftResult_ = forms::Label("LeftResultLabel", resultsBox);
    rightResult_ = forms::Label("RightResultLabel", resultsBox);
    const std::pair<int, QLabel*> results[] = {{141, wristResult_}, {142, leftResult_}, {143, rightResult_}};
    row = 0;
    for (auto [number, field] : results) {
        field->setTextFormat(Qt::PlainText);
        field->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        auto* label = new QLabel(Resource(number), resultsBox);
        captions_ << label;
        rg->addWidget(label, row, 0);
        rg->addWidget(field, row, 1);
        ++row;
    }
    rg->setColumnStretch(1, 1);

    alsoGood_ = forms::Label("AlsoGoodLabel", this);
    alsoGood_->setStyleSheet("color: #006000;");
    // Hidden until a reading shows it, but its room is kept.
    QSizePolicy keep = alsoGood_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    alsoGood_->setSizePolicy(keep);
    alsoGood_->hide();

    cancel_ = new QPushButton(Resource(144), this);
    cancel_->setObjectName("CancelBut");
    cancel_->setDefault(true);
    cancel_->setAutoDefault(true);
    cancel_->installEventFilter(this);
    connect(cancel_, &QPushButton::clicked, this, &StrapTestWindow::CloseTestWindow);
    sickTime_ = new QPushButton(Resource(145), this);
    sickTime_->setObjectName("SickTimeBut");
    sickTime_->setAutoDefault(false);
    connect(sickTime_, &QPushButton::clicked, this, &StrapTestWindow::SickTime_Click);
    // The resource text of this button carries a typing slip ("$Password"); the button reads as intended.
    password_ = new QPushButton("Modify &Password", this);
    password_->setObjectName("PasswordBut");
    password_->setAutoDefault(false);
    connect(password_, &QPushButton::clicked, this, &StrapTestWindow::Password_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancel_);
    buttons->addWidget(sickTime_);
    buttons->addWidget(password_);
    buttons->addSpacing(24);
    buttons->addWidget(secondsLeft_);  // on the left half, where no helper window lies over it
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    og->setVerticalSpacing(2);
    rg->setVerticalSpacing(0);
    layout->addWidget(operatorBox);
    layout->addWidget(actionBox);
    layout->addWidget(resultsBox);
    layout->addWidget(alsoGood_);
    layout->addLayout(buttons);
    SetTypeSizes(ScreenHeightOf(parentWidget()));
}

// The type read from two metres, sized for a screen `typeHeight` pixels high, and the room its longest texts need.
void StrapTestWindow::SetTypeSizes(int typeHeight) {
    QFont banner = font();
    banner.setBold(true);
    banner = WithCapHeight(banner, kResultCapShare, typeHeight);
    QFont instruction = WithCapHeight(font(), kInstructionCapShare, typeHeight);
    QFont mono = FixedPitchFont("Courier", 12);
    mono.setBold(true);
    mono = WithCapHeight(mono, kResultCapShare, typeHeight);
    QFont caption = instruction;
    caption.setBold(true);

    // A label keeps the size hint it takes with its new font, its minimum size included: the sizes come first.
    int titleWidth = 0;
    for (int number : kTitleTexts) {
        titleWidth = std::max(titleWidth, QFontMetrics(banner).horizontalAdvance(Resource(number)));
    }
    title_->setMinimumWidth(titleWidth + 16);
    title_->setFixedHeight(QFontMetrics(banner).height() + 8);
    title_->setFont(banner);
    instruction_->setFont(instruction);
    secondsLeft_->setFixedHeight(QFontMetrics(instruction).height());
    secondsLeft_->setFont(instruction);
    const QFontMetrics metrics(mono);
    for (QLabel* field : {wristResult_, leftResult_, rightResult_}) {
        // Room for a whole result from the start, so the window does not grow under the reader's eyes.
        field->setMinimumWidth(metrics.horizontalAdvance(kLongestStrapResult) + 8);
        // A result line has no letters above the capitals: the room some faces keep above them is not kept.
        field->setFixedHeight(std::min(metrics.height(), metrics.capHeight() + metrics.descent() + 8));
        field->setFont(mono);
    }
    for (QLabel* label : captions_) label->setFont(caption);
    alsoGood_->setFixedHeight(QFontMetrics(caption).height());
    alsoGood_->setFont(caption);
}

// The width the prompt and the cartoon take beside the window (with the gap and their frames), so that they open
// beside it and never over the results.
int StrapTestWindow::HelperRoom() const {
    const PressButtonWindow prompt(true, {}, nullptr);
    const ResultCartoonWindow cartoon("", "", "", nullptr);
    return std::max(prompt.sizeHint().width(), cartoon.sizeHint().width()) + kHelperGap;
}

// The window takes the size its longest texts need once, before it is first shown, and keeps it. The type takes its
// share of the screen's height where the screen is wide enough for the window and its helpers beside it; on a
// narrower screen (1280 x 1024) it shrinks until they fit, rather than the window leaving the screen.
void StrapTestWindow::FixSize() {
    ensurePolished();  // the style's fonts and margins, as the window will be shown with them
    const int screenWidth = ScreenWidthOf(parentWidget()) - kFrameRoom;
    const int besideHelpers = screenWidth - HelperRoom();
    QSize size = SizeWithin(besideHelpers);
    // A screen too narrow for the window and its helpers side by side at any type size (1024 x 768): the window
    // alone fits the screen, and the helpers lie over a corner of it.
    if (size.width() > besideHelpers) size = SizeWithin(screenWidth);
    setFixedSize(size);
}

// The window's size with the largest type (up to its share of the screen's height) that fits `widest`. Only the
// large type shrinks (the rest keeps its size), so each step shrinks it by more than the share the window is too
// wide, and a few steps reach the width.
QSize StrapTestWindow::SizeWithin(int widest) {
    int typeHeight = ScreenHeightOf(parentWidget());
    SetTypeSizes(typeHeight);
    QSize size = FittedSize();
    while (size.width() > widest && typeHeight > kSmallestTypeHeight) {
        typeHeight = std::max(kSmallestTypeHeight, std::min(typeHeight - 1, typeHeight * widest / size.width()));
        SetTypeSizes(typeHeight);
        size = FittedSize();
    }
    return size;
}

// The size the window needs with its present type: the instruction line keeps the lines of the longest
// instruction at the width the window has, whatever the fonts.
QSize StrapTestWindow::FittedSize() {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The group boxes and their layouts learn of their labels' new type only from posted events: they are told now.
    for (QLayout* inner : findChildren<QLayout*>()) inner->invalidate();
    for (QWidget* inner : findChildren<QWidget*>()) inner->updateGeometry();
    layout()->activate();
    // The width the fixed minimum widths ask for (a label's size hint may still hold its type of before).
    const int windowWidth = layout()->totalMinimumSize().width();
    // The instruction's width: the window's less its margins and the frame's (a little less, to be safe).
    const int width = windowWidth - 64;
    int lines = 1;
    const QFontMetrics metrics(instruction_->font());
    for (const std::string& text : InstructionTexts()) {
        const QRect needed = metrics.boundingRect(QRect(0, 0, width - 8, 100000), Qt::TextWordWrap, ToQt(text));
        lines = std::max(lines, (needed.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing());
    }
    instruction_->setFixedHeight(lines * metrics.lineSpacing() + 8);
    layout()->activate();
    QSize size(windowWidth, std::max(sizeHint().height(), layout()->totalMinimumSize().height()));
    // A wrapped line asks for its height at the width it gets; the window keeps the most any of them asks for.
    if (layout()->hasHeightForWidth()) {
        size.setHeight(std::max(size.height(), layout()->totalHeightForWidth(size.width())));
        const QMargins margins = layout()->contentsMargins();
        size.setHeight(
            std::max(size.height(), layout()->minimumHeightForWidth(size.width() - margins.left() - margins.right()) +
                                        margins.top() + margins.bottom()));
    }
    return size;
}

// Null until the prompt is first shown and again after UnloadHelpers; the two accessors below work
// the same way.
PressButtonWindow* StrapTestWindow::Prompt() const {
    return pressButtonWindow_.data();
}
ResultCartoonWindow* StrapTestWindow::Cartoon() const {
    return resultCartoonWindow_.data();
}
TesterSimulatorWindow* StrapTestWindow::Simulator() const {
    return testerSimulatorWindow_.data();
}

// Null when no label carries that object name.
QLabel* StrapTestWindow::Field(const char* objectName) const {
    return findChild<QLabel*>(objectName);
}

void StrapTestWindow::SetText(QLabel* label, const std::string& text) {
    label->setText(ToQt(text));
}

void StrapTestWindow::Open() {
    const StationConfig& config = station_.config;
    InUse inUse(*this);
    if (services_.launcher != nullptr) SynchroniseClock(station_, *services_.launcher);
    FillOperatorFields();

    if (!config.Simulation) OpenTesterPort();
    input_.Reset();
    readingTimer_.stop();
    RestartLeaveTimer(kOpeningLeaveSeconds);

    sickTime_->setVisible(config.AllowEmployeeVacationChange != 0);
    password_->setVisible(config.AskPasswordEachTest != 0);
    password_->setEnabled(config.AskPasswordEachTest != 0);
    FixSize();
    show();
    raise();
    activateWindow();  // Enter and Esc on the Cancel button, also without a window manager

    ResetTesterInput();
    ShowPrompt();
    ResetTesterInput();
    cancel_->setFocus();
    if (config.Simulation) ShowSimulator();
}

void StrapTestWindow::FillOperatorFields() {
    const EmployeeRecord e = CurrentEmployee().value_or(EmployeeRecord());
    SetText(name_, e.FullName);
    SetText(wristLow_, EmployeeLimitField(e.WristMin));
    SetText(wristHigh_, EmployeeLimitField(e.WristMax));
    SetText(footLow_, EmployeeLimitField(e.FootMin));
    SetText(footHigh_, EmployeeLimitField(e.FootMax));

    title_->clear();
    title_->setStyleSheet(QString());
    instruction_->setStyleSheet(kLightYellow);
    const StrapPrompt prompt = StrapPromptFor(e.WristRequired, e.FootRequired);
    SetText(wristUsage_, prompt.wristUsage);
    SetText(footUsage_, prompt.footUsage);
    SetText(instruction_, prompt.instruction);
    // A limit that does not apply is greyed.
    wristLow_->setEnabled(prompt.wristLimitsApply);
    wristHigh_->setEnabled(prompt.wristLimitsApply);
    footLow_->setEnabled(prompt.footLimitsApply);
    footHigh_->setEnabled(prompt.footLimitsApply);

    DateTime now = station_.clock.Now();
    SetText(date_, FormatMmDdYyyy(now.date, "-"));
    SetText(time_, FormatHhMmSs(now.time));
}

// Every step is tried even after a failure; only the first failure is reported.
void StrapTestWindow::OpenTesterPort() {
    SerialPort* port = services_.tester;
    if (port == nullptr) return;
    const int number = station_.config.ComboComport;
    bool ok = true;
    // The port call is the argument, so it has run before ok is looked at. Once false, ok stays
    // false, and several failed steps still give one message.
    auto step = [&ok](bool result) { ok = ok && result; };
    if (port->IsOpen()) port->Close();
    port->SetPortNumber(number);
    step(port->SetSettings(kTesterSettings));
    port->SetDiscardNulls(false);
    step(port->Open());
    // Here the short circuit is wanted: DTR is set only on a port that did open, and a closed one
    // counts as a failed step.
    step(port->IsOpen() && port->SetDtr(true));
    // Drops what was waiting on the line, so it is not taken for this employee's reading.
    if (port->IsOpen()) port->ReadAll();
    if (!ok) {
        MessageWindowRequest request;
        request.caption = "Com port problem.";
        request.text = "Error trying to read Com port " + SignSpace(number) +
                       ".  Please make sure the correct com port is selected in the setup menu.";
        request.seconds = 2;
        request.beep = false;
        station_.ui.Beep();
        station_.ui.ShowMessageWindow(request);
    }
}

// Feeds waiting bytes to input_ and acts on its answer. While ReadingWanted is off nothing is read
// here; the bytes stay on the port until ResetTesterInput drops them.
void StrapTestWindow::TesterDataArrived() {
    if (closed_ || detached_ || !input_.ReadingWanted || services_.tester == nullptr) return;
    InUse inUse(*this);
    FrameStep step = input_.Receive(services_.tester->ReadAll());
    if (step.answer == FrameAnswer::Ignored) return;
    // With RetestSeconds at 0 this only stops the timer, so the opening 30 seconds no longer run.
    if (step.restartLeaveTimer) RestartLeaveTimer(station_.config.RetestSeconds);
    received_->setText(ToQt(step.text));
    if (step.startReadingTimer) readingTimer_.start();
    // Evaluation comes last because it can close the window or reset input_, which leaves this
    // step out of date.
    if (step.answer == FrameAnswer::Valid || step.answer == FrameAnswer::Invalid) EvaluateReading(step.text);
}

// Ends a reading that was not complete 2000 ms after the timer's last start. TimedOut decides what
// the text so far amounts to, and an invalid one is evaluated too.
void StrapTestWindow::ReadingTimer_Timer() {
    InUse inUse(*this);
    readingTimer_.stop();
    FrameStep step = input_.TimedOut();
    if (step.answer == FrameAnswer::Valid || step.answer == FrameAnswer::Invalid) EvaluateReading(step.text);
}

void StrapTestWindow::LeaveFormTimer_Timer() {
    InUse inUse(*this);
    StopLeaveTimer();
    if (station_.config.RetestSeconds > 0) CloseTestWindow();
}

// The leave timer and the count shown beside it start together; the count is shown only where the timer closes
// the window (RetestSeconds above 0).
void StrapTestWindow::RestartLeaveTimer(int seconds) {
    StopLeaveTimer();
    if (seconds <= 0) return;
    leaveFormTimer_.start(seconds * 1000);
    if (station_.config.RetestSeconds <= 0) return;
    secondsLeftCount_ = seconds;
    countdownTimer_.start();
    ShowSecondsLeft();
}

void StrapTestWindow::StopLeaveTimer() {
    leaveFormTimer_.stop();
    countdownTimer_.stop();
    secondsLeftCount_ = 0;
    ShowSecondsLeft();
}

void StrapTestWindow::CountdownTimer_Timer() {
    if (secondsLeftCount_ > 1) --secondsLeftCount_;
    ShowSecondsLeft();
}

void StrapTestWindow::ShowSecondsLeft() {
    secondsLeft_->setText(secondsLeftCount_ > 0 ? QString("This window closes in %1 s").arg(secondsLeftCount_)
                                                : QString());
}

// What waits in the port arrived while nobody was armed for it (a reading sent with no window open, or the rest of
// an earlier one): it is discarded, with or without simulation, so it is never judged for the person testing now.
void StrapTestWindow::ResetTesterInput() {
    if (!detached_ && services_.tester && services_.tester->IsOpen()) {
        services_.tester->DiscardInput();
        services_.tester->ReadAll();
    }
    cancel_->setFocus();
    input_.Reset();
    readingTimer_.stop();
}

// The prompt's constructor calls the lambda with true, so readings are accepted as soon as it
// exists. A prompt already up is kept as it is.
void StrapTestWindow::ShowPrompt() {
    if (pressButtonWindow_) return;
    const std::optional<EmployeeRecord> e = CurrentEmployee();
    const bool rockerLine = e && StrapPromptFor(e->WristRequired, e->FootRequired).rockerLine;
    pressButtonWindow_ = new PressButtonWindow(
        rockerLine, [this](bool wanted) { input_.ReadingWanted = wanted; }, this);
    pressButtonWindow_->show();
}

// Text from the simulator goes straight to EvaluateReading, past input_ and ReadingWanted; only
// closed_ and evaluating_ hold it back.
void StrapTestWindow::ShowSimulator() {
    if (testerSimulatorWindow_) return;
    testerSimulatorWindow_ = new TesterSimulatorWindow(
        CurrentEmployee().value_or(EmployeeRecord()), *services_.rocker,
        [this](const std::string& text) { EvaluateReading(text); }, [this] { CloseTestWindow(); }, this);
    testerSimulatorWindow_->show();
    testerSimulatorWindow_->SimulateBut()->setFocus();
}

// The helper windows go at once (the prompt stops accepting input right away) but are deleted only when none of
// this window's handlers runs: the simulation window may be the one whose button started the evaluation, and the
// result signal waits with events running, which would carry out a deletion asked for in the meantime.
void StrapTestWindow::UnloadHelpers() {
    // Hiding sends no close event, so the prompt is unloaded explicitly. Its later deletion then
    // makes no second callback, which would switch off ReadingWanted under a newer prompt.
    if (pressButtonWindow_) pressButtonWindow_->Unload();
    for (QWidget* w :
         {static_cast<QWidget*>(pressButtonWindow_.data()), static_cast<QWidget*>(testerSimulatorWindow_.data()),
          static_cast<QWidget*>(resultCartoonWindow_.data())}) {
        if (!w) continue;
        w->hide();
        if (inUse_ > 0) {
            unloadedHelpers_.append(w);
        } else {
            w->deleteLater();
        }
    }
    // Cleared now rather than at deletion, so ShowPrompt and ShowSimulator can build new windows
    // while the old ones still wait to be deleted.
    pressButtonWindow_ = nullptr;
    testerSimulatorWindow_ = nullptr;
    resultCartoonWindow_ = nullptr;
}

// A message window still open (a port problem, a notice) goes when a reading is judged, so the result is seen.
void StrapTestWindow::CloseMessageWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog && dialog != this && dialog->objectName() == "ErrMsgFrm" && dialog->isVisible()) dialog->reject();
    }
}

void StrapTestWindow::EvaluateReading(const std::string& text) {
    if (closed_ || evaluating_) return;
    InUse inUse(*this);
    // A copy: the result signal and the log retries let events run, and a reload meanwhile replaces the table. An
    // employee renamed or removed meanwhile still gets his reading recorded; what changed is said afterwards.
    const ReadingOwner tested = FindReadingOwner(station_.employees, employee_, opened_);
    if (tested.record.FullName.empty()) {
        EndTestEmployeeGone();
        return;
    }
    const EmployeeRecord& employee = tested.record;
    const std::string nameBefore = employee_.FullName;
    if (tested.change == ReadingOwner::Change::Renamed) {
        employee_ = EmployeeIdentity::Of(station_.employees, tested.row);
        SetText(name_, employee.FullName);
    }
    evaluating_ = true;
    input_.BeginEvaluation();
    UnloadHelpers();
    CloseMessageWindow();
    received_->setText(ToQt(text));

    result_ = EvaluateTesterReading(text, employee, station_.config);
    const TestResult r = result_;
    SetText(wristResult_, r.WristResult);
    SetText(leftResult_, r.LeftResult);
    SetText(rightResult_, r.RightResult);
    wristResult_->setStyleSheet(StrapResultStyle(r.WristStat));
    leftResult_->setStyleSheet(StrapResultStyle(r.LeftStat));
    rightResult_->setStyleSheet(StrapResultStyle(r.RightStat));
    // An invalid reading brings no tester limits: the limit fields keep what they show.
    if (!r.ComFail) {
        SetText(wristLow_, r.WristLowField);
        SetText(wristHigh_, r.WristHighField);
        SetText(footLow_, r.FootLowField);
        SetText(footHigh_, r.FootHighField);
    }
    alsoGood_->setVisible(!r.AlsoGood.empty());
    SetText(alsoGood_, r.AlsoGood);

    TestRun run{station_, log_, detached_ ? nullptr : services_.tester, services_.printer, waiter_};
    SignalAndRecord(run, employee, r);
    // "Last tested" names him only now that his test is in the log.
    station_.LastTestedEmployee = employee_;
    if (r.StrapFailed()) {
        resultCartoonWindow_ = new ResultCartoonWindow(r.WristStat, r.LeftStat, r.RightStat, this);
        resultCartoonWindow_->show();
        resultCartoonWindow_->raise();
    }
    ShowResultMessage(r);
    if (r.Passed()) PrintTagAfterPass(run, employee, r);
    evaluating_ = false;

    if (tested.change == ReadingOwner::Change::Gone) {
        EndTestEmployeeGone();
        return;
    }
    if (tested.change == ReadingOwner::Change::Renamed) {
        station_.ui.MsgBoxT(EmployeeRenamedMessage(nameBefore, employee.FullName), 3);
        if (closed_) return;
    }

    // Cancel, the leave timer or a badge hand-over came while the result was signalled: the window closes
    // without re-arming (a newer test window may own the tester by now).
    if (closeRequested_) {
        CloseTestWindow();
        return;
    }
    if (r.Passed() && station_.config.NoMonitorFlag == 0) {
        RestartLeaveTimer(kAfterPassSeconds);  // stays busy: no further reading is judged
    } else {
        Rearm();
    }
}

// Makes ready for another reading with the last result still on display. UnloadHelpers must have
// run before, since ShowPrompt and ShowSimulator do nothing while their window exists.
void StrapTestWindow::Rearm() {
    ResetTesterInput();
    ShowPrompt();
    // The prompt has just been shown and could cover the cartoon, so the cartoon goes back on top.
    if (resultCartoonWindow_) resultCartoonWindow_->raise();
    ResetTesterInput();
    cancel_->setFocus();
    if (station_.config.Simulation) ShowSimulator();
    RestartLeaveTimer(station_.config.RetestSeconds);
}

void StrapTestWindow::ShowResultMessage(const TestResult& r) {
    if (r.ResultState == 0) {
        SetText(title_, r.Title);
        SetText(instruction_, r.Text);
        title_->setStyleSheet(kGreen);
        instruction_->setStyleSheet(kGreen);
        return;
    }
    ShowFailure(r.Title, r.Text);
}

// The instruction keeps its size for the longer texts too: the window has room for the longest.
void StrapTestWindow::ShowFailure(const std::string& title, const std::string& text) {
    SetText(title_, title);
    SetText(instruction_, text);
    title_->setStyleSheet(kRed);
    instruction_->setStyleSheet(kRed);
    for (int i = 0; i < kFailureBeeps; ++i) station_.ui.Beep();
}

void StrapTestWindow::CloseTestWindow() {
    if (closed_) return;
    if (evaluating_) {
        closeRequested_ = true;
        return;
    }
    InUse inUse(*this);
    closed_ = true;
    UnloadHelpers();
    readingTimer_.stop();
    StopLeaveTimer();
    SerialPort* port = detached_ ? nullptr : services_.tester;
    if (port && station_.config.AllowOfflineTesting != 0 && port->IsOpen()) port->SetDtr(false);
    hide();
    emit testWindowClosed();
}

// A window manager may minimise the window all the same (from its own menu or keys), and takes the main window
// with it: both come back at once, so the station is never left without a window to test in.
void StrapTestWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || closed_ || !isMinimized()) return;
    QTimer::singleShot(0, this, [this] {
        if (closed_) return;
        if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr; owner && owner->isMinimized()) {
            owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
        }
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    });
}

// QDialog calls this for Esc and for the title bar's close button, so both take the same path as
// Cancel and are postponed during an evaluation.
void StrapTestWindow::reject() {
    CloseTestWindow();
}

// A key on the Cancel button starts the own-name correction when the station allows it; otherwise the key does
// what it always does (Enter and Esc close the window).
bool StrapTestWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cancel_ && event->type() == QEvent::KeyPress && !closed_ && !evaluating_ &&
        (station_.config.AddUnknownId & kNameChangeBit) != 0) {
        InUse inUse(*this);
        StopLeaveTimer();
        ChangeTestedEmployeeName(station_, employee_);
        CloseTestWindow();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void StrapTestWindow::Password_Click() {
    if (closed_) return;
    InUse inUse(*this);
    if (!SelectTestedEmployee()) return;
    ModifyEmployeePassword(station_, [this](bool run) {
        if (closed_) return;
        if (run) {
            RestartLeaveTimer(station_.config.RetestSeconds);
        } else {
            StopLeaveTimer();
        }
    });
}

void StrapTestWindow::SickTime_Click() {
    if (closed_ || !services_.modifySickTime) return;
    InUse inUse(*this);
    if (!SelectTestedEmployee()) return;
    StopLeaveTimer();
    services_.modifySickTime(employee_, this);
    if (!closed_) RestartLeaveTimer(station_.config.RetestSeconds);
}

}  // namespace tribolog

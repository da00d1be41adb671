/*
 * Shows the report schedule in an edit box and runs it from a one-second timer. The constructor
 * builds the widgets, then Load reads the file and may start at once. While the scheduler runs the
 * box is locked; Pause unlocks it for editing, saving and undoing. RunPass calls back into the
 * window, and clicks can arrive during a pass, so passRunning_ and closing_ put off a restart or
 * the deletion until it ends. Text put in the box goes through ScheduleEdit_Change, which marks it
 * changed and stores a snapshot.
 */
#include "scheduler/ui/report_scheduler_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "base/calendar.h"
#include "base/date_formats.h"
#include "reports/report_request.h"
#include "reports/ui/report_view_window.h"
#include "scheduler/email_delivery.h"
#include "scheduler/smtp_settings.h"
#include "scheduler/smtp_transport.h"
#include "station/settings_file.h"
#include "station/station_context.h"
#include "station/ui/fixed_pitch_font.h"
#include "station/ui/qt_user_interface.h"

namespace tribolog {

namespace {

constexpr const char* kSaveQuestion = "Save schedule changes?";

// The column captions and the canonical columns they stand over (from 1).
struct ColumnCaption {
    const char* text;
    int column;
};
// Must agree with the layout RenderTable gives the text and, in number, with captions_, which the
// constructor fills by the same index.
constexpr std::array<ColumnCaption, 6> kCaptions{{
    {"Days", 1},
    {"Time", 16},
    {"Report", 22},
    {"WorkGroup", 34},
    {"Email Address", 43},
    {"Last Executed", 57},
}};

// Fills the gaps only; an empty checkPassWord stays empty, which refuses Pause and Cancel. The
// mail settings are read here, once for the life of the window.
ReportSchedulerWindowServices WithDefaults(StationContext& station, ReportSchedulerWindowServices services) {
    if (!services.jobs) services.jobs = std::make_unique<DirectSchedulerJobs>(station);
    if (!services.transport)
        services.transport = std::make_unique<SmtpTransport>(LoadSmtpSettings(station.site, station.config.AppDir));
    return services;
}

// The edit box keeps its lines apart with LF; the file and the table's text with CR LF.
QString ToBox(const std::string& text) {
    QString box = ToQt(text);
    box.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return box;
}

std::string FromBox(const QString& box) {
    QString text = box;
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return FromQt(text);
}

QFont ScheduleFont() {
    return FixedPitchFont(QStringLiteral("Courier"), 9.75);
}

}  // namespace

// services_ has to be declared ahead of scheduler_ in the class: members are built in that order,
// and scheduler_ is given the transport and jobs that WithDefaults has put there.
ReportSchedulerWindow::ReportSchedulerWindow(StationContext& station, ReportRequest& request,
                                             ReportSchedulerWindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint),
      station_(station),
      request_(request),
      services_(WithDefaults(station, std::move(services))),
      scheduler_(station, request, *services_.transport, *services_.jobs, services_.launcher) {
    setObjectName("AutoFrm");
    setWindowTitle("Automatically generate and email reports");

    scheduleEdit_ = new QPlainTextEdit(this);
    scheduleEdit_->setObjectName("GenEdit");
    scheduleEdit_->setFont(ScheduleFont());
    scheduleEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    scheduleEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scheduleEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The row has no layout: PlaceCaptions moves the labels by hand, and the minimum height set
    // below is what gives the row its height.
    auto* captionRow = new QWidget(this);
    captionRow->setObjectName("CaptionRow");
    for (size_t i = 0; i < kCaptions.size(); ++i) {
        captions_[i] = new QLabel(kCaptions[i].text, captionRow);
        captions_[i]->setObjectName(QString("Label%1").arg(i + 1));
        captions_[i]->setFont(ScheduleFont());
    }
    captionRow->setMinimumHeight(QFontMetricsF(ScheduleFont()).height() + 4);

    attachBodyCheck_ = new QCheckBox("Include message", this);
    attachBodyCheck_->setObjectName("AttachBodyCheck");
    attachCsvFileCheck_ = new QCheckBox("Attach .csv file", this);
    attachCsvFileCheck_->setObjectName("AttachCsvFileCheck");
    attachTxtFileCheck_ = new QCheckBox("Attach .txt file", this);
    attachTxtFileCheck_->setObjectName("AttachTxtFileCheck");

    auto button = [this](const char* text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    startBut_ = button("Start", "StartBut");
    pauseBut_ = button("Pause / Edit", "PauseBut");
    saveBut_ = button("Save", "SaveBut");
    undoBut_ = button("Undo", "UndoBut");
    cancelBut_ = button("Cancel", "CancelBut");
    helpBut_ = button("Help", "HelpBut");

    // The box of a failure closes by itself; this line stays, so nobody has to have been there to see it.
    lastFailureLabel_ = new QLabel(this);
    lastFailureLabel_->setObjectName("LastFailureLabel");
    lastFailureLabel_->setWordWrap(true);
    lastFailureLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lastFailureLabel_->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
    lastFailureLabel_->hide();

    schedulerTimer_ = new QTimer(this);
    schedulerTimer_->setObjectName("Timer1");
    schedulerTimer_->setInterval(1000);

    auto* checks = new QHBoxLayout;
    checks->addWidget(attachBodyCheck_);
    checks->addWidget(attachCsvFileCheck_);
    checks->addWidget(attachTxtFileCheck_);
    checks->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {startBut_, pauseBut_, saveBut_, undoBut_, cancelBut_, helpBut_}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(captionRow);
    layout->addWidget(scheduleEdit_, 1);
    layout->addWidget(lastFailureLabel_);
    layout->addLayout(checks);
    layout->addLayout(buttons);
    resize(QFontMetricsF(ScheduleFont()).horizontalAdvance(QString(80, 'M')) + 60, 480);

    // Connected before Load, so the first table shown becomes snapshot 0 and takes changeCounter_
    // to 1. Undo relies on that: above 1 there is something older to go back to.
    connect(scheduleEdit_, &QPlainTextEdit::textChanged, this, &ReportSchedulerWindow::ScheduleEdit_Change);
    connect(scheduleEdit_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &ReportSchedulerWindow::PlaceCaptions);
    connect(startBut_, &QPushButton::clicked, this, &ReportSchedulerWindow::StartBut_Click);
    connect(pauseBut_, &QPushButton::clicked, this, &ReportSchedulerWindow::PauseBut_Click);
    connect(saveBut_, &QPushButton::clicked, this, &ReportSchedulerWindow::SaveBut_Click);
    connect(undoBut_, &QPushButton::clicked, this, &ReportSchedulerWindow::UndoBut_Click);
    connect(cancelBut_, &QPushButton::clicked, this, &ReportSchedulerWindow::CancelBut_Click);
    connect(helpBut_, &QPushButton::clicked, this, &ReportSchedulerWindow::HelpBut_Click);
    connect(schedulerTimer_, &QTimer::timeout, this, &ReportSchedulerWindow::SchedulerTimer_Timer);
    // Uses clicked rather than toggled: Load's setChecked does not raise it, so showing the stored
    // bits writes no settings.
    connect(attachBodyCheck_, &QCheckBox::clicked, this, [this] { AttachCheck_Click(attachBodyCheck_, kAttachBody); });
    connect(attachCsvFileCheck_, &QCheckBox::clicked, this,
            [this] { AttachCheck_Click(attachCsvFileCheck_, kAttachCsv); });
    connect(attachTxtFileCheck_, &QCheckBox::clicked, this,
            [this] { AttachCheck_Click(attachTxtFileCheck_, kAttachTxt); });

    Load();
}

ReportSchedulerWindow::~ReportSchedulerWindow() {
    // Unload, also at the end of the program: the next start of the program is not meant to start the scheduler
    // unless Start wrote so, and nothing is written here.
    schedulerTimer_->stop();
    station_.config.AutoStartEmail = 0;
    ShowBusy(false);
}

void ReportSchedulerWindow::Load() {
    const int bits = station_.config.EmailAttachments;
    attachBodyCheck_->setChecked(bits & kAttachBody);
    attachCsvFileCheck_->setChecked(bits & kAttachCsv);
    attachTxtFileCheck_->setChecked(bits & kAttachTxt);
    request_.ExceptionWindowStart = TimeOfDay{0, 0, 0};
    snapshots_.fill(QString());
    changeCounter_ = 0;

    scheduler_.ReadAutoFile();
    DisplayTable();

    pauseBut_->setEnabled(false);
    saveBut_->setEnabled(false);
    undoBut_->setEnabled(false);
    // Comes after DisplayTable, which set it by way of ScheduleEdit_Change. Left true, it would
    // make StartBut_Click ask about saving a table nobody has edited.
    changed_ = false;
    if (station_.config.AutoStartEmail != 0) StartBut_Click();
}

void ReportSchedulerWindow::DisplayTable() {
    DisplayVars(scheduler_.RenderTable());
}

void ReportSchedulerWindow::DisplayVars(const std::string& text) {
    // Raises textChanged, so a table shown by the program is marked as changed and stored as a
    // snapshot like a typed edit; Load and StartBut_Click clear the mark afterwards.
    scheduleEdit_->setPlainText(ToBox(text));
}

bool ReportSchedulerWindow::SaveAutoGenFile() {
    if (!scheduler_.SaveAutoGenFile(FromBox(scheduleEdit_->toPlainText()))) return false;
    ScheduleSaved();
    return true;
}

void ReportSchedulerWindow::ScheduleSaved() {
    changed_ = false;
    saveBut_->setEnabled(false);
}

void ReportSchedulerWindow::ShowBusy(bool busy) {
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void ReportSchedulerWindow::ScheduleEdit_Change() {
    changed_ = true;
    // An enabled Pause stands for a running scheduler, whose own table updates must not offer Save
    // or Undo.
    if (!pauseBut_->isEnabled()) {
        saveBut_->setEnabled(true);
        undoBut_->setEnabled(true);
    }
    // A ring of 63 snapshots with the newest at changeCounter_ - 1: the 64th change has counter 63
    // and overwrites slot 0.
    snapshots_[changeCounter_ % kUndoSlots] = scheduleEdit_->toPlainText();
    ++changeCounter_;
}

void ReportSchedulerWindow::StartBut_Click() {
    // Pause / Edit clicked during a long line offers Start again; it takes effect once that pass has ended.
    if (passRunning_) return;
    if (changed_ && station_.ui.AskYesNo(kSaveQuestion)) SaveAutoGenFile();
    startBut_->setEnabled(false);
    saveBut_->setEnabled(false);
    undoBut_->setEnabled(false);
    scheduleEdit_->setEnabled(false);
    // Enabled before DisplayTable, whose ScheduleEdit_Change would otherwise turn Save and Undo on
    // again.
    pauseBut_->setEnabled(true);

    scheduler_.SchedulerStopFlag = false;
    // Start is the supervisor's "try again now": lines held back after a failure run at the first pass.
    scheduler_.ReleaseRetryHolds();
    // Written at once, so the next start of the program resumes the scheduler; the destructor
    // resets the value in memory without writing it.
    station_.config.AutoStartEmail = -1;
    WriteSettings(station_.config, station_.ui);

    scheduler_.ReadAutoFile();
    DisplayTable();
    // The box now shows what the file holds: unsaved edits were either saved or dropped.
    changed_ = false;
    ShowBusy(true);
    schedulerTimer_->start();
    ShowSchedulerState();
}

void ReportSchedulerWindow::PauseBut_Click() {
    if (!services_.checkPassWord || !services_.checkPassWord()) return;
    schedulerTimer_->stop();
    pauseBut_->setEnabled(false);
    saveBut_->setEnabled(changed_);
    scheduleEdit_->setEnabled(true);
    undoBut_->setEnabled(changeCounter_ > 1);

    // During a pass the timer is already stopped, so this flag is what keeps SchedulerTimer_Timer
    // from starting it again.
    scheduler_.SchedulerStopFlag = true;
    station_.config.AutoStartEmail = 0;
    WriteSettings(station_.config, station_.ui);
    ShowBusy(false);
    startBut_->setEnabled(true);
    ShowSchedulerState();
}

void ReportSchedulerWindow::SaveBut_Click() {
    SaveAutoGenFile();
}

void ReportSchedulerWindow::UndoBut_Click() {
    if (changeCounter_ > 1) {
        // With snapshots A, B, C the counter is 3. It drops to 1, B is read from slot 1,
        // setPlainText stores B there again and makes the counter 2, and slot 2 (C) is cleared. A
        // second undo shows A, leaves the counter at 1 and disables the button.
        changeCounter_ -= 2;
        const QString text = snapshots_[changeCounter_ % kUndoSlots];
        if (!text.isEmpty()) {
            scheduleEdit_->setPlainText(text);  // stores it again as the newest snapshot
            snapshots_[changeCounter_ % kUndoSlots].clear();
        }
    }
    // Has to follow setPlainText, which enables the button through ScheduleEdit_Change.
    if (changeCounter_ < 2) undoBut_->setEnabled(false);
}

void ReportSchedulerWindow::CancelBut_Click() {
    if (!services_.checkPassWord || !services_.checkPassWord()) return;
    // The flag is set and the timer stopped before the question below, so no new pass begins while
    // it waits for an answer.
    scheduler_.SchedulerStopFlag = true;
    station_.config.AutoStartEmail = 0;
    startBut_->setEnabled(true);
    schedulerTimer_->stop();
    WriteSettings(station_.config, station_.ui);
    if (changed_ && station_.ui.AskYesNo(kSaveQuestion)) SaveAutoGenFile();
    // Between the lines of a pass the table is still in use, and the window goes anyway.
    if (!passRunning_) {
        scheduler_.ReadAutoFile();
        DisplayTable();
    }
    ShowBusy(false);
    // Lets closeEvent accept and tells SchedulerTimer_Timer to delete the window after a pass. The
    // deletion goes through deleteLater because the click of the window's own button is still
    // being handled.
    closing_ = true;
    hide();
    // Clicked between the lines of a pass: the pass finishes its line first and then sees the window gone.
    if (!passRunning_) deleteLater();
}

void ReportSchedulerWindow::HelpBut_Click() {
    const StationConfig& config = station_.config;
    ReportViewWindow* window = services_.reportWindow;
    if (!window) {
        if (!helpWindow_)
            helpWindow_ = new ReportViewWindow(station_, request_, services_.printer, services_.launcher, {}, this);
        window = helpWindow_;
    }
    const std::string path = config.AppFile("HelpAutoGen.TXT");
    if (!window->ShowTextFile(path, "Help")) station_.ui.ShowMessageBox(" Error opening " + path, "", BoxIcon::Warning);
}

// Changes one bit and leaves the others: with bits 5 and bit 4, unticking gives 1 and ticking
// gives 5. The settings are written at each click, also while the scheduler runs.
void ReportSchedulerWindow::AttachCheck_Click(QCheckBox* box, int bit) {
    int& bits = station_.config.EmailAttachments;
    bits = box->isChecked() ? (bits | bit) : (bits & ~bit);
    WriteSettings(station_.config, station_.ui);
}

void ReportSchedulerWindow::SchedulerTimer_Timer() {
    // Stopped for the length of the pass, so a pass longer than a second is not entered again; the
    // next one starts a second after this one ends.
    schedulerTimer_->stop();
    passRunning_ = true;
    const PassOutcome outcome = scheduler_.RunPass(*this);
    passRunning_ = false;
    // Cancel was clicked during the pass. The window could not go then, since RunPass was still
    // working with it as its view.
    if (closing_) {
        deleteLater();
        return;
    }
    // A stop that came during the last line (a failed mail, Pause / Edit) is honoured now rather than a second
    // later.
    if (outcome == PassOutcome::Stopped || scheduler_.SchedulerStopFlag) {
        StoppedByScheduler();
        return;
    }
    schedulerTimer_->start();
}

// Leaves Pause enabled and the box locked. Start and Pause both enabled is how LastFailureText
// recognises a stop by failure; Pause then unlocks the table for editing.
void ReportSchedulerWindow::StoppedByScheduler() {
    schedulerTimer_->stop();
    startBut_->setEnabled(true);
    ShowBusy(false);
    ShowSchedulerState();
}

void ReportSchedulerWindow::ShowLastFailure(const ScheduleFailure*) {
    ShowSchedulerState();
}

// The buttons tell the state: Start disabled means running, so the line is retried; Start enabled
// with Pause disabled means paused, and nothing is added. The five minutes are fixed text, so a
// different waiting time in the scheduler has to be changed here as well.
QString ReportSchedulerWindow::LastFailureText() const {
    const std::optional<ScheduleFailure>& failure = scheduler_.LastFailure();
    if (!failure) return {};
    std::string text = "Last failure " + station_.formats.ShortDate(failure->when.date) + " " +
                       FormatHhMmSs(failure->when.time) + ", line " + std::to_string(failure->lineNumber) + " (" +
                       failure->task + "): " + failure->reason;
    // Stopped by the failure (not paused by the supervisor, who then sees Start offered anyway).
    if (startBut_->isEnabled() && pauseBut_->isEnabled())
        text += "  The scheduler has stopped: press Start to try again.";
    else if (!startBut_->isEnabled())
        text += "  It is tried again after five minutes.";
    return ToQt(text);
}

void ReportSchedulerWindow::ShowSchedulerState() {
    const QString text = LastFailureText();
    lastFailureLabel_->setText(text);
    lastFailureLabel_->setVisible(!text.isEmpty());
}

void ReportSchedulerWindow::closeEvent(QCloseEvent* event) {
    // No close box: only Cancel (or the end of the program) closes the scheduler.
    if (closing_)
        event->accept();
    else
        event->ignore();
}

void ReportSchedulerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceCaptions();
}

void ReportSchedulerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    PlaceCaptions();
}

void ReportSchedulerWindow::PlaceCaptions() {
    // Each caption starts where its column's first character is drawn in the box.
    const QFontMetricsF metrics(scheduleEdit_->font());
    const qreal charWidth = metrics.horizontalAdvance(QLatin1Char('M'));
    // Left edge of column 1 in window coordinates: box, viewport and document margin, less what
    // has been scrolled away.
    const int textLeft = scheduleEdit_->x() + scheduleEdit_->viewport()->x() +
                         static_cast<int>(scheduleEdit_->document()->documentMargin()) -
                         scheduleEdit_->horizontalScrollBar()->value();
    QWidget* row = captions_[0]->parentWidget();
    for (size_t i = 0; i < kCaptions.size(); ++i) {
        // Subtracting row->x() turns window into row coordinates. The width is multiplied before
        // it is cut to a whole number, so the error does not grow with the column: at 7.8 pixels a
        // character, column 57 lies 436 to the right, not 56 * 7 = 392.
        const int x = textLeft - row->x() + static_cast<int>((kCaptions[i].column - 1) * charWidth);
        captions_[i]->adjustSize();
        captions_[i]->move(x, 0);
    }
}

}  // namespace tribolog

/*
 * Leads a supervisor through the points of a tester's verification; the run object judges the
 * readings, while the asking, showing and port work are done here. Start makes the run, opens the
 * port and asks the first point. From then on arriving characters and the reading timer each yield
 * a step, and Take acts on it: wait, ask again, or show the point's result and go on. After the
 * last point Finish makes the record, appends it to the log and shows the outcome. Until Start is
 * pressed run_ is null, and the port and timer handlers return at once.
 */
#include "testing/ui/tester_verification_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/number_format.h"
#include "base/serial_port.h"
#include "station/station_context.h"
#include "station/ui/form_helpers.h"
#include "station/ui/qt_user_interface.h"

namespace tribolog {
namespace {
constexpr int kReadingTimerMs = 2000;
constexpr const char* kTesterLineSettings = "9600,N,7,1";
}  // namespace

TesterVerificationWindow::TesterVerificationWindow(const StationContext& station, TesterSettings tester,
                                                   SerialPort* port, QWidget* parent)
    : QDialog(parent), station_(station), tester_(std::move(tester)), port_(port) {
    setObjectName("TesterVerifyForm");
    setWindowTitle("Verify Tester");
    using namespace forms;
    auto* column = new QVBoxLayout(this);
    column->addWidget(Label("TesterLabel", this, 14, true));
    // The text comes from tester_, because the `tester` argument has already been moved into it
    // and must not be read any more.
    findChild<QLabel*>("TesterLabel")
        ->setText(ToQt("Tester " + tester_.id + ": " + FormatWhole(static_cast<long>(tester_.points.size())) +
                       " points on the verification unit"));
    auto* byRow = new QHBoxLayout;
    byRow->addWidget(new QLabel("Verified by:", this));
    verifiedByText_ = Edit("VerifiedByText", "", this);
    byRow->addWidget(verifiedByText_, 1);
    startBut_ = Button("StartBut", "&Start", this);
    startBut_->setEnabled(false);
    byRow->addWidget(startBut_);
    column->addLayout(byRow);
    promptLabel_ = Label("PromptLabel", this, 16, true);
    promptLabel_->setWordWrap(true);
    promptLabel_->setText("Connect the verification unit, enter your name and press Start.");
    column->addWidget(promptLabel_);
    receivedLabel_ = Label("ReceivedLabel", this);
    column->addWidget(receivedLabel_);
    pointsList_ = Named(new QListWidget(this), "PointsList");
    column->addWidget(pointsList_, 1);
    resultLabel_ = Label("ResultLabel", this, 36, true);
    resultLabel_->setAlignment(Qt::AlignCenter);
    column->addWidget(resultLabel_);
    cancelBut_ = Button("CancelBut", "&Cancel", this);
    column->addWidget(cancelBut_, 0, Qt::AlignRight);
    resize(720, 520);

    readingTimer_.setObjectName("Timer1");
    readingTimer_.setSingleShot(true);
    readingTimer_.setInterval(kReadingTimerMs);
    connect(&readingTimer_, &QTimer::timeout, this, &TesterVerificationWindow::ReadingTimer_Timer);
    // Start needs a name that is more than blanks, and stays off once a run exists.
    connect(verifiedByText_, &QLineEdit::textChanged, this,
            [this](const QString& text) { startBut_->setEnabled(!run_ && !text.trimmed().isEmpty()); });
    // StartBut_Click checks for a run but not for the name, so Enter has to respect the button's
    // state here.
    connect(verifiedByText_, &QLineEdit::returnPressed, this, [this] {
        if (startBut_->isEnabled()) StartBut_Click();
    });
    connect(startBut_, &QPushButton::clicked, this, &TesterVerificationWindow::StartBut_Click);
    connect(cancelBut_, &QPushButton::clicked, this, &QDialog::reject);
}

// DTR is dropped only when offline testing is allowed; the port itself stays open either way.
TesterVerificationWindow::~TesterVerificationWindow() {
    if (port_ && port_->IsOpen() && station_.config.AllowOfflineTesting) port_->SetDtr(false);
}

void TesterVerificationWindow::OpenPort() {
    if (port_ == nullptr) return;
    const int number = station_.config.ComboComport;
    if (port_->IsOpen()) port_->Close();
    port_->SetPortNumber(number);
    bool ok = port_->SetSettings(kTesterLineSettings);
    port_->SetDiscardNulls(false);
    // Open() stands before `ok` so that it runs even when the settings were refused; the flag
    // carries any earlier failure on to the one message at the end.
    ok = port_->Open() && ok;
    ok = port_->IsOpen() && port_->SetDtr(true) && ok;
    // Characters received before the first question must not be read as its answer.
    if (port_->IsOpen()) port_->DiscardInput();
    if (!ok) {
        station_.ui.ShowMessageBox("Error trying to read Com port " + SignSpace(number) +
                                   ".  Please make sure the correct com port is selected in the setup menu.");
    }
}

// run_ is made once and not reset, so one window serves one verification. The name is locked
// because Finish reads it from the field at the end. The first point is asked even when OpenPort
// has reported an error.
void TesterVerificationWindow::StartBut_Click() {
    if (run_) return;
    run_ = std::make_unique<TesterVerificationRun>(tester_, station_.config);
    verifiedByText_->setReadOnly(true);
    startBut_->setEnabled(false);
    OpenPort();
    AskPoint();
}

void TesterVerificationWindow::AskPoint() {
    promptLabel_->setStyleSheet("");
    promptLabel_->setText(QString::number(run_->PointNumber()) + ". " +
                          QString::fromUtf8(VerificationPrompt(run_->CurrentPoint(), "M\xCE\xA9")));
}

void TesterVerificationWindow::TesterDataArrived() {
    if (!run_ || run_->Finished() || port_ == nullptr) return;
    Take(run_->Receive(port_->ReadAll()));
}

void TesterVerificationWindow::ReadingTimer_Timer() {
    if (!run_ || run_->Finished()) return;
    Take(run_->TimedOut());
}

void TesterVerificationWindow::Take(const TesterVerificationRun::Step& step) {
    using Kind = TesterVerificationRun::StepKind;
    if (!step.reading.empty()) receivedLabel_->setText("Received: " + ToQt(step.reading));
    switch (step.kind) {
        case Kind::None:
            return;
        case Kind::StartTimer:
            // start() on a running timer begins the interval again, so the timeout comes 2000 ms
            // after the latest such step.
            readingTimer_.start();
            return;
        case Kind::AskAgain:
            readingTimer_.stop();
            // What is left of the refused reading is thrown away, so the repeated measurement
            // starts with an empty buffer.
            if (port_) port_->DiscardInput();
            promptLabel_->setText(ToQt(step.message) + "\n" + promptLabel_->text());
            return;
        case Kind::PointDone:
            break;
    }
    readingTimer_.stop();
    const PointCheck& c = step.check;
    auto* item = new QListWidgetItem(QString::fromUtf8(std::string(JackName(c.point.jack)) + " " + c.point.megohmsText +
                                                       " M\xCE\xA9" + ", expected " + VerdictName(c.point.expected) +
                                                       ": read ") +
                                     ToQt(c.measured + " " + c.verdict + (c.passed ? "  PASS" : "  FAIL")));
    item->setForeground(c.passed ? Qt::darkGreen : Qt::red);
    pointsList_->addItem(item);
    SendPointResultToTester(port_, c, waiter_);
    // Input that came in while the result was being sent must not count as the next point's
    // reading.
    if (port_) port_->DiscardInput();
    // The window keeps no point number of its own: the run tells whether a point is left and, in
    // AskPoint, which one.
    if (run_->Finished()) {
        Finish();
    } else {
        AskPoint();
    }
}

void TesterVerificationWindow::Finish() {
    const TesterVerification record = run_->Record(FromQt(verifiedByText_->text().trimmed()), station_.clock.Now());
    auto appended = AppendTesterVerification(TesterLogPath(station_.config), record, &station_.ui);
    // A failed write leaves recorded_ false but does not change the outcome shown; its message
    // comes last, when PASS or FAIL is already on the window.
    recorded_ = appended.Ok();
    resultLabel_->setText(record.passed ? "PASS" : "FAIL");
    resultLabel_->setStyleSheet(record.passed ? "color: white; background: green;" : "color: white; background: red;");
    promptLabel_->setText(record.passed ? "The tester passed its verification."
                                        : "The tester failed its verification.  The tests since its last good "
                                          "verification are in doubt: see the report Tests since last good "
                                          "verification.");
    // The button stays connected to reject(), so the dialog's result is Rejected even after a full
    // run; Recorded() is what tells whether a result was written.
    cancelBut_->setText("&Close");
    cancelBut_->setFocus();
    if (!appended) station_.ui.ShowMessageBox(appended.Message());
}

}  // namespace tribolog

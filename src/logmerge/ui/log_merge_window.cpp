/*
 * Runs a log merge behind a dialog and shows its progress. In the Station variant showing the
 * window starts a timer whose slot calls Runit; otherwise Runit is called from outside. Runit
 * hands the dialog itself to RunCombiner as the status sink, so the Show and Clear methods fill
 * the labels while the merge is still on the stack. running_ is set for that time and makes the OK
 * button, closeEvent and reject do nothing. The result is kept for the OK button and for the
 * caller to read after the window has closed.
 */
#include "logmerge/ui/log_merge_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "base/user_interface.h"
#include "station/ui/qt_user_interface.h"

namespace tribolog {

LogMergeWindow::LogMergeWindow(Variant variant, UserInterface& ui, CombinerOptions options, QWidget* parent)
    : QDialog(parent), variant_(variant), ui_(ui), options_(std::move(options)) {
    setObjectName("CombinerForm");
    setWindowTitle("Combiner");
    setModal(variant == Variant::Station);

    titleLabel_ = new QLabel(
        variant == Variant::Station ? "Combining two log files." : "Combining two log files.   Ver 6.3", this);
    titleLabel_->setObjectName("TitleLabel");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("File Name", this), 0, 1);
    grid->addWidget(new QLabel("Lines Processed", this), 0, 2);
    const char* captions[3] = {"Input file 1", "Input File 2", "Output file"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(captions[i], this), i + 1, 0);
        fileLabels_[i] = new QLabel(this);
        // The object names carry the numbers that Label() takes: i = 2 gives Label6 here and
        // Label13 for its count.
        fileLabels_[i]->setObjectName(QString("Label%1").arg(4 + i));
        fileLabels_[i]->setMinimumWidth(320);
        grid->addWidget(fileLabels_[i], i + 1, 1);
        countLabels_[i] = new QLabel(this);
        countLabels_[i]->setObjectName(QString("Label%1").arg(11 + i));
        countLabels_[i]->setMinimumWidth(110);
        countLabels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(countLabels_[i], i + 1, 2);
    }

    duplicateLab_ = new QLabel("*** Duplicate lines were removed ***", this);
    duplicateLab_->setObjectName("DuplicateLab");
    duplicateLab_->hide();

    okBut_ = new QPushButton("OK", this);
    okBut_->setObjectName("Command1");
    okBut_->setDefault(true);
    connect(okBut_, &QPushButton::clicked, this, &LogMergeWindow::OkBut_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel_);
    layout->addLayout(grid);
    layout->addWidget(duplicateLab_);
    layout->addWidget(okBut_, 0, Qt::AlignHCenter);

    mergeStartTimer_ = new QTimer(this);
    mergeStartTimer_->setObjectName("Timer1");
    mergeStartTimer_->setInterval(500);
    // Single shot, because the merge lets events through while it works and a repeating timer
    // could start a second run inside the first.
    mergeStartTimer_->setSingleShot(true);
    connect(mergeStartTimer_, &QTimer::timeout, this, &LogMergeWindow::MergeStartTimer_Timer);
    okBut_->setEnabled(false);  // until the run is over
}

// 4 gives fileLabels_[0] and 13 gives countLabels_[2]; a number outside both ranges, such as 7,
// gives a null pointer.
QLabel* LogMergeWindow::Label(int number) const {
    if (number >= 4 && number <= 6) return fileLabels_[number - 4];
    if (number >= 11 && number <= 13) return countLabels_[number - 11];
    return nullptr;
}

void LogMergeWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can be shown more than once; a timer already counting or a run under way is left
    // alone.
    if (variant_ == Variant::Station && !running_ && !mergeStartTimer_->isActive()) mergeStartTimer_->start();
}

void LogMergeWindow::MergeStartTimer_Timer() {
    // The station program always collects from the stations silently and closes when done.
    Runit("/i /c");
    close();
}

bool LogMergeWindow::Runit(const std::string& commandLine) {
    const CombinerCommandLine parsed = ParseCombinerCommandLine(commandLine);
    okBut_->setEnabled(false);
    running_ = true;
    ui_.SetBusy(true);
    CombinerRunResult result = RunCombiner(parsed, options_, ui_, *this);
    ui_.SetBusy(false);
    // Must be false again before the close() below, or closeEvent would ignore it.
    running_ = false;
    doneMarker_ = result.doneMarker;
    lastRun_ = result;
    // One failed run keeps this false for good, even if a later one succeeds.
    succeeded_ = succeeded_ && result.ok;
    okBut_->setEnabled(true);
    if (result.closeWindow || parsed.closeWhenDone) {
        close();
        return false;
    }
    return true;
}

void LogMergeWindow::OkBut_Click() {
    if (running_) return;
    // A marker that cannot be written is reported, but the window still closes.
    if (!WriteDoneMarker(CombinerPath(options_, doneMarker_))) ui_.ShowMessageBox("Error writing " + doneMarker_);
    close();
}

void LogMergeWindow::closeEvent(QCloseEvent* event) {
    // The merge must finish: closing the window in the middle would leave the central log renamed.
    if (running_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void LogMergeWindow::reject() {
    // Escape reaches a QDialog through reject() and not through closeEvent(), so a running merge
    // needs the guard here too.
    if (!running_) QDialog::reject();
}

void LogMergeWindow::ShowFileNames(const std::string& input1, const std::string& input2, const std::string& output) {
    fileLabels_[0]->setText(ToQt(input1));
    fileLabels_[1]->setText(ToQt(input2));
    fileLabels_[2]->setText(ToQt(output));
}

void LogMergeWindow::ShowProcessing() {
    for (QLabel* label : countLabels_) label->setText("Processing...");
}

void LogMergeWindow::ClearCounts() {
    for (QLabel* label : countLabels_) label->setText(variant_ == Variant::Standalone ? "0" : "");
}

void LogMergeWindow::ShowCounts(long long read1, long long read2, long long written) {
    // setText only schedules a repaint, so the numbers appear once the merge lets the window
    // handle events.
    countLabels_[0]->setText(QString::number(read1));
    countLabels_[1]->setText(QString::number(read2));
    countLabels_[2]->setText(QString::number(written));
}

void LogMergeWindow::ShowDuplicatesRemoved() {
    duplicateLab_->show();
}

}  // namespace tribolog

/*
 * Shows the names merge while it runs and then closes by itself. The first showing starts a short
 * timer; its slot calls RunNamesMerge with the window as the status receiver, so progress comes
 * back through the Show methods, and then starts the timer that closes the window. The merge runs
 * inside that slot and holds up normal event handling, which is why the labels are repainted
 * directly.
 */
#include "namesmerge/ui/names_merge_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "base/user_interface.h"
#include "station/ui/qt_user_interface.h"

namespace tribolog {

NamesMergeWindow::NamesMergeWindow(Variant variant, UserInterface& ui, NamesMergeOptions options, QWidget* parent)
    : QDialog(parent), variant_(variant), ui_(ui), options_(std::move(options)) {
    setObjectName("NamesForm");
    setWindowTitle(variant == Variant::Station
                       ? "Combine Name Information"
                       : "Names.exe ver 6.5         (for use with ver 6.64 or later Tribolog programs)");

    auto* title = new QLabel("Combining names files.", this);
    auto makeLabel = [this](const char* name, int minWidth) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setMinimumWidth(minWidth);
        return label;
    };
    fileLabel_ = makeLabel("FileLabel", 320);
    linesLabel_ = makeLabel("LinesLabel", 100);
    outFileLabel_ = makeLabel("OutFileLabel", 320);
    outLinesLabel_ = makeLabel("OutLinesLabel", 100);
    statusLabel_ = makeLabel("StatusLabel", 420);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("File Name", this), 0, 1);
    grid->addWidget(new QLabel("Lines Processed", this), 0, 2);
    grid->addWidget(new QLabel("Input file", this), 1, 0);
    grid->addWidget(fileLabel_, 1, 1);
    grid->addWidget(linesLabel_, 1, 2);
    grid->addWidget(new QLabel("Output file", this), 2, 0);
    grid->addWidget(outFileLabel_, 2, 1);
    grid->addWidget(outLinesLabel_, 2, 2);

    okBut_ = new QPushButton(variant == Variant::Station ? "OK" : "Cancel", this);
    okBut_->setObjectName("OKBut");
    connect(okBut_, &QPushButton::clicked, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addWidget(statusLabel_);
    layout->addWidget(okBut_, 0, Qt::AlignHCenter);

    mergeStartTimer_ = new QTimer(this);
    mergeStartTimer_->setObjectName("Timer1");
    // The short delay gives the window a chance to be painted before the merge takes over the
    // thread.
    mergeStartTimer_->setInterval(50);
    mergeStartTimer_->setSingleShot(true);
    connect(mergeStartTimer_, &QTimer::timeout, this, &NamesMergeWindow::MergeStartTimer_Timer);
    closeTimer_ = new QTimer(this);
    closeTimer_->setObjectName("Timer2");
    // Leaves the last status readable for two seconds.
    closeTimer_->setInterval(2000);
    closeTimer_->setSingleShot(true);
    connect(closeTimer_, &QTimer::timeout, this, &QDialog::close);
}

void NamesMergeWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window hidden and shown again gets another show event; the flag keeps the merge from
    // starting twice.
    if (!started_) {
        started_ = true;
        mergeStartTimer_->start();
    }
}

void NamesMergeWindow::MergeStartTimer_Timer() {
    // Works on a copy, so the command line does not change the stored options; the Station variant
    // uses them as given.
    NamesMergeOptions options = options_;
    if (variant_ == Variant::Standalone) {
        const NamesCommandLine parsed = ParseNamesCommandLine(commandLine_);
        // Help shows its text and closes without merging, so succeeded_ keeps its earlier value.
        if (parsed.help) {
            ui_.ShowMessageBox(NamesHelpText());
            close();
            return;
        }
        options.ignoreErrors = parsed.ignoreErrors;
    }
    ui_.SetBusy(true);
    succeeded_ = RunNamesMerge(options, ui_, *this);
    ui_.SetBusy(false);
    // Started whatever the result, so the window also closes after a failed merge.
    closeTimer_->start();
}

void NamesMergeWindow::ShowStatus(const std::string& text) {
    statusLabel_->setText(ToQt(text));
    // setText alone leaves the painting to the event loop, which does not get its turn while the
    // merge is working.
    statusLabel_->repaint();
}

void NamesMergeWindow::ShowInputFile(const std::string& path) {
    fileLabel_->setText(ToQt(path));
    fileLabel_->repaint();
}

void NamesMergeWindow::ShowInputLines(long lines) {
    linesLabel_->setText(QString::number(lines));
    // Painting for each line would slow down a long file, so this happens at multiples of 100; a
    // total such as 250 appears when Qt next paints the label.
    if (lines % 100 == 0) linesLabel_->repaint();
}

void NamesMergeWindow::ShowOutputFile(const std::string& path) {
    outFileLabel_->setText(ToQt(path));
    outFileLabel_->repaint();
}

void NamesMergeWindow::ShowOutputLines(long records) {
    outLinesLabel_->setText(QString::number(records));
    outLinesLabel_->repaint();
}

}  // namespace tribolog

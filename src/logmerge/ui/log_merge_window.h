#pragma once
// CombinerForm: the log merge window. In the station program it is modal, runs "/i /c" from its start timer
// (Timer1) 500 ms after it opens and closes when done; in the standalone Combiner it runs the process's command line
// as soon as it is visible and waits for OK unless told to close by itself. The window shows the three files and the
// live line counts; the OK button (Command1) writes the done marker and closes it.

#include <QDialog>
#include <string>

#include "logmerge/combiner_status.h"
#include "logmerge/log_merge.h"

class QLabel;
class QPushButton;
class QTimer;

namespace tribolog {

class UserInterface;

class LogMergeWindow : public QDialog, public CombinerStatus {
    Q_OBJECT
public:
    enum class Variant { Station, Standalone };

    LogMergeWindow(Variant variant, UserInterface& ui, CombinerOptions options, QWidget* parent = nullptr);

    // The whole run for a command line: OK disabled and the busy pointer meanwhile. Returns whether the window
    // stays open for OK (otherwise it has been closed).
    bool Runit(const std::string& commandLine);

    QLabel* Label(int number) const;  // Label4 to Label6 (file names), Label11 to Label13 (counts)
    QLabel* TitleLabel() const { return titleLabel_; }
    QTimer* MergeStartTimer() const { return mergeStartTimer_; }
    bool Running() const { return running_; }
    // False once a run could not merge everything (also when its messages were hidden by /i).
    bool Succeeded() const { return succeeded_; }
    // What the last run did (stations merged, lines moved).
    const CombinerRunResult& LastRun() const { return lastRun_; }

    // CombinerStatus: the labels.
    void ShowFileNames(const std::string& input1, const std::string& input2, const std::string& output) override;
    void ShowProcessing() override;
    void ClearCounts() override;
    void ShowCounts(long long read1, long long read2, long long written) override;
    void ShowDuplicatesRemoved() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private slots:
    void OkBut_Click();
    void MergeStartTimer_Timer();

private:
    Variant variant_;
    UserInterface& ui_;
    CombinerOptions options_;
    std::string doneMarker_ = "Done.txt";
    bool running_ = false;
    bool succeeded_ = true;
    CombinerRunResult lastRun_;
    QLabel* titleLabel_;
    QLabel* fileLabels_[3];
    QLabel* countLabels_[3];
    QLabel* duplicateLab_;
    QPushButton* okBut_;
    QTimer* mergeStartTimer_;
};

}  // namespace tribolog

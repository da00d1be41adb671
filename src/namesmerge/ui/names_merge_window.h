#pragma once
// NamesForm (names merge window): runs the merge once, from Timer1 50 ms after it opens, shows the status
// and the files with their counts, says "Done." and closes itself 2 seconds later (Timer2). The station program
// shows it with the caption "Combine Name Information" and the button "OK"; the standalone Names program with
// its own caption, the button "Cancel", and reads its command line first.

#include <QDialog>
#include <string>

#include "namesmerge/names_merge.h"
#include "namesmerge/names_merge_status.h"

class QLabel;
class QPushButton;
class QTimer;

namespace tribolog {

class UserInterface;

class NamesMergeWindow : public QDialog, public NamesMergeStatus {
    Q_OBJECT
public:
    enum class Variant { Station, Standalone };

    NamesMergeWindow(Variant variant, UserInterface& ui, NamesMergeOptions options, QWidget* parent = nullptr);
    // Standalone program: the process's command line (read when the run starts).
    void SetCommandLine(std::string text) { commandLine_ = std::move(text); }

    QPushButton* OKBut() const { return okBut_; }
    QTimer* MergeStartTimer() const { return mergeStartTimer_; }
    QTimer* CloseTimer() const { return closeTimer_; }
    // Whether the last run went through without a message.
    bool Succeeded() const { return succeeded_; }

    // NamesMergeStatus: the labels, repainted at once (the merge does not let other events in).
    void ShowStatus(const std::string& text) override;
    void ShowInputFile(const std::string& path) override;
    void ShowInputLines(long lines) override;
    void ShowOutputFile(const std::string& path) override;
    void ShowOutputLines(long records) override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void MergeStartTimer_Timer();

private:
    Variant variant_;
    UserInterface& ui_;
    NamesMergeOptions options_;
    std::string commandLine_;
    bool started_ = false;
    bool succeeded_ = false;
    QLabel* fileLabel_;
    QLabel* linesLabel_;
    QLabel* outFileLabel_;
    QLabel* outLinesLabel_;
    QLabel* statusLabel_;
    QPushButton* okBut_;
    QTimer* mergeStartTimer_;
    QTimer* closeTimer_;
};

}  // namespace tribolog

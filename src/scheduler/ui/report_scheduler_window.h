#pragma once
// AutoFrm, "Automatically generate and email reports": the scheduler's window. It shows GENREPORTS.TXT in the
// edit box GenEdit under column captions, edits, saves and undoes it, starts and pauses the scheduler (Timer1
// runs one pass a second), sets the EmailAttachments bits and shows the scheduler's help. It has no close box:
// Cancel closes it, and so does the end of the program.

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "scheduler/mail_transport.h"
#include "scheduler/scheduler.h"
#include "scheduler/scheduler_jobs.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace tribolog {

class ReportViewWindow;
class Launcher;
class Printer;
struct ReportRequest;
struct StationContext;

// What the window needs from the station around it.
struct ReportSchedulerWindowServices {
    std::function<bool()> checkPassWord;       // the administrator gate (CheckPassWord); none: always refused
    std::unique_ptr<SchedulerJobs> jobs;       // the merge jobs; none: run without windows
    std::unique_ptr<MailTransport> transport;  // none: SMTP as SITE.INI [mail] says
    Launcher* launcher = nullptr;              // starts the task batch files and the help's print macro
    Printer* printer = nullptr;                // the help window's printer
    ReportViewWindow* reportWindow = nullptr;  // the station's report window for the help; none: one of its own
};

inline constexpr int kUndoSlots = 63;

class ReportSchedulerWindow : public QWidget, private ScheduleView {
    Q_OBJECT
public:
    // Loads at once: reads the schedule, and starts the scheduler when AutoStartEmail is set.
    ReportSchedulerWindow(StationContext& station, ReportRequest& request, ReportSchedulerWindowServices services,
                          QWidget* parent = nullptr);
    ~ReportSchedulerWindow() override;

    QPushButton* CancelBut() const { return cancelBut_; }
    QPushButton* HelpBut() const { return helpBut_; }
    QTimer* SchedulerTimer() const { return schedulerTimer_; }
    QLabel* Caption(int column) const { return captions_.at(column); }
    // The last failure of the scheduler (time, line, reason) and whether it has stopped; empty while all is well.
    QString LastFailureText() const;

    Scheduler& scheduler() { return scheduler_; }
    // The edit box's changed mark.
    bool Changed() const { return changed_; }
    int ChangeCounter() const { return changeCounter_; }

    // The window's operations, as their buttons run them.
    void StartBut_Click();
    void PauseBut_Click();
    void SaveBut_Click();
    void UndoBut_Click();
    void CancelBut_Click();
    void HelpBut_Click();
    // One scheduler pass, as the scheduler timer (Timer1) runs it.
    void SchedulerTimer_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Load();
    void DisplayTable();
    bool SaveAutoGenFile();
    void ScheduleEdit_Change();
    void AttachCheck_Click(QCheckBox* box, int bit);
    void StoppedByScheduler();
    void PlaceCaptions();
    // ScheduleView: what a pass shows.
    void ShowBusy(bool busy) override;
    void DisplayVars(const std::string& text) override;
    void ScheduleSaved() override;
    void ShowLastFailure(const ScheduleFailure* failure) override;
    void ShowSchedulerState();

    StationContext& station_;
    ReportRequest& request_;
    ReportSchedulerWindowServices services_;
    Scheduler scheduler_;
    ReportViewWindow* helpWindow_ = nullptr;

    QPlainTextEdit* scheduleEdit_;
    QCheckBox* attachBodyCheck_;
    QCheckBox* attachCsvFileCheck_;
    QCheckBox* attachTxtFileCheck_;
    QPushButton* startBut_;
    QPushButton* pauseBut_;
    QPushButton* saveBut_;
    QPushButton* undoBut_;
    QPushButton* cancelBut_;
    QPushButton* helpBut_;
    QLabel* lastFailureLabel_;
    QTimer* schedulerTimer_;
    std::array<QLabel*, 6> captions_{};

    bool changed_ = false;
    std::array<QString, kUndoSlots> snapshots_;
    int changeCounter_ = 0;
    bool passRunning_ = false;
    bool closing_ = false;  // Cancel: the window goes as soon as no pass is running
};

}  // namespace tribolog

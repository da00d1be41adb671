#pragma once
// DispForm, the one report window: Close, Print, "Print via macro" and a scrolling text box. Showing another
// report replaces its caption and text; closing it forgets the print macro.

#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tribolog {

class Launcher;
class Printer;
struct ReportRequest;
struct StationContext;

// The print dialog: the number of copies, nullopt when cancelled.
using CopiesDialog = std::function<std::optional<int>(QWidget* parent)>;

class ReportViewWindow : public QWidget {
    Q_OBJECT
public:
    ReportViewWindow(const StationContext& station, ReportRequest& request, Printer* printer, Launcher* launcher,
                     CopiesDialog copies, QWidget* parent = nullptr);

    // Shows the window without waiting and sets its caption; loading it afresh when it was closed.
    void ShowReportWindow(const QString& caption);
    void SetText(const QString& text);
    // A font name the platform does not know is ignored.
    // A help text in the window: "Help.bat" as print macro, the text font one point above the printer's, the
    // printer two. False, with the window untouched, when the file cannot be read (the caller says so).
    bool ShowTextFile(const std::string& path, const QString& caption);
    // Under a modal window (the leave editor) the viewer must be modal too, or it could neither be used nor closed:
    // it then waits here until it is closed.
    void WaitWhileModalUnder();
    void SetTextFont(const std::string& name, float size);
    // The name the Print button gives its jobs (the report file's name, "REPORT.TXT"); ShowReportWindow sets the
    // caption, as for a text with no file.
    void SetPrintJobName(const std::string& name) { printJobName_ = name; }

    QPlainTextEdit* TextBox() const { return textBox_; }

protected:
    void closeEvent(QCloseEvent* event) override;

signals:
    void closed();

private:
    void Load();
    void PrintBut_Click();
    void PrintViaMacroBut_Click();
    void FindText_ReturnPressed();

    const StationContext& station_;
    ReportRequest& request_;
    Printer* printer_;
    Launcher* launcher_;
    CopiesDialog copies_;
    std::string printJobName_;
    QPushButton* closeBut_;
    QPushButton* printBut_;
    QPushButton* printViaMacroBut_;
    QPlainTextEdit* textBox_;
    QLineEdit* findText_;  // Ctrl+F: the text to find, Enter finds the next
};

}  // namespace tribolog

#pragma once
// The Reports menu, "Reset Log File" and the Help menu of the main window: each entry's prompts in order, report
// and presentation in the report window. The main window's menu table calls these once the administrator gate, where
// the item needs it, has let the user in.

#include <QPointer>
#include <functional>
#include <string>

#include "reports/report_catalogue.h"
#include "reports/report_menu_entries.h"
#include "reports/report_presentation.h"
#include "reports/ui/report_view_window.h"

class QWidget;

namespace tribolog {

class Launcher;
class Printer;
class PrinterDialogs;
struct ReportRequest;
struct StationContext;

class ReportMenus {
public:
    // `dialogs` asks how many copies to print (one copy without it); `parent` owns the windows shown.
    ReportMenus(StationContext& station, ReportRequest& request, Printer* printer, PrinterDialogs* dialogs,
                Launcher* launcher, QWidget* parent = nullptr);
    ~ReportMenus();

    // Replaces the print dialog (the Qt printer's dialog by default).
    void SetCopiesDialog(CopiesDialog copies);

    // Reports menu: each entry of ReportMenuEntries() runs one of these. A report's entry asks its prompts in the
    // row's order; a prompt answered with cancel, nothing or an illegal date ends it silently.
    void RunMenuEntry(const ReportMenuEntry& entry);
    void RunReportMenu(ReportId id);  // the report made and shown in the report window
    void RunPrintMenu(ReportId id);   // the report made and its .TXT file printed in landscape ("&Print Monthly")
    void RunViewLogMenu();            // mnuViewLog
    // Setup menu.
    void RunResetLogMenu();  // mnuResetLog
    // Help menu.
    void ShowSimpleHelp();           // mnuSimpleHelp
    void ShowUserManual();           // mnuUserManual
    void ShowNetworkHelp();          // mnuNetworkHelp
    void CheckForSoftwareUpdates();  // mnuCheckUpdates
    void CheckForNewProducts();      // mnuNewProducts

    // Shows a report file in the report window, or hands a file over 32,000 bytes to the alternate viewer.
    void ShowReportFile(const ReportPresentation& presentation);
    enum class FailureButtons { Ok, YesNoCancel };
    // A whole text file in the report window (help texts); `failure` chooses the buttons of the error box.
    void ShowTextInReportWindow(const std::string& path, const std::string& caption,
                                FailureButtons failure = FailureButtons::Ok);
    // Shows a text made by the program (not a file) in the report window with the printer font; `printMacro` is
    // the batch file "Print via macro" runs ("" for none).
    void ShowText(const std::string& text, const std::string& caption, const std::string& printMacro);

    ReportViewWindow& ReportWindow() { return *window_; }

private:
    void ReloadEmployees();
    bool AskEmployee(bool attendance);
    bool Ask(ReportPrompt prompt);
    // The report's prompts, then the report made into its files; false when a prompt ended the entry.
    bool AskAndMake(const ReportDefinition& report);
    void Make(const ReportDefinition& report);
    // Prints the report's .TXT file line by line in landscape; false when nothing or not all was printed.
    bool PrintReportFile(const ReportDefinition& report);
    // Starts the alternate viewer on `path`; closes the report window after a successful start when asked to.
    void StartViewer(const std::string& path, bool closeWindow = true);
    void OpenSiteAddress(const char* key, const char* what);
    void OpenWebPage(const std::string& address);

    StationContext& station_;
    ReportRequest& request_;
    Printer* printer_;
    Launcher* launcher_;
    QWidget* parent_;
    CopiesDialog copies_;
    ReportViewWindow* window_;
};

}  // namespace tribolog

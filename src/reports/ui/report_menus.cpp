/*
 * Runs the entries of the report and help menus from the first question to the shown or printed
 * result. A report entry puts its prompts one after another, builds the files and then loads the
 * text file into the one report window or prints it line by line. The answers travel in the shared
 * request object, which the prompts fill and the report builder receives. The same object carries
 * the macro name to the window, so that name has to be set before the window is shown. The printer
 * and the launcher may be null, and the methods check for that before they use them.
 */
#include "reports/ui/report_menus.h"

#include <QApplication>

#include "base/file_util.h"
#include "base/launcher.h"
#include "base/number_format.h"
#include "base/printer.h"
#include "base/text_codec.h"
#include "base/text_util.h"
#include "employees/employee_file.h"
#include "reports/report_catalogue.h"
#include "reports/report_dates.h"
#include "reports/report_files.h"
#include "reports/report_prompts.h"
#include "reports/report_request.h"
#include "reports/report_text.h"
#include "reports/reset_log.h"
#include "reports/ui/employee_picker_window.h"
#include "reports/ui/help_text_window.h"
#include "station/station_context.h"
#include "station/ui/printer_dialogs.h"

namespace tribolog {

namespace {
constexpr size_t kWindowTextLimit = 32000;  // larger files go to the alternate viewer

// Turns code page 1252 into the UTF-8 that fromStdString expects and drops carriage returns, so
// "a\r\nb" is shown as "a\nb".
QString FromFile(const std::string& text) {
    QString s = QString::fromStdString(Cp1252ToUtf8(text));
    s.remove(QChar('\r'));
    return s;
}
}  // namespace

ReportMenus::ReportMenus(StationContext& station, ReportRequest& request, Printer* printer, PrinterDialogs* dialogs,
                         Launcher* launcher, QWidget* parent)
    : station_(station), request_(request), printer_(printer), launcher_(launcher), parent_(parent) {
    copies_ = [dialogs](QWidget* owner) -> std::optional<int> {
        if (dialogs) return dialogs->AskCopies(owner);
        return 1;
    };
    // The window asks through this object and not through a copy of copies_, so a dialog set later
    // by SetCopiesDialog also serves the window's Print button.
    window_ = new ReportViewWindow(
        station_, request_, printer_, launcher_, [this](QWidget* owner) { return copies_(owner); }, parent_);
}

ReportMenus::~ReportMenus() {
    // With a parent, Qt deletes the window together with it; without one, it belongs to this
    // object.
    if (!parent_) delete window_;
}

void ReportMenus::SetCopiesDialog(CopiesDialog copies) {
    copies_ = std::move(copies);
}

// Reports read the employee file as another station may have left it.
void ReportMenus::ReloadEmployees() {
    ReloadEmployeeFileIfChanged(station_.config, station_.employees, station_.ui, station_.clock);
}

// The form leaves its answer in the request, so the result of exec is not looked at. The
// attendance report needs one person, so both "" for cancelled and " " for all end the entry; the
// other reports leave the decision to AcceptEmployeeSelection.
bool ReportMenus::AskEmployee(bool attendance) {
    request_.ReportEmployeeIndex = -1;
    EmployeePickerWindow form(station_.employees, request_, parent_);
    if (attendance) form.UseForAttendance();
    form.exec();
    if (attendance) return !request_.ReportEmployeeName.empty() && request_.ReportEmployeeName != " ";
    return AcceptEmployeeSelection(request_);
}

// Puts one prompt and stores its answer in the request; false ends the menu entry. Today and
// ExceptionWindow ask nothing: they fill in the current date, or the whole day from 00:00:00 to
// 23:59:59, and go on.
bool ReportMenus::Ask(ReportPrompt prompt) {
    UserInterface& ui = station_.ui;
    const Date today = station_.clock.Today();
    switch (prompt) {
        case ReportPrompt::Month:
            return GetReportMonth(ui, today, request_);
        case ReportPrompt::Year:
            return GetReportYear(ui, today, request_);
        case ReportPrompt::Day:
            return GetReportDate(ui, station_.formats, today, request_, ReportDateField::Day);
        case ReportPrompt::Today:
            request_.ReportDate = today;
            return true;
        case ReportPrompt::Start:
            return GetReportDate(ui, station_.formats, today, request_, ReportDateField::Start);
        case ReportPrompt::Stop:
            return GetReportDate(ui, station_.formats, today, request_, ReportDateField::Stop);
        case ReportPrompt::WorkGroup:
            return GetReportWorkGroup(ui, request_);
        case ReportPrompt::Employee:
            // One work group already chose the employees.
            request_.ReportEmployeeIndex = -1;
            return !request_.ReportWorkGroup.empty() || AskEmployee(false);
        case ReportPrompt::LoggedName:
            return AskEmployee(false);
        case ReportPrompt::AttendanceEmployee:
            return AskEmployee(true);
        case ReportPrompt::ExceptionWindow:
            request_.ExceptionWindowStart = TimeOfDay{0, 0, 0};
            request_.ExceptionWindowEnd = TimeOfDay{23, 59, 59};
            return true;
    }
    return false;
}

// Builds the report into its files under the busy pointer, then tells what there is to tell.
void ReportMenus::Make(const ReportDefinition& report) {
    BusyPointer busy(station_.ui);
    const SavedReport saved = MakeReportFiles(
        report, {station_.config, station_.employees, station_.formats, station_.clock.Now()}, request_);
    // The normal pointer comes back before the boxes, which wait for the user.
    busy.Restore();
    for (const ReportMessage& message : saved.messages) station_.ui.ShowMessageBox(message.text, "", message.icon);
}

bool ReportMenus::AskAndMake(const ReportDefinition& report) {
    // A report that asks or reads anything does so of the file as it is now.
    if (report.readsEmployees || !report.prompts.empty()) ReloadEmployees();
    for (ReportPrompt prompt : report.prompts) {
        if (!Ask(prompt)) return false;
    }
    Make(report);
    // True means that no prompt ended the entry, not that the report was built: Make tells of a
    // failure in its messages and returns nothing.
    return true;
}

// entry.report is read for Show and Print but not for ShowLog, so an entry of that last kind needs
// no report.
void ReportMenus::RunMenuEntry(const ReportMenuEntry& entry) {
    switch (entry.action) {
        case ReportMenuAction::Show:
            return RunReportMenu(entry.report->id);
        case ReportMenuAction::Print:
            return RunPrintMenu(entry.report->id);
        case ReportMenuAction::ShowLog:
            return RunViewLogMenu();
    }
}

void ReportMenus::RunReportMenu(ReportId id) {
    const ReportDefinition& report = ReportDefinitionOf(id);
    if (!AskAndMake(report)) return;
    ShowReportFile(PresentationFor(report, station_.config, TitleStamp(station_.clock.Now(), station_.formats)));
}

void ReportMenus::RunPrintMenu(ReportId id) {
    const ReportDefinition& report = ReportDefinitionOf(id);
    // Without a printer the report is still made, and the entry then ends without a further
    // message.
    if (!AskAndMake(report) || !printer_) return;
    const std::string failure = " Cancel pressed or printer error";
    // Ends whatever document is open on the printer, which the report window also uses, before the
    // first copy starts.
    if (!printer_->EndDocument()) return station_.ui.ShowMessageBox(failure);
    const auto copies = copies_(parent_);
    if (!copies) return station_.ui.ShowMessageBox(failure);
    // Each copy reads the file again and is a document of its own; the first failure drops the
    // remaining copies.
    for (int i = 0; i < *copies; ++i) {
        if (!PrintReportFile(report)) return;  // it has said why
    }
}

void ReportMenus::RunViewLogMenu() {
    ShowReportFile(EntireLogPresentation(station_.config, TitleStamp(station_.clock.Now(), station_.formats)));
}

void ReportMenus::RunResetLogMenu() {
    ResetLogFile(station_);
}

void ReportMenus::StartViewer(const std::string& path, bool closeWindow) {
    const std::string& viewer = station_.config.AltViewerPath;
    // No launcher counts as a failed start, and the report window is then not closed.
    if (!launcher_ || !launcher_->StartProgram(viewer, {ResolvePath(path)})) {
        station_.ui.ShowMessageBox(" Could not find " + viewer +
                                   ". Please check the path of the alternate viewer in the Setup General "
                                   "Configuration window.");
        return;
    }
    if (closeWindow) window_->close();
}

void ReportMenus::ShowReportFile(const ReportPresentation& p) {
    // Has to come before ShowReportWindow, which decides from this name whether the macro button
    // is visible.
    request_.ViewerMacroName = p.macroName;
    window_->ShowReportWindow(QString::fromStdString(Cp1252ToUtf8(p.caption)));
    // These settings follow ShowReportWindow because it sets the job name to the caption and, for
    // a window that was hidden, the printer to the configured font size.
    window_->SetPrintJobName(FileNameOf(p.path));
    window_->SetTextFont(station_.config.PrinterFontName, p.windowFontSize);
    if (printer_) {
        printer_->SetFontSize(p.printerFontSize);
        if (p.landscape) printer_->SetLandscape(true);
    }
    std::string text;
    if (!ReadWholeFile(p.path, text)) {
        if (station_.ui.AskOkCancel(" Error opening " + p.path +
                                    " . The file may be too large. Open it with the "
                                    "viewer?"))
            StartViewer(p.path, false);  // the window keeps the text it had
        return;
    }
    // The text goes into the window even when it is over the limit, so it can be read there if the
    // viewer does not start. The header is not counted: a file of 32,000 bytes stays in the
    // window, while one of 32,001 opens the viewer, and the window closes once that has started.
    window_->SetText(FromFile(p.header + text));
    if (text.size() > kWindowTextLimit) StartViewer(p.path);
}

void ReportMenus::ShowTextInReportWindow(const std::string& path, const std::string& caption, FailureButtons failure) {
    // ShowTextFile returns false before it changes the window, so an earlier report keeps its text
    // and caption behind the error box.
    if (window_->ShowTextFile(path, QString::fromStdString(Cp1252ToUtf8(caption)))) return;
    const std::string message = " Error opening " + path;
    if (failure == FailureButtons::YesNoCancel) {
        station_.ui.AskYesNoCancel(message);  // every answer ends here
    } else {
        station_.ui.ShowMessageBox(message);
    }
}

void ReportMenus::ShowText(const std::string& text, const std::string& caption, const std::string& printMacro) {
    request_.ViewerMacroName = printMacro;
    window_->ShowReportWindow(QString::fromStdString(Cp1252ToUtf8(caption)));
    window_->SetTextFont(station_.config.PrinterFontName, station_.config.PrinterFontSize);
    window_->SetText(FromFile(text));
    window_->WaitWhileModalUnder();
}

bool ReportMenus::PrintReportFile(const ReportDefinition& report) {
    if (!printer_) return false;
    const StationConfig& config = station_.config;
    UserInterface& ui = station_.ui;
    // A refused font name or orientation is told and printing goes on; a refused font size ends
    // it.
    if (!printer_->SetFontName(config.PrinterFontName))
        ui.ShowMessageBox(config.PrinterFontName +
                              " not accepted as a printer font name.  Click Setup "
                              "GeneralConfiguration and try Courier or Courier New",
                          "", BoxIcon::Warning);
    if (!printer_->SetLandscape(true)) ui.ShowMessageBox(" Error setting printer orientation");
    if (!printer_->SetFontSize(config.PrinterFontSize)) {
        ui.ShowMessageBox(SignSpaceSingle(config.PrinterFontSize) + " not accepted as a font size", "",
                          BoxIcon::Warning);
        return false;
    }
    BusyPointer busy(ui);
    const std::string path = config.ReportTxtPath(report.fileBase);
    LineReader file(path);
    printer_->NameJob(FileNameOf(path), PrintJobKind::Document);
    bool ok = file.IsOpen();
    std::string_view line;
    while (ok && file.Next(line)) ok = printer_->PrintLine(std::string(line));
    // The first line that fails to print ends the loop. Failed tells a read error from the normal
    // end of the file, and EndDocument is reached only when everything before it worked.
    ok = ok && !file.Failed() && printer_->EndDocument();
    if (!ok) {
        busy.Restore();
        ui.ShowMessageBox(" Error opening report file to print it");
    }
    return ok;
}

void ReportMenus::ShowSimpleHelp() {
    // The window deletes itself on closing, so the pointer is not kept. It is shown first, so a
    // read error is told with the window already open.
    auto* help = new HelpTextWindow(station_, parent_);
    help->show();
    help->LoadHelpText();
}

void ReportMenus::ShowUserManual() {
    const bool brand5 = kBrandNumber == 5;
    const std::string name = station_.site.GetOr("help", brand5 ? "manual_brand5" : "manual",
                                                 brand5 ? "TesterManualVexa.pdf" : "TesterManual.pdf");
    // A name that starts with "/" is taken as a full path. Other names are appended as they are,
    // so AppDir has to end with its separator: "/opt/app/" and "TesterManual.pdf" give
    // "/opt/app/TesterManual.pdf".
    const std::string path = name.size() && name[0] == '/' ? name : station_.config.AppDir + name;
    if (!FileExists(path)) return station_.ui.ShowMessageBox("Could not locate the file " + path);
    if (!launcher_ || !launcher_->OpenDocument(ResolvePath(path)))
        station_.ui.ShowMessageBox("Could not automaticaly open Adobe Acrobat.  Please open it manually to read " +
                                   path);
}

void ReportMenus::ShowNetworkHelp() {
    ShowTextInReportWindow(station_.config.AppFile("NETWORK.TXT"), "Network Help", FailureButtons::YesNoCancel);
}

void ReportMenus::OpenWebPage(const std::string& address) {
    if (launcher_ && launcher_->OpenDocument(address)) return;
    // The desktop could not open it: try the system's default browser directly.
    if (launcher_ && launcher_->StartProgram("x-www-browser", {address})) return;
    station_.ui.ShowMessageBox("Could not open browser. Please open your web browser manually and go to " + address);
}

// The vendor's pages are the site's to name (SITE.INI [help]); a station without them says where to set them.
void ReportMenus::OpenSiteAddress(const char* key, const char* what) {
    // Trimmed so that a value made of blanks counts as not set.
    const std::string address = Trim(station_.site.GetOr("help", key, ""));
    if (address.empty()) {
        station_.ui.ShowMessageBox(std::string("No web address for ") + what +
                                   " is set for this station.\n"
                                   "Set it as " +
                                   key + "= in the [help] section of SITE.INI in " + station_.config.AppDir);
        return;
    }
    OpenWebPage(address);
}

void ReportMenus::CheckForSoftwareUpdates() {
    station_.ui.ShowMessageBox(std::string("This is Tribolog version ") + kVersionText +
                               "\n  Please close this Tribolog program before installing any updates");
    OpenSiteAddress("updates_url", "software updates");
}

void ReportMenus::CheckForNewProducts() {
    OpenSiteAddress("products_url", "new products");
}

}  // namespace tribolog

// The report menu entries and the report window, offscreen: prompt flows, the employee selection window, the
// hand-over of large files to the alternate viewer, and printing to PDF read back with pdftotext.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <memory>

#include "base/clock.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "reports/report_request.h"
#include "reports/ui/employee_picker_window.h"
#include "reports/ui/report_menus.h"
#include "station/station_context.h"
#include "station/ui/fixed_pitch_font.h"
#include "station/ui/qt_printer.h"
#include "support/recording_launcher.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_employee.h"
#include "support/test_station.h"
#include "support/ui/user_input.h"

namespace tribolog {
namespace {

// A station with a clock fixed at 15 March 2004, two employees and one log line, plus the report
// menus working on it. `menus` is a pointer so that it can be built after the paths, employees and
// log are in place. It is declared last and therefore destroyed first, while the request and
// launcher it was given still exist.
struct WindowFixture : test::TestStation {
    WindowFixture() : TestStation(DateTime{{2004, 3, 15}, {14, 5, 9}}) {
        station.config.AppDir = station.config.ReportTxtDir = station.config.ReportCsvDir = dir.Path();
        station.config.LogPath = dir.File("LOG.TXT");
        station.config.NamesPath = dir.File("NAMES.TXT");
        // Only compared with what the launcher recorded and with the message text; the tests need
        // no such program installed.
        station.config.AltViewerPath = "/usr/bin/viewer";
        // Jane is row 0 and Al row 1, the reverse of their alphabetical order, so a position in
        // the selection list cannot be mistaken for a row of the table.
        station.employees.rows.push_back(test::TestEmployee("Doe", "Jane", "12-0457"));
        station.employees.rows.push_back(test::TestEmployee("Adams", "Al", "34-1"));
        dir.Write("LOG.TXT",
                  "Doe, Jane           , 12-0457            , 03-15-2004, 08:00:00, Wok, Lok, Rok, 01.25, "
                  "12.50, 10.00\r\n");
        // The third argument is the printer; these menus have none, so the printing tests build
        // their own.
        menus = std::make_unique<ReportMenus>(station, request, nullptr, nullptr, &launcher);
    }
    test::TempDir dir;
    ReportRequest request;
    test::RecordingLauncher launcher;
    std::unique_ptr<ReportMenus> menus;
};

// Runs `act` on the modal selection window as soon as it is shown; false when none showed up.
void WhenSelectionWindowShows(const std::function<void(EmployeePickerWindow&)>& act, bool* shown) {
    // The timer fires once an event loop runs, which is the modal window's own loop. This must
    // therefore be called before the menu entry that opens the window, since that call does not
    // return until the window is closed. `act` is copied into the timer, but `shown` is a pointer
    // and must live until the timer has fired.
    QTimer::singleShot(0, [act, shown] {
        auto* form = qobject_cast<EmployeePickerWindow*>(QApplication::activeModalWidget());
        *shown = form != nullptr;
        // `act` has to close the window, for instance by clicking OK or Cancel, or the menu entry
        // would wait for ever.
        if (form) act(*form);
    });
}

TEST(ReportMenusWindow, MonthPromptAnsweredWithTextEndsSilently) {
    WindowFixture fx;
    fx.ui.inputAnswers = {std::string("abc")};
    fx.menus->RunReportMenu(ReportId::Monthly);
    // The whole list is compared, so neither the work group question nor an error message may
    // follow the month prompt.
    EXPECT_EQ(fx.ui.Texts(), std::vector<std::string>{"Please enter the month number (1-12) for the report."});
    EXPECT_FALSE(FileExists(fx.dir.File("REPORT.TXT")));
    EXPECT_FALSE(fx.menus->ReportWindow().isVisible());
}

TEST(ReportMenusWindow, MonthThreePointSixIsAprilOfLastYear) {
    WindowFixture fx;
    // 3.6 is rounded to month 4. April has not yet come in March 2004, so the report is for April
    // 2003. The second answer is the work group; naming one keeps the selection window away.
    fx.ui.inputAnswers = {std::string("3.6"), std::string("12")};
    fx.menus->RunReportMenu(ReportId::Monthly);
    EXPECT_EQ(fx.request.ReportMonth, 4);
    ReportViewWindow& window = fx.menus->ReportWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "ISO-9000 ESD Protection Monthly Test Report");
    EXPECT_TRUE(window.TextBox()->toPlainText().contains("Test Report for April 2003"));
    // The macro name belongs to the report being shown: it is set while the window is open and
    // emptied again when the window closes.
    EXPECT_EQ(fx.request.ViewerMacroName, "Report.bat");
    EXPECT_FALSE(
        test::Control<QPushButton>(window, "PrintViaMacroBut")->isVisible());  // no Report.bat in the program directory
    window.close();
    EXPECT_EQ(fx.request.ViewerMacroName, "");
}

TEST(ReportMenusWindow, BlankWorkGroupAsksForTheEmployee) {
    WindowFixture fx;
    // The program directory is the same temporary folder, so this file is what makes the macro
    // print button appear in the report window below.
    fx.dir.Write("Except.bat", "echo\n");
    fx.ui.inputAnswers = {std::string("3/15/2004"), std::string(" ")};
    bool shown = false;
    std::vector<QString> items;
    // Set up before the menu entry runs, because the entry blocks inside the selection window.
    WhenSelectionWindowShows(
        [&](EmployeePickerWindow& form) {
            for (int i = 0; i < test::Control<QComboBox>(form, "EmployeeSelectionCombo")->count(); ++i)
                items.push_back(test::Control<QComboBox>(form, "EmployeeSelectionCombo")->itemText(i));
            test::Control<QComboBox>(form, "EmployeeSelectionCombo")->setCurrentIndex(1);  // "Doe, Jane", row 0
            QTest::mouseClick(form.OKBut(), Qt::LeftButton);
        },
        &shown);
    fx.menus->RunReportMenu(ReportId::Exceptions);
    EXPECT_TRUE(shown);
    // The list is sorted by name, not by table row: entry 1 is Jane, whose row is 0, and the row
    // is what the request must hold.
    EXPECT_EQ(items, (std::vector<QString>{"Adams, Al", "Doe, Jane"}));
    EXPECT_EQ(fx.request.ReportEmployeeIndex, 0);
    // Jane's only test that day passed on wrist and both feet, so the file holds its heading line
    // and no exceptions.
    EXPECT_EQ(fx.dir.Read("EXCEPT.CSV"), "3/15/2004 ,   as of 3/15/2004 14:05:09\r\n");
    EXPECT_TRUE(test::Control<QPushButton>(fx.menus->ReportWindow(), "PrintViaMacroBut")->isVisible());

    // Cancel in the selection window ends the entry.
    fx.ui.inputAnswers = {std::string("3/15/2004"), std::string(" ")};
    // A marker text: if it is still there afterwards, the cancelled entry has not written the
    // report file.
    fx.dir.Write("EXCEPT.CSV", "old");
    WhenSelectionWindowShows([](EmployeePickerWindow& f) { QTest::mouseClick(f.CancelBut(), Qt::LeftButton); }, &shown);
    fx.menus->RunReportMenu(ReportId::Exceptions);
    EXPECT_TRUE(shown);
    EXPECT_EQ(fx.dir.Read("EXCEPT.CSV"), "old");
}

// Each report's entry asks its questions in the order and words the station has always used, the employee selection
// window among them where the report needs it, and then makes the report.
TEST(ReportMenusWindow, EveryReportAsksItsPromptsInOrder) {
    const std::string month = "Please enter the month number (1-12) for the report.";
    const std::string group =
        "Please enter a work group designator of the employees to include in the report, or leave blank to include "
        "all employees.";
    const std::string day = "Please enter the date of the day to generate a report for ";
    const std::string start = "Please enter the starting date to generate a report for ";
    const std::string stop = "Please enter the stopping date to generate a report for ";
    // A marker, not a text the program shows. It is put among the recorded questions to show where
    // the selection window came.
    const std::string picker = "(employee selection)";
    struct Case {
        ReportId id;
        std::vector<std::string> answers;
        std::vector<std::string> asked;
        const char* file;
    } cases[] = {
        {ReportId::Monthly, {"3", " "}, {month, group, picker}, "REPORT.TXT"},
        {ReportId::Monthly, {"3", "A"}, {month, group}, "REPORT.TXT"},  // one work group: nobody to pick
        {ReportId::Daily, {"3/15/2004", " "}, {day, group}, "DAILY.TXT"},
        {ReportId::Individual, {"3/1/2004", "3/15/2004"}, {start, stop, picker}, "INDIV.TXT"},
        {ReportId::Exceptions, {"3/15/2004", "A"}, {day, group}, "EXCEPT.TXT"},
        {ReportId::Twice, {" "}, {group, picker}, "EXCEPT.TXT"},  // today's, without asking the day
        {ReportId::Certification, {"3/15/2004", " "}, {day, group, picker}, "CERTIF.TXT"},
        {ReportId::Attendance, {"2004"}, {picker, "Year?"}, "ATTEND.TXT"},
        {ReportId::Vacation, {"3", "A"}, {month, group}, "VACATION.TXT"},
        {ReportId::Tester, {}, {}, nullptr},
    };
    // Each case gets its own fixture, so the questions and files of one report cannot satisfy the
    // checks of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(ReportDefinitionOf(c.id).key);
        WindowFixture fx;
        for (const std::string& answer : c.answers) fx.ui.inputAnswers.push_back(answer);
        size_t askedBeforePicker = 0;
        bool shown = false;
        // Keeps only the input prompts; messages and yes/no questions shown along the way would
        // otherwise count as questions asked.
        auto inputs = [&fx] {
            std::vector<std::string> texts;
            for (const auto& m : fx.ui.shown) {
                if (m.kind == "input") texts.push_back(m.text);
            }
            return texts;
        };
        WhenSelectionWindowShows(
            [&](EmployeePickerWindow& form) {
                // The number of questions asked so far is the window's place in the order. It has
                // to be taken here, while the window is open, since later prompts add to the same
                // list.
                askedBeforePicker = inputs().size();
                QTest::mouseClick(form.OKBut(), Qt::LeftButton);
            },
            &shown);
        fx.menus->RunReportMenu(c.id);
        std::vector<std::string> asked = inputs();
        // For Monthly with a blank group two questions came first, so the marker goes in at index
        // 2, after month and group. For Attendance none did, so it goes in at index 0, before
        // "Year?".
        if (shown) asked.insert(asked.begin() + static_cast<long>(askedBeforePicker), picker);
        EXPECT_EQ(asked, c.asked);
        // The tester report has no file in the table, so for it only the absence of questions is
        // checked.
        if (c.file) {
            EXPECT_TRUE(FileExists(fx.dir.File(c.file)));
        }
        // This report never asks for a day, so the date in the request must have come from the
        // fixed clock.
        if (c.id == ReportId::Twice) {
            EXPECT_EQ(fx.request.ReportDate, (Date{2004, 3, 15}));
        }
        // The timer holds references to locals of this loop pass. Left pending, it would fire in a
        // later case and write to variables that no longer exist.
        QApplication::processEvents();  // a selection window timer that found no window is spent
    }
}

// The limit is exact: 32000 bytes are still shown in the report window, 32001 go to the alternate
// viewer. If the viewer cannot be started, the user gets a message and the window comes back.
TEST(ReportMenusWindow, FilesOverThirtyTwoThousandBytesGoToTheViewer) {
    WindowFixture fx;
    fx.dir.Write("LOG.TXT", std::string(32000, 'x'));
    fx.menus->RunViewLogMenu();
    EXPECT_TRUE(fx.launcher.started.empty());
    EXPECT_TRUE(fx.menus->ReportWindow().isVisible());
    // Viewing the log puts a line of column headings above the text, so the box never starts with
    // the log itself.
    EXPECT_TRUE(fx.menus->ReportWindow().TextBox()->toPlainText().startsWith("LastName, FirstName, ID#"));

    fx.dir.Write("LOG.TXT", std::string(32001, 'x'));
    fx.menus->RunViewLogMenu();
    ASSERT_EQ(fx.launcher.started.size(), 1u);
    EXPECT_EQ(fx.launcher.started[0].first, "/usr/bin/viewer");
    EXPECT_EQ(fx.launcher.started[0].second, std::vector<std::string>{fx.dir.File("LOG.TXT")});
    // The window was open from the step before; handing the file over must hide it, or the earlier
    // log would stay on screen beside the viewer.
    EXPECT_FALSE(fx.menus->ReportWindow().isVisible());

    // Makes the launcher report failure from here on, as if the configured viewer did not exist.
    fx.launcher.succeed = false;
    fx.menus->RunViewLogMenu();
    EXPECT_EQ(fx.ui.Texts().back(),
              " Could not find /usr/bin/viewer. Please check the path of the alternate viewer "
              "in the Setup General Configuration window.");
    EXPECT_TRUE(fx.menus->ReportWindow().isVisible());

    // A file that cannot be read: OK hands it to the viewer, and the window stays open with its earlier text.
    fx.launcher.succeed = true;
    // Emptied so that the count below covers only the unreadable file; the short log viewed in
    // between starts no viewer.
    fx.launcher.started.clear();
    fx.dir.Write("LOG.TXT", "earlier text");
    fx.menus->RunViewLogMenu();
    // Deleting the log after it was shown makes the next read fail while its text is still in the
    // window.
    std::remove(fx.dir.File("LOG.TXT").c_str());
    fx.ui.okCancelAnswers = {true};
    fx.menus->RunViewLogMenu();
    EXPECT_EQ(fx.ui.Texts().back(),
              " Error opening " + fx.dir.File("LOG.TXT") + " . The file may be too large. Open it with the viewer?");
    ASSERT_EQ(fx.launcher.started.size(), 1u);
    EXPECT_TRUE(fx.menus->ReportWindow().isVisible());
    // Compared by its end, because the column headings stand in front of the log text.
    EXPECT_TRUE(fx.menus->ReportWindow().TextBox()->toPlainText().endsWith("earlier text"));
}

// Reads a printed PDF back as text: pdftotext writes to its standard output, which is collected
// through a pipe until nothing more comes. The result is empty if the pipe cannot be opened or the
// tool prints nothing, and the checks for expected words then fail.
std::string PdfText(const QString& file) {
    std::string text;
    std::string command = "pdftotext -layout '" + file.toStdString() + "' -";
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
        ::pclose(p);
    }
    return text;
}

TEST(ReportMenusWindow, PrintingASelectionThreeTimesMakesThreeJobs) {
    WindowFixture fx;
    // A folder of its own for the printouts, so that every file listed in it is one print job and
    // the log does not count.
    test::TempDir pdfs;
    // With a pdf folder in the settings each job becomes a file there, so the test needs no real
    // printer.
    QtPrinter printer(SiteSettings::FromText("[printer]\npdf=" + pdfs.Path() + "\n"));
    // Declared after the printer and so destroyed before it, since the menus keep using the
    // printer they are given.
    ReportMenus menus(fx.station, fx.request, &printer, nullptr, &fx.launcher);
    // Answers the question for the number of copies with 3; the real dialog would wait for a user.
    menus.SetCopiesDialog([](QWidget*) { return std::optional<int>(3); });
    fx.dir.Write("NOTES.TXT", "first line\r\nSELECTED PART\r\nlast line\r\n");
    menus.ShowTextInReportWindow(fx.dir.File("NOTES.TXT"), "Caption Of Window");
    ReportViewWindow& window = menus.ReportWindow();
    // A successful find returns a cursor with the found words selected, which makes them the part
    // to print. A null cursor would select nothing and the whole text would be printed, hence the
    // hard check.
    QTextCursor cursor = window.TextBox()->document()->find("SELECTED PART");
    ASSERT_FALSE(cursor.isNull());
    window.TextBox()->setTextCursor(cursor);
    QTest::mouseClick(test::Control<QPushButton>(window, "PrintBut"), Qt::LeftButton);
    // With a selection there is nothing to explain, so no message may appear before printing.
    EXPECT_TRUE(fx.ui.shown.empty());
    auto files = ListDirectory(pdfs.Path());
    ASSERT_EQ(files.size(), 3u);
    // Every copy must carry the window's caption and the selected words, and leave out the
    // unselected first line.
    for (const auto& f : files) {
        const std::string text = PdfText(QString::fromStdString(pdfs.File(f)));
        EXPECT_NE(text.find("Caption Of Window"), std::string::npos) << text;
        EXPECT_NE(text.find("SELECTED PART"), std::string::npos) << text;
        EXPECT_EQ(text.find("first line"), std::string::npos) << text;
    }
}

// The explanation does not stop the printing: after it the whole text goes out as a single job.
TEST(ReportMenusWindow, PrintWithoutSelectionExplainsAndPrintsAll) {
    WindowFixture fx;
    test::TempDir pdfs;
    QtPrinter printer(SiteSettings::FromText("[printer]\npdf=" + pdfs.Path() + "\n"));
    ReportMenus menus(fx.station, fx.request, &printer, nullptr, &fx.launcher);
    fx.dir.Write("NOTES.TXT", "first line\r\nlast line\r\n");
    menus.ShowTextInReportWindow(fx.dir.File("NOTES.TXT"), "Notes");
    QTest::mouseClick(test::Control<QPushButton>(menus.ReportWindow(), "PrintBut"), Qt::LeftButton);
    EXPECT_EQ(fx.ui.Texts(), std::vector<std::string>{"To only print a portion of this file, select the portion to be "
                                                      "printed and click the Print button."});
    auto files = ListDirectory(pdfs.Path());
    ASSERT_EQ(files.size(), 1u);
    // The first and the last line both have to be there, which shows that the text was not cut to
    // a part.
    const std::string text = PdfText(QString::fromStdString(pdfs.File(files[0])));
    EXPECT_NE(text.find("first line"), std::string::npos);
    EXPECT_NE(text.find("last line"), std::string::npos);
}

// Column reports line up only in a fixed-pitch face, whatever the configured family resolves to here.
// The characters the reports use (printable ASCII) that advance unlike "M": the columns need none. The face's own
// fixed-pitch flag is not asked: fontconfig calls Noto Sans Mono proportional.
std::string UnequalAdvances(const QFont& font) {
    // Returns the characters that differ rather than a yes or no, so a failing test names them. An
    // empty string means every column lines up.
    const QFontMetricsF metrics(font);
    std::string unequal;
    // Runs over the 95 characters from blank (32) to tilde (126). The last step brings `c` to 127,
    // which still fits a signed char, so the loop ends.
    for (char c = ' '; c <= '~'; ++c) {
        if (metrics.horizontalAdvance(QLatin1Char(c)) != metrics.horizontalAdvance(QLatin1Char('M'))) unequal += c;
    }
    return unequal;
}

TEST(ReportMenusWindow, ReportTextIsFixedPitchForAnyConfiguredFont) {
    // Fixed-pitch names, a proportional family, a family that does not exist and an empty name:
    // each must end in a face with equal advances.
    for (const char* family : {"Courier", "Courier New", "Sans Serif", "No Such Font", ""}) {
        SCOPED_TRACE(family);
        WindowFixture fx;
        // The printer font setting also decides the font of the report window, so it is set before
        // the log is shown.
        fx.station.config.PrinterFontName = family;
        fx.station.config.PrinterFontSize = 7.5f;
        fx.menus->RunViewLogMenu();
        const QFont font = fx.menus->ReportWindow().TextBox()->font();
        EXPECT_EQ(UnequalAdvances(font), "") << font.family().toStdString();
    }
}

// A help text that cannot be read leaves the report window as it was: never an old report under a new caption.
TEST(ReportMenusWindow, HelpThatCannotBeReadShowsNothingStale) {
    // The log is shown first, so there is an old text and caption that a failed help request could
    // wrongly mix with its own.
    WindowFixture fx;
    fx.menus->RunViewLogMenu();
    ReportViewWindow& window = fx.menus->ReportWindow();
    const QString caption = window.windowTitle();
    ASSERT_TRUE(window.TextBox()->toPlainText().contains("Doe, Jane"));

    fx.menus->ShowNetworkHelp();
    // One message only, naming the full path that was tried; the caption of the log view stays.
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].kind, "yesnocancel");
    EXPECT_EQ(fx.ui.shown[0].text, " Error opening " + fx.dir.File("NETWORK.TXT"));
    EXPECT_EQ(window.windowTitle(), caption);
    EXPECT_NE(window.windowTitle(), "Network Help");

    fx.dir.Write("network.txt", "How to share the folders\r\n");  // any letter case
    fx.menus->ShowNetworkHelp();
    EXPECT_EQ(window.windowTitle(), "Network Help");
    // The text box keeps line ends as a single line feed, so the CR of the file is gone here.
    EXPECT_EQ(window.TextBox()->toPlainText(), "How to share the folders\n");
    // Help has its own macro name, which replaces the one set for the view before it.
    EXPECT_EQ(fx.request.ViewerMacroName, "Help.bat");
}

// Without an address in the site settings nothing is started. The message names both the missing
// key and the file it belongs in, so the user can add it.
TEST(ReportMenusWindow, VendorPagesComeFromTheSiteSettingsOrAreExplained) {
    WindowFixture fx;
    fx.menus->CheckForNewProducts();
    EXPECT_TRUE(fx.launcher.started.empty());
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_NE(fx.ui.shown[0].text.find("products_url="), std::string::npos) << fx.ui.shown[0].text;
    EXPECT_NE(fx.ui.shown[0].text.find("SITE.INI"), std::string::npos);

    // The settings are replaced after the menus were built, so the address must be looked up at
    // each request and not kept from construction.
    fx.station.site = SiteSettings::FromText("[help]\nproducts_url=https://esd.example.com/new\n");
    fx.menus->CheckForNewProducts();
    ASSERT_EQ(fx.launcher.started.size(), 1u);
    // The address is handed over unchanged, as the only argument of the started program.
    EXPECT_EQ(fx.launcher.started[0].second, std::vector<std::string>{"https://esd.example.com/new"});
}

// The font dialog opens on the configured face and size, so OK keeps a fixed-pitch font for the printouts.
TEST(ReportMenusWindow, FontDialogStartsFromTheConfiguredFixedPitchFont) {
    test::TempDir pdfs;
    QtPrinter printer(SiteSettings::FromText("[printer]\npdf=" + pdfs.Path() + "\n"));
    printer.SetFontName("Courier");
    printer.SetFontSize(7.5f);
    QFont shown;
    // Queued before the dialog opens and run by the dialog's own event loop. It notes the font the
    // dialog starts with and then cancels, which lets the blocked call below return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        // Leaves only this lambda when it fails, not the test.
        ASSERT_NE(dialog, nullptr);
        shown = dialog->currentFont();
        dialog->reject();
    });
    // A cancelled dialog yields no font, so the caller can tell Cancel from a choice.
    EXPECT_FALSE(printer.FontDialog(nullptr).has_value());
    EXPECT_EQ(UnequalAdvances(shown), "") << shown.family().toStdString();
    // Compared with the family the program resolves "Courier" to, because the system may put
    // another face in its place.
    EXPECT_EQ(shown.family(), FixedPitchFont("Courier").family());
    EXPECT_LT(std::abs(shown.pointSizeF() - 7.5), 1.0);  // the dialog offers whole sizes
}

// The help texts the station shows ship with it.
TEST(ShippedHelpTexts, EveryHelpFileIsInTheDemoFolder) {
    // Read from the source folder that the build passes in, so the working directory of the test
    // run does not matter. The size check rejects an empty or placeholder file, and the CR LF
    // check one saved with bare line feeds.
    for (const char* name : {"HELP.TXT", "NETWORK.TXT", "HelpAutoGen.TXT", "HelpVacation.TXT"}) {
        SCOPED_TRACE(name);
        std::string text;
        ASSERT_TRUE(ReadWholeFile(std::string(TRIBOLOG_SOURCE_DIR) + "/demo/" + name, text));
        EXPECT_GT(text.size(), 1000u);
        EXPECT_NE(text.find("\r\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace tribolog

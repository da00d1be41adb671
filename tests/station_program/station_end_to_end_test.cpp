// The whole station offscreen, put together as the program puts it together: settings, employee file and SITE.INI
// in a station folder, the tester emulator on a pseudo-terminal behind the real serial port, print jobs as PDF.
// An employee types his name, the emulator sends a reading, and the result is followed to the test window, the
// tester, Log.txt and the printed tag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include "base/clock.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "employees/employee_file.h"
#include "station/settings_file.h"
#include "station/ui/title_window.h"
#include "station_program/ui/station_program.h"
#include "station_program/ui/station_window.h"
#include "support/scripted_user_interface.h"
#include "support/station_settings_file.h"
#include "support/temp_dir.h"
#include "support/test_employee.h"
#include "support/ui/device_emulator.h"
#include "support/ui/modal_helpers.h"
#include "testing/ui/strap_test_window_launcher.h"

namespace tribolog {
namespace {

const std::string kPass = "W=01.25M=OK, L=03.40M=OK, R=02.10M=OK, 00.75M<W<10.00M, 00.75M<F<35.00M";

std::string NamesFile() {
    const EmployeeRecord e = test::TestEmployee();
    const EmployeeRecord other = test::TestEmployee("Smith", "John", "ESD-77");
    return "# Names\r\n# LastName, FirstName, ID, ...\r\n" + FormatEmployeeLine(e) + "\r\n" +
           FormatEmployeeLine(other) + "\r\n";
}

class StationEndToEnd : public ::testing::Test {
protected:
    // Writes the station folder around the emulator's terminal, starts the program and closes its title window.
    void StartStation(const QStringList& emulatorOptions) {
        ASSERT_TRUE(emulator.Start(TRIBOLOG_BIN_DIR "/tester-emulator", emulatorOptions));

        ASSERT_TRUE(test::WriteFolderSettings(dir.Path(), [](StationConfig& c) {
            c.EmployeeSelectionType = IdentificationMode::TypeNameIdOrBadge;  // typed name or ID
            c.DontShowNamesFlag = -1;
            c.TagType = 2;
            c.Simulation = 0;
            c.ComboComport = 1;
        }));
        dir.Write("Names.txt", NamesFile());
        dir.Write("SITE.INI", "[serial]\ncom1=" + emulator.Device() + "\n[printer]\npdf=" + dir.File("pdf") + "\n");

        program = std::make_unique<StationProgram>(clock, *formats, dir.Path().substr(0, dir.Path().size() - 1));
        // Every box or question the station would put in front of a person is recorded and dismissed.
        program->Ui().SetModalRunner([this](QDialog& d) {
            QStringList texts;
            for (QLabel* l : d.findChildren<QLabel*>()) texts << l->text();
            boxes << d.windowTitle() + ": " + texts.join(" | ");
            return int(QDialog::Rejected);
        });
        test::WhenModalAppears([this](QWidget* w) {
            titleClosed = qobject_cast<TitleWindow*>(w) != nullptr;
            w->close();
        });
        program->Start();
        ASSERT_TRUE(titleClosed);
        ASSERT_TRUE(program->TesterPort().IsOpen());
    }

    StrapTestWindow* Identify(const char* typed) {
        StationWindow& form = program->Form();
        QTest::keyClicks(form.NameOrIDText(), typed);
        QTest::keyClick(form.NameOrIDText(), Qt::Key_Return);
        return form.TestWindows()->CurrentTestWindow();
    }

    std::string Log() {
        std::string text;
        ReadWholeFile(program->Station().config.LogPath, text);
        return text;
    }

    test::TempDir dir;
    FixedClock clock{{{2004, 1, 15}, {7, 58, 12}}};
    std::unique_ptr<DateFormats> formats = MakeDateFormatsFor("C");
    test::DeviceEmulator emulator;
    std::unique_ptr<StationProgram> program;
    QStringList boxes;
    bool titleClosed = false;
};

TEST_F(StationEndToEnd, TypedNameReadingInPiecesIsShownSignalledLoggedAndTagged) {
    StartStation({"--pieces", "3", "--delay-ms", "60"});
    StrapTestWindow* test = Identify("doe, jane");
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(program->Station().employees.SelectedEmployee, 0);

    emulator.Send(kPass);
    ASSERT_TRUE(test::WaitFor([&] { return Log().find("\r\n") != std::string::npos; }));
    EXPECT_EQ(Log(),
              "Doe, Jane           , ESD-1234           , 01-15-2004, 07:58:12, Wok, Lok, Rok, 01.25, 03.40, "
              "02.10\r\n");
    ASSERT_EQ(program->Form().TestWindows()->CurrentTestWindow(), test);  // still open: it closes 5 s after a pass
    EXPECT_TRUE(test->LastResult().Passed());
    EXPECT_EQ(test->Field("TitleLabel")->text(), "OK");
    EXPECT_EQ(test->Field("WristResultLabel")->text(), "  OK     = 1.25 Meg");
    EXPECT_EQ(test->Field("ReceivedLabel")->text().toStdString(), kPass);
    EXPECT_TRUE(emulator.WaitForOutput("code FF")) << emulator.Output().toStdString();

    const QString pdf = program->StationPrinter().LastPdfFile();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(pdf.startsWith(QString::fromStdString(dir.File("pdf"))));
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(10000));
    const QString tag = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(tag.contains("PASS")) << tag.toStdString();
    EXPECT_TRUE(tag.contains("Jane Doe")) << tag.toStdString();
    EXPECT_TRUE(tag.contains("07:58:12 1/15/2004")) << tag.toStdString();

    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
}

TEST_F(StationEndToEnd, ShortReadingIsLoggedAsComFail) {
    StartStation({"--delay-ms", "20"});
    StrapTestWindow* test = Identify("smith, john");
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(program->Station().employees.SelectedEmployee, 1);

    emulator.Send(kPass.substr(0, 50));
    ASSERT_TRUE(test::WaitFor([&] { return Log().find("\r\n") != std::string::npos; }, 8000));
    EXPECT_EQ(Log(),
              "Smith, John         , ESD-77             , 01-15-2004, 07:58:12, ComFail,  *,  *,  *,  *,  *,  *\r\n");
    EXPECT_EQ(test->Field("TitleLabel")->text(), "Communications failure");
    EXPECT_FALSE(emulator.Output().contains("code"));  // a failed reading sends nothing back
    EXPECT_TRUE(program->StationPrinter().LastPdfFile().isEmpty());
}

}  // namespace
}  // namespace tribolog

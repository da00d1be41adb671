// The station as people meet it: the program put together as main puts it together, windows with their real
// parents and modal boxes with their real event loops, a combo tester and a badge reader emulated on
// pseudo-terminals, and another program changing Names.txt meanwhile. The test only clicks, types and presses
// keys through Qt's normal delivery, and plugs devices in; it reads back the windows, Log.txt and the printed tag.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <filesystem>

#include "app/ui/station_program.h"
#include "base/clock.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "database/database_settings.h"
#include "database/pg_connection.h"
#include "database/schema_migrations.h"
#include "employees/employee_file.h"
#include "station/passwords.h"
#include "station/settings_file.h"
#include "station/test_queue.h"
#include "support/pg_server.h"
#include "support/scripted_user_interface.h"
#include "support/station_settings_file.h"
#include "support/temp_dir.h"
#include "support/test_employee.h"
#include "support/ui/device_emulator.h"
#include "support/ui/user_input.h"

namespace tribolog {
namespace {

using test::Click;
using test::Control;
using test::ModalAnswers;
using test::Press;
using test::ShownWindow;
using test::Type;
using test::WaitFor;

const std::string kPass = "W=01.25M=OK, L=03.40M=OK, R=02.10M=OK, 00.75M<W<10.00M, 00.75M<F<35.00M";
const std::string kRightHeelHigh = "W=01.25M=OK, L=03.40M=OK, R=99.99M=HI, 00.75M<W<10.00M, 00.75M<F<35.00M";

class StationAsPeopleUseIt : public ::testing::Test {
protected:
    // Lays out a station folder around the two emulated devices and starts the program; a key closes its title
    // window, as a person would.
    void StartStation(const std::function<void(StationConfig&)>& edit = {}) {
        ASSERT_TRUE(tester.Start(TRIBOLOG_BIN_DIR "/tester-emulator", {"--delay-ms", "10"}));
        ASSERT_TRUE(reader.Start(TRIBOLOG_BIN_DIR "/reader-emulator"));

        ASSERT_TRUE(test::WriteFolderSettings(dir.Path(), [&](StationConfig& c) {
            c.EmployeeSelectionType = 4;  // typed name or ID
            c.DontShowNamesFlag = -1;
            c.TagType = 2;
            c.ComboComport = 1;
            c.BarCodeFlag = 4;  // a general RS232 reader sends names
            c.ProximityComport = 2;
            c.AllowEmployeeVacationChange = -1;
            c.AskPasswordEachTest = -1;
            c.VacationPassword = HashPassword("4711");
            c.RetestSeconds = 0;  // the window waits for the test, however slow the machine
            if (edit) edit(c);
        }));

        std::string names = "# Names\r\n# LastName, FirstName, ID, ...\r\n";
        for (const EmployeeRecord& e :
             {test::TestEmployee("Young", "Ann", "ESD-1"), test::TestEmployee("Doe", "Jane", "ESD-2"),
              test::TestEmployee("Smith", "John", "ESD-3"), test::TestEmployee("Adams", "Al", "ESD-4")}) {
            names += FormatEmployeeLine(e) + "\r\n";
        }
        dir.Write("Names.txt", names);
        // Written a while ago, so that any rewrite by another program is seen as a change.
        const auto path = std::filesystem::path(dir.File("Names.txt"));
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::seconds(30));
        dir.Write("HelpVacation.TXT", "How to mark sick days\r\n");
        dir.Write("SITE.INI", "[serial]\ncom1=" + tester.Device() + "\ncom2=" + reader.Device() +
                                  "\n[printer]\npdf=" + dir.File("pdf") + "\n" + moreSiteSettings);

        program = std::make_unique<StationProgram>(clock, *formats, dir.Path().substr(0, dir.Path().size() - 1));
        ModalAnswers title;
        title.Then([](QWidget*) { Press(Qt::Key_Escape); });
        program->Start();
        ASSERT_TRUE(title.Done());
        mainWindow = ShownWindow("NameForm");
        ASSERT_NE(mainWindow, nullptr);
        // The entry box takes the keys once the window system has made the main window active.
        ASSERT_TRUE(WaitFor([] { return QApplication::focusWidget() != nullptr; }))
            << "active: "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    }

    // Types a name into the entry box and presses Enter; returns the test window that opened.
    QWidget* Identify(const char* name) {
        Type(name);
        Press(Qt::Key_Return);
        QWidget* window = ShownWindow("RS232Form");
        EXPECT_NE(window, nullptr) << "no test window for " << name;
        return window;
    }

    static QString Field(QWidget* window, const char* name) {
        QLabel* label = Control<QLabel>(window, name);
        return label ? label->text() : QString();
    }

    // The test window showing this employee's name, once it is up.
    QWidget* TestWindowFor(const char* fullName) {
        QWidget* found = nullptr;
        WaitFor([&] {
            found = ShownWindow("RS232Form");
            return found && Field(found, "NameLabel") == fullName;
        });
        return found && Field(found, "NameLabel") == fullName ? found : nullptr;
    }

    std::string Log() {
        std::string text;
        ReadWholeFile(ResolvePath(dir.File("Log.txt")), text);
        return text;
    }
    bool WaitForLogLines(size_t lines) {
        return WaitFor(
            [&] {
                const std::string log = Log();
                return size_t(std::count(log.begin(), log.end(), '\n')) >= lines;
            },
            8000);
    }
    bool MainWindowTakesInput() const {
        auto* entry = Control<QLineEdit>(mainWindow, "NameOrIDText");
        return entry && entry->isEnabled();
    }

    test::TempDir dir;
    std::string moreSiteSettings;  // further SITE.INI sections
    FixedClock clock{{{2004, 1, 15}, {7, 58, 12}}};
    std::unique_ptr<DateFormats> formats = MakeDateFormatsFor("C");
    test::DeviceEmulator tester;
    test::DeviceEmulator reader;
    std::unique_ptr<StationProgram> program;
    QWidget* mainWindow = nullptr;
};

TEST_F(StationAsPeopleUseIt, CancelByMouseBeforeAReadingAndAfterAFailedOne) {
    StartStation();
    QWidget* window = Identify("doe, jane");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(MainWindowTakesInput());
    Click(Control<QPushButton>(window, "CancelBut"));
    EXPECT_EQ(ShownWindow("RS232Form"), nullptr);
    EXPECT_TRUE(MainWindowTakesInput());

    window = Identify("doe, jane");
    ASSERT_NE(window, nullptr);
    tester.Send(kRightHeelHigh);
    ASSERT_TRUE(WaitForLogLines(1));
    ASSERT_TRUE(WaitFor([&] { return Field(window, "TitleLabel") != ""; }));
    EXPECT_TRUE(tester.WaitForOutput("code C0"));
    Click(Control<QPushButton>(window, "CancelBut"));
    EXPECT_EQ(ShownWindow("RS232Form"), nullptr);
    EXPECT_TRUE(MainWindowTakesInput());
    EXPECT_EQ(Log().rfind("Doe, Jane           , ESD-2", 0), 0u) << Log();
}

TEST_F(StationAsPeopleUseIt, SickTimeAndPasswordButtonsReachTheirWindows) {
    StartStation();
    QWidget* window = Identify("doe, jane");
    ASSERT_NE(window, nullptr);

    // The leave editor comes after the employee password.
    ModalAnswers sickTime;
    sickTime
        .Then([](QWidget*) {
            Type("4711");
            Press(Qt::Key_Return);
        })
        .Then([](QWidget* editor) {
            EXPECT_EQ(editor->objectName(), "SickForm");
            Click(Control<QPushButton>(editor, "HelpBut"));  // the help over the editor, modal in its turn
            Click(Control<QPushButton>(editor, "CancelBut"));
        })
        .Then([](QWidget* help) {
            EXPECT_EQ(help->objectName(), "DispForm");
            Click(Control<QPushButton>(help, "CloseBut"));
        });
    Click(Control<QPushButton>(window, "SickTimeBut"));
    EXPECT_TRUE(sickTime.Done()) << sickTime.Seen().join(", ").toStdString();

    ModalAnswers password;
    for (int i = 0; i < 2; ++i) {
        password.Then([](QWidget*) {
            Type("pw1");
            Press(Qt::Key_Return);
        });
    }
    Click(Control<QPushButton>(window, "PasswordBut"));
    EXPECT_TRUE(password.Done()) << password.Seen().join(", ").toStdString();
    EmployeeTable table;
    test::ScriptedUserInterface quiet;
    ASSERT_TRUE(LoadEmployeeFile(program->Station().config, table, quiet, clock));
    EXPECT_TRUE(VerifyPassword("pw1", table.rows[1].Password));
    EXPECT_TRUE(table.rows[0].Password.empty());
    EXPECT_EQ(ShownWindow("RS232Form"), window);  // the test goes on
}

TEST_F(StationAsPeopleUseIt, BadgeDuringATestHandsOverAndTheReadingIsTheNewEmployees) {
    StartStation();
    ASSERT_NE(Identify("doe, jane"), nullptr);
    reader.Send("Smith, John");
    QWidget* window = TestWindowFor("Smith, John");
    ASSERT_NE(window, nullptr);
    tester.Send(kPass);
    ASSERT_TRUE(WaitForLogLines(1));
    EXPECT_EQ(Log(),
              "Smith, John         , ESD-3              , 01-15-2004, 07:58:12, Wok, Lok, Rok, 01.25, 03.40, "
              "02.10\r\n");
    EXPECT_TRUE(tester.WaitForOutput("code FF"));
}

// The result signal to the tester waits with events running; a badge presented in that moment opens the new
// employee's window while the old one finishes. Nothing crashes, and both tests are logged for their employees.
TEST_F(StationAsPeopleUseIt, BadgeDuringTheResultSignalLosesNeitherTest) {
    StartStation();
    ASSERT_NE(Identify("doe, jane"), nullptr);
    tester.WhenOutput("code C0", [this] { reader.Send("Smith, John"); });
    tester.Send(kRightHeelHigh);
    QWidget* window = TestWindowFor("Smith, John");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForLogLines(1));
    tester.Send(kPass);
    ASSERT_TRUE(WaitForLogLines(2));
    const std::string log = Log();
    EXPECT_EQ(log.rfind("Doe, Jane           , ESD-2              , 01-15-2004, 07:58:12, Wok, Lok, Rhi", 0), 0u)
        << log;
    EXPECT_NE(log.find("\r\nSmith, John         , ESD-3              , 01-15-2004, 07:58:12, Wok, Lok, Rok"),
              std::string::npos)
        << log;
    EXPECT_EQ(ShownWindow("RS232Form"), window);
}

// The demo station: the simulation window's button judges a reading while the tester port is open, so the result
// signal waits with events running under the very button that was clicked.
TEST_F(StationAsPeopleUseIt, SimulatedTestsByMouse) {
    StartStation([](StationConfig& c) {
        c.Simulation = -1;
        c.NoMonitorFlag = -1;  // a pass re-arms for the next test
    });
    QWidget* window = Identify("smith, john");
    ASSERT_NE(window, nullptr);
    for (int test = 1; test <= 2; ++test) {
        QWidget* simulator = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (simulator = ShownWindow("SimForm")) != nullptr; }));
        Click(Control<QPushButton>(simulator, "SimulateBut"));
        ASSERT_TRUE(WaitForLogLines(test));
    }
    const std::string log = Log();
    EXPECT_EQ(log.find("Smith, John"), 0u) << log;
    EXPECT_NE(log.find("\r\nSmith, John"), std::string::npos) << log;
    Click(Control<QPushButton>(window, "CancelBut"));
    EXPECT_EQ(ShownWindow("SimForm"), nullptr);
    EXPECT_TRUE(MainWindowTakesInput());
}

// With [database] in SITE.INI a test reaches the database from the station's own sender; while the server is down
// the next test is logged as ever and waits in the queue until the server is back.
TEST_F(StationAsPeopleUseIt, SimulatedTestsReachTheDatabaseAndWaitWhileItIsDown) {
    test::PgServer server;
    ASSERT_EQ(server.Problem(), "");
    moreSiteSettings = "[database]\nurl=" + server.Url() + "\npassword_file=db.pw\nplant=Plant 1\nstation=ST9\n";
    dir.Write("db.pw", std::string(test::PgServer::kPassword) + "\n");
    ::chmod(dir.File("db.pw").c_str(), 0600);
    {
        PgConnection db;
        std::string problem;
        DatabaseSettings settings = LoadDatabaseSettings(SiteSettings::FromText(moreSiteSettings), dir.Path());
        ASSERT_TRUE(db.Connect(settings, problem)) << problem;
        ASSERT_EQ(MigrateSchema(db, problem), 1) << problem;
    }
    const auto inDatabase = [&] { return server.Count("SELECT count(*) FROM tribolog.tests WHERE station = 'ST9'"); };
    StartStation([](StationConfig& c) {
        c.Simulation = -1;
        c.NoMonitorFlag = -1;
    });
    QWidget* window = Identify("smith, john");
    ASSERT_NE(window, nullptr);
    QWidget* simulator = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (simulator = ShownWindow("SimForm")) != nullptr; }));
    Click(Control<QPushButton>(simulator, "SimulateBut"));
    ASSERT_TRUE(WaitForLogLines(1));
    EXPECT_TRUE(WaitFor([&] { return inDatabase() == 1; }, 20000));

    server.Stop();
    clock.AdvanceSeconds(60);  // a later test, not the same one again
    ASSERT_TRUE(WaitFor([&] { return (simulator = ShownWindow("SimForm")) != nullptr; }));
    Click(Control<QPushButton>(simulator, "SimulateBut"));
    ASSERT_TRUE(WaitForLogLines(2));
    EXPECT_EQ(TestQueue(dir.Path()).Count(), 1u);
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(WaitFor([&] { return inDatabase() == 2; }, 30000));
    EXPECT_TRUE(WaitFor([&] { return TestQueue(dir.Path()).Count() == 0; }, 10000));
    Click(Control<QPushButton>(window, "CancelBut"));
}

// A supervisor adds an employee in "Modify Names" (Setup, User Information) and he tests at once.
TEST_F(StationAsPeopleUseIt, NewEmployeeAddedInTheEditorTestsAtOnce) {
    StartStation([](StationConfig& c) {
        c.Simulation = -1;
        c.AskPasswordEachTest = 0;
    });
    Press(Qt::Key_P, Qt::AltModifier);  // Setu&p
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    Press(Qt::Key_U);  // &User Information
    QWidget* editor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (editor = ShownWindow("ModForm")) != nullptr && editor->isActiveWindow(); }));
    test::Fill(Control<QLineEdit>(editor, "LastNameText"), "New");
    test::Fill(Control<QLineEdit>(editor, "FirstNameText"), "Nina");
    test::Fill(Control<QLineEdit>(editor, "GrpText"), "QA");
    test::Fill(Control<QLineEdit>(editor, "IDText"), "77");
    test::Fill(Control<QLineEdit>(editor, "BadgeText"), "");
    ModalAnswers clearLeave;
    clearLeave.Then([](QWidget*) { Press(Qt::Key_Return); });  // clear the yearly leave status: Yes
    Click(Control<QPushButton>(editor, "AppendBut"));
    EXPECT_TRUE(clearLeave.Done());
    EXPECT_EQ(Control<QLineEdit>(editor, "LineText")->text(), "5");
    Click(Control<QPushButton>(editor, "CancelBut"));
    EXPECT_EQ(ShownWindow("ModForm"), nullptr);

    ASSERT_TRUE(WaitFor([this] { return QApplication::activeWindow() == mainWindow; }));
    QWidget* window = Identify("new, nina");
    ASSERT_NE(window, nullptr);
    QWidget* simulator = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (simulator = ShownWindow("SimForm")) != nullptr; }));
    Click(Control<QPushButton>(simulator, "SimulateBut"));
    ASSERT_TRUE(WaitForLogLines(1));
    EXPECT_EQ(Log().rfind("New, Nina           , QA-77", 0), 0u) << Log();
}

// Another program sorts Names.txt while Ann's test window is open; the station reloads it within a second, and
// Ann is no longer in row 0. Her reading is still judged, logged and tagged as hers.
TEST_F(StationAsPeopleUseIt, NamesFileReorderedByAnotherProgramDuringATest) {
    StartStation();
    QWidget* window = Identify("young, ann");
    ASSERT_NE(window, nullptr);

    QProcess sort;
    sort.setWorkingDirectory(QString::fromStdString(dir.Path()));
    sort.start(TRIBOLOG_BIN_DIR "/tribolog-cli", {"names", "sort"});
    ASSERT_TRUE(sort.waitForFinished(10000));
    ASSERT_EQ(sort.exitCode(), 0) << sort.readAllStandardError().toStdString();
    const EmployeeTable& table = program->Station().employees;
    ASSERT_TRUE(WaitFor([&] { return table.EmployeeCount() == 4 && table.rows[0].FullName == "Adams, Al"; }));

    tester.Send(kPass);
    ASSERT_TRUE(WaitForLogLines(1));
    EXPECT_EQ(Log().rfind("Young, Ann          , ESD-1", 0), 0u) << Log();
    EXPECT_EQ(Field(window, "NameLabel"), "Young, Ann");

    const QString pdf = program->StationPrinter().LastPdfFile();
    ASSERT_FALSE(pdf.isEmpty());
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(10000));
    const QString tag = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(tag.contains("Ann Young")) << tag.toStdString();
}

// Another program renames Jane in Names.txt ("Doe, Jane" becomes "Doe, Janet") while her test window is open. The
// reading she then takes is a record: it is logged for the renamed employee, found by her ID, the result code
// reaches the tester and her tag is printed, and only after that does the station say what changed.
TEST_F(StationAsPeopleUseIt, EmployeeRenamedByAnotherProgramDuringATest) {
    StartStation();
    QWidget* window = Identify("doe, jane");
    ASSERT_NE(window, nullptr);

    QProcess rename;
    rename.setWorkingDirectory(QString::fromStdString(dir.Path()));
    rename.start("sed", {"-i", "s/^Doe, Jane,/Doe, Janet,/", "Names.txt"});
    ASSERT_TRUE(rename.waitForFinished(10000));
    ASSERT_EQ(rename.exitCode(), 0) << rename.readAllStandardError().toStdString();
    const EmployeeTable& table = program->Station().employees;
    ASSERT_TRUE(WaitFor([&] { return table.EmployeeCount() == 4 && table.rows[1].FullName == "Doe, Janet"; }));

    std::string logWhenTold;
    QString tagWhenTold, told;
    ModalAnswers message;
    message.Then([&](QWidget* box) {
        logWhenTold = Log();
        tagWhenTold = program->StationPrinter().LastPdfFile();
        told = Control<QLabel>(box, "LabelText")->text();  // the notice closes by itself
    });
    tester.Send(kPass);
    ASSERT_TRUE(WaitFor([&] { return message.Done(); }, 8000)) << Log();
    EXPECT_EQ(told, "The name Doe, Jane is now Doe, Janet in the employee file.");
    EXPECT_EQ(logWhenTold,
              "Doe, Janet          , ESD-2              , 01-15-2004, 07:58:12, Wok, Lok, Rok, 01.25, 03.40, "
              "02.10\r\n");
    EXPECT_FALSE(tagWhenTold.isEmpty());
    EXPECT_TRUE(tester.WaitForOutput("code FF"));
    EXPECT_EQ(Field(window, "NameLabel"), "Doe, Janet");
}

// Another program removes Jane from Names.txt during her test: her reading is still logged, signalled and tagged
// with the record her window opened with; then the window closes and the station says she left the file.
TEST_F(StationAsPeopleUseIt, EmployeeRemovedByAnotherProgramDuringATest) {
    StartStation();
    ASSERT_NE(Identify("doe, jane"), nullptr);

    QProcess remove;
    remove.setWorkingDirectory(QString::fromStdString(dir.Path()));
    remove.start("sed", {"-i", "/^Doe, Jane,/d", "Names.txt"});
    ASSERT_TRUE(remove.waitForFinished(10000));
    ASSERT_EQ(remove.exitCode(), 0) << remove.readAllStandardError().toStdString();
    const EmployeeTable& table = program->Station().employees;
    ASSERT_TRUE(WaitFor([&] { return table.EmployeeCount() == 3; }));

    std::string logWhenTold;
    QString told;
    ModalAnswers message;
    message.Then([&](QWidget* box) {
        logWhenTold = Log();
        told = Control<QLabel>(box, "LabelText")->text();  // the notice closes by itself
    });
    tester.Send(kPass);
    ASSERT_TRUE(WaitFor([&] { return message.Done(); }, 8000)) << Log();
    EXPECT_EQ(told, "The name Doe, Jane is no longer in the employee file.");
    EXPECT_EQ(logWhenTold,
              "Doe, Jane           , ESD-2              , 01-15-2004, 07:58:12, Wok, Lok, Rok, 01.25, 03.40, "
              "02.10\r\n");
    EXPECT_FALSE(program->StationPrinter().LastPdfFile().isEmpty());
    EXPECT_TRUE(tester.WaitForOutput("code FF"));
    EXPECT_TRUE(WaitFor([] { return ShownWindow("RS232Form") == nullptr; }));
}

}  // namespace
}  // namespace tribolog

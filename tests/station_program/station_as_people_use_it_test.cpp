// The station as people meet it: the program put together as main puts it together, windows with their real
// parents and modal boxes with their real event loops, a combo tester and a badge reader emulated on
// pseudo-terminals, and another program changing Names.txt meanwhile. The test only clicks, types and presses
// keys through Qt's normal delivery, and plugs devices in; it reads back the windows, Log.txt and the printed tag.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <array>
#include <cmath>
#include <filesystem>
#include <tuple>

#include "base/clock.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "database/database_settings.h"
#include "database/pg_connection.h"
#include "database/schema_migrations.h"
#include "employees/employee_file.h"
#include "mqtt_subscriber.h"
#include "smtp_sink.h"
#include "station/employee_change_log.h"
#include "station/passwords.h"
#include "station/record_queue.h"
#include "station/settings_file.h"
#include "station_program/ui/station_program.h"
#include "support/mosquitto_broker.h"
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

// Answers a Yes/No box by mouse.
void Answer(QWidget* box, QMessageBox::StandardButton button) {
    auto* message = qobject_cast<QMessageBox*>(box);
    ASSERT_NE(message, nullptr) << box->objectName().toStdString();
    Click(message->button(button));
}
QString BoxText(QWidget* box) {
    auto* message = qobject_cast<QMessageBox*>(box);
    return message ? message->text() : QString();
}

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
            c.EmployeeSelectionType = IdentificationMode::TypeNameIdOrBadge;  // typed name or ID
            c.DontShowNamesFlag = -1;
            c.TagType = 2;
            c.ComboComport = 1;
            c.BarCodeFlag = ReaderKind::GeneralRs232;  // a general RS232 reader sends names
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
            EmployeeRecord row = e;
            if (row.LastName == "Adams") row.Badge = "40004";
            names += FormatEmployeeLine(row) + "\r\n";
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
        title.Then([](QWidget* window) {
            // A key where it has the keyboard; a window manager may not have given it yet: then its button.
            if (window->isActiveWindow()) return Press(Qt::Key_Escape);
            Click(window->findChild<QPushButton*>());
        });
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

    // SITE.INI's [database] for the test's own server (station ST9), with the schema made.
    void UseDatabase(const test::PgServer& server) {
        ASSERT_EQ(server.Problem(), "");
        moreSiteSettings = "[database]\nurl=" + server.Url() + "\npassword_file=db.pw\nplant=Plant 1\nstation=ST9\n";
        dir.Write("db.pw", std::string(test::PgServer::kPassword) + "\n");
        ::chmod(dir.File("db.pw").c_str(), 0600);
        PgConnection db;
        DatabaseSettings settings = LoadDatabaseSettings(SiteSettings::FromText(moreSiteSettings), dir.Path());
        const auto connected = db.Connect(settings);
        ASSERT_TRUE(connected) << connected.Message();
        const auto migrated = MigrateSchema(db);
        ASSERT_TRUE(migrated) << migrated.Message();
        ASSERT_EQ(*migrated, NewestSchemaVersion());
    }

    std::string moreSiteSettings;  // further sections of SITE.INI
    test::TempDir dir;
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

// The station identifies by name, ID or badge number with a general serial reader: a scanned badge number finds
// its employee, and an ID typed with its group, as the reports print it, is answered with how IDs are typed.
TEST_F(StationAsPeopleUseIt, ScannedBadgeNumbersAndGroupedIdsInTheModeThatTakesThemAll) {
    StartStation();
    reader.Send("40004");
    EXPECT_NE(TestWindowFor("Adams, Al"), nullptr);
    Click(Control<QPushButton>(ShownWindow("RS232Form"), "CancelBut"));
    ASSERT_TRUE(WaitFor([this] { return QApplication::activeWindow() == mainWindow && QApplication::focusWidget(); }));

    QString told;
    ModalAnswers message;
    message.Then([&](QWidget* box) { told = Control<QLabel>(box, "LabelText")->text(); });
    Type("ESD-2");
    Press(Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return message.Done(); }));
    EXPECT_EQ(told, "Sorry, your Badge# was not found\nID numbers are typed without their group: 2");
    EXPECT_EQ(ShownWindow("RS232Form"), nullptr);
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

// A reading the tester sent while no test window was open waits in the port; the next employee's window discards
// it when it arms, in the demo's simulation as much as with a tester alone, and judges only his own reading.
class StaleReading : public StationAsPeopleUseIt, public ::testing::WithParamInterface<bool> {};

TEST_P(StaleReading, IsNotJudgedForTheNextEmployee) {
    StartStation([](StationConfig& c) { c.Simulation = GetParam() ? -1 : 0; });
    tester.Send("W=07.77M=OK, L=07.77M=OK, R=07.77M=OK, 00.75M<W<10.00M, 00.75M<F<35.00M");
    ASSERT_TRUE(tester.WaitForOutput("sent W=07.77"));
    QTest::qWait(200);  // the station has had every chance to take it in

    QWidget* window = Identify("doe, jane");
    ASSERT_NE(window, nullptr);
    tester.Send("W=01.25M=OK, L=00.10M=LO, R=02.10M=OK, 00.75M<W<10.00M, 00.75M<F<35.00M");
    ASSERT_TRUE(WaitForLogLines(1));
    EXPECT_EQ(Log(),
              "Doe, Jane           , ESD-2              , 01-15-2004, 07:58:12, Wok, Llo, Rok, 01.25, 00.10, "
              "02.10\r\n");
    EXPECT_TRUE(tester.WaitForOutput("code F8"));
    EXPECT_TRUE(WaitFor([&] { return Field(window, "TitleLabel") == "Left Foot Low"; }))
        << Field(window, "TitleLabel").toStdString();
}
INSTANTIATE_TEST_SUITE_P(WithAndWithoutSimulation, StaleReading, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Simulation" : "TesterOnly";
                         });

// With [database] in SITE.INI a test reaches the database from the station's own sender; while the server is down
// the next test is logged as ever and waits in the queue until the server is back.
TEST_F(StationAsPeopleUseIt, SimulatedTestsReachTheDatabaseAndWaitWhileItIsDown) {
    test::PgServer server;
    UseDatabase(server);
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
    // The sender deletes the lines it sent just after the database took them.
    EXPECT_TRUE(WaitFor([&] { return RecordQueue(dir.Path()).Count() == 0; }, 10000));

    server.Stop();
    clock.AdvanceSeconds(60);  // a later test, not the same one again
    ASSERT_TRUE(WaitFor([&] { return (simulator = ShownWindow("SimForm")) != nullptr; }));
    Click(Control<QPushButton>(simulator, "SimulateBut"));
    ASSERT_TRUE(WaitForLogLines(2));
    EXPECT_EQ(RecordQueue(dir.Path()).Count(), 1u);
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(WaitFor([&] { return inDatabase() == 2; }, 30000));
    EXPECT_TRUE(WaitFor([&] { return RecordQueue(dir.Path()).Count() == 0; }, 10000));
    Click(Control<QPushButton>(window, "CancelBut"));
}

// With [mqtt] in SITE.INI each test reaches the plant's MES from the station's own publisher, also a test logged
// while the broker is down and one its outbox could not take; the station says online on the status topic.
TEST_F(StationAsPeopleUseIt, SimulatedTestsReachTheMesOverMqtt) {
    test::MosquittoBroker broker;
    ASSERT_TRUE(broker.Running()) << "mosquitto is needed for the MQTT tests";
    test::MqttSubscriber mes(broker.Port(), "tribolog/#");
    ASSERT_TRUE(mes.WaitSubscribed());
    moreSiteSettings = "[mqtt]\nurl=" + broker.Url() + "\nplant=Plant 1\ntopic=tribolog/Plant 1/ST9\n";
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
    auto tests = mes.WaitFor("tribolog/Plant 1/ST9/tests", 1);
    ASSERT_EQ(tests.size(), 1u);
    EXPECT_NE(tests[0].payload.find("\"employee\":\"Smith, John\""), std::string::npos) << tests[0].payload;
    EXPECT_EQ(mes.WaitFor("/status", 1).at(0).payload, "online");

    broker.Stop();
    clock.AdvanceSeconds(60);  // a later test, not the same one again
    ASSERT_TRUE(WaitFor([&] { return (simulator = ShownWindow("SimForm")) != nullptr; }));
    Click(Control<QPushButton>(simulator, "SimulateBut"));
    ASSERT_TRUE(WaitForLogLines(2));
    EXPECT_EQ(RecordQueue(dir.Path(), kMqttQueueFiles).Count(), 1u);
    ASSERT_TRUE(broker.Start());
    tests = mes.WaitForDistinct("tribolog/Plant 1/ST9/tests", 2);
    EXPECT_EQ(tests.size(), 2u);
    EXPECT_TRUE(WaitFor([&] { return RecordQueue(dir.Path(), kMqttQueueFiles).Count() == 0; }, 10000));

    // The outbox cannot be written (its name leads into a folder that is gone): the log is the record, and the
    // station's publisher finds the test there.
    ASSERT_EQ(::symlink(dir.File("gone/MqttQueue.txt").c_str(), dir.File("MqttQueue.txt").c_str()), 0);
    clock.AdvanceSeconds(60);
    ASSERT_TRUE(WaitFor([&] { return (simulator = ShownWindow("SimForm")) != nullptr; }));
    Click(Control<QPushButton>(simulator, "SimulateBut"));
    ASSERT_TRUE(WaitForLogLines(3));
    tests = mes.WaitForDistinct("tribolog/Plant 1/ST9/tests", 3);
    EXPECT_EQ(tests.size(), 3u);
    Click(Control<QPushButton>(window, "CancelBut"));
}

// A supervisor changes Ann's wrist limit in "Modify Names" (the editor also fills in her badge): the change reaches
// the database named after the station program and this station. Changed again while the server is down, it waits in
// the folder and arrives once the server is back.
TEST_F(StationAsPeopleUseIt, EmployeeChangesInTheEditorReachTheDatabaseUnderTheStationsName) {
    test::PgServer server;
    UseDatabase(server);
    StartStation();
    Press(Qt::Key_P, Qt::AltModifier);  // Setu&p
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    Press(Qt::Key_U);  // &User Information
    QWidget* editor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (editor = ShownWindow("ModForm")) != nullptr && editor->isActiveWindow(); }));
    ASSERT_EQ(Control<QLineEdit>(editor, "LastNameText")->text(), "Young");
    const auto changes = [&] {
        return server.Query(
            "SELECT concat_ws('|', employee, field, old_value, new_value, program, station) FROM "
            "tribolog.employee_changes WHERE field = 'wrist_max' ORDER BY new_value");
    };
    const RecordQueue queue(dir.Path(), kEmployeeChangeQueueFiles);

    test::Fill(Control<QLineEdit>(editor, "WristHiText"), "20");
    Click(Control<QPushButton>(editor, "ModifyBut"));
    EXPECT_TRUE(WaitFor([&] { return changes().size() == 1; }, 20000));
    EXPECT_EQ(changes(), std::vector<std::string>{"Young, Ann|wrist_max|010.00|020.00|tribolog|ST9"});
    // The sender deletes the lines it sent just after the database took them.
    EXPECT_TRUE(WaitFor([&] { return queue.Count() == 0; }, 10000));

    server.Stop();
    test::Fill(Control<QLineEdit>(editor, "WristHiText"), "30");
    Click(Control<QPushButton>(editor, "ModifyBut"));
    EXPECT_EQ(queue.Count(), 1u);
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(WaitFor([&] { return queue.Count() == 0; }, 30000));
    EXPECT_EQ(changes(), (std::vector<std::string>{"Young, Ann|wrist_max|010.00|020.00|tribolog|ST9",
                                                   "Young, Ann|wrist_max|020.00|030.00|tribolog|ST9"}));
    Click(Control<QPushButton>(editor, "CancelBut"));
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

    // The tag has a page of its own size, not a whole A4 sheet (595 x 842 points), and the station says where it
    // went.
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {pdf});
    ASSERT_TRUE(pdfinfo.waitForFinished(10000));
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    const QRegularExpressionMatch size = QRegularExpression(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)").match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_LT(size.captured(2).toDouble(), 842 / 2) << info.toStdString();
    auto* status = mainWindow->findChild<QStatusBar*>();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->currentMessage().contains(pdf)) << status->currentMessage().toStdString();
}

// A question whose Yes destroys something answers No to Enter: deleting an employee in the editor, resetting the
// yearly leave, sorting the employee file (which drops duplicates) and resetting the log each ask once and leave
// their file as it was.
TEST_F(StationAsPeopleUseIt, EnterOnADestructiveQuestionIsNo) {
    StartStation();
    const std::string log =
        "Doe, Jane           , ESD-2              , 01-15-2004, 07:50:00, Wok, Lok, Rok, 01.25, "
        "03.40, 02.10\r\n";
    dir.Write("Log.txt", log);
    const std::string names = dir.Read("Names.txt");

    // Enter on every box the action shows (the backup name's input box takes its proposed name); the texts of the
    // questions asked.
    auto enterOnEveryBox = [](const std::function<void()>& act) {
        QStringList asked;
        ModalAnswers boxes;
        for (int i = 0; i < 3; ++i) {
            boxes.Then([&asked](QWidget* box) {
                if (qobject_cast<QMessageBox*>(box)) asked << BoxText(box);
                Press(Qt::Key_Return);
            });
        }
        act();
        EXPECT_TRUE(WaitFor([&] { return !asked.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
        return asked;
    };

    EXPECT_EQ(enterOnEveryBox([&] { test::ChooseMenuItem(mainWindow, "Setu&p", "mnuResetSickTime"); }),
              QStringList{"Reset all employees sick and vacation time for the rest of the year?"});
    EXPECT_EQ(enterOnEveryBox([&] { test::ChooseMenuItem(mainWindow, "Setu&p", "mnuSortNamesFile"); }),
              QStringList{"Are you sure you want to put the users names in alphabetical order?  This will also delete "
                          "duplicate names and duplicate ID numbers."});
    EXPECT_EQ(enterOnEveryBox([&] { test::ChooseMenuItem(mainWindow, "Setu&p", "mnuResetLog"); }),
              QStringList{"Reset the logging file Log.txt?"});
    EXPECT_EQ(dir.Read("Names.txt"), names);
    EXPECT_EQ(Log(), log);

    test::ChooseMenuItem(mainWindow, "Setu&p", "mnuName");
    QWidget* editor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (editor = ShownWindow("ModForm")) != nullptr && editor->isActiveWindow(); }));
    EXPECT_EQ(enterOnEveryBox([&] { Click(Control<QPushButton>(editor, "DeleteBut")); }),
              QStringList{"Do you want to delete Ann Young"});
    EXPECT_EQ(Control<QLineEdit>(editor, "LastNameText")->text(), "Young");
    EXPECT_EQ(dir.Read("Names.txt"), names);
}

// Cancel on the Reset Log backup prompt ends it there: no complaint about the name, no backup, the log kept.
TEST_F(StationAsPeopleUseIt, CancelOnTheLogBackupPromptCancels) {
    StartStation();
    const std::string log =
        "Doe, Jane           , ESD-2              , 01-15-2004, 07:50:00, Wok, Lok, Rok, 01.25, "
        "03.40, 02.10\r\n";
    dir.Write("Log.txt", log);
    ModalAnswers boxes;
    boxes.Then([](QWidget* prompt) {
        EXPECT_NE(qobject_cast<QInputDialog*>(prompt), nullptr) << prompt->metaObject()->className();
        for (auto* button : prompt->findChildren<QPushButton*>()) {
            if (button->text().remove('&') == "Cancel") return Click(button);
        }
        ADD_FAILURE() << "no Cancel button";
    });
    boxes.Then([](QWidget* box) { Press(Qt::Key_Return); });  // a further box, answered so that the test goes on
    test::ChooseMenuItem(mainWindow, "Setu&p", "mnuResetLog");
    ASSERT_TRUE(WaitFor([&] { return !boxes.Seen().isEmpty() && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(boxes.Seen().size(), 1) << boxes.Seen().join(", ").toStdString();
    EXPECT_EQ(Log(), log);
    EXPECT_FALSE(std::filesystem::exists(dir.File("LOG2.TXT")));
}

// In list mode only a name starts a test: a click on the empty area below the names starts nothing, though the
// first name is highlighted; a click on a name tests that employee.
TEST_F(StationAsPeopleUseIt, OnlyAClickOnANameStartsATest) {
    StartStation([](StationConfig& c) {
        c.EmployeeSelectionType = IdentificationMode::NameList;
        c.DontShowNamesFlag = 0;
        c.AskPasswordEachTest = 0;
    });
    auto* list = Control<QListWidget>(mainWindow, "List1");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4);
    const QRect last = list->visualItemRect(list->item(3));
    ASSERT_LT(last.bottom() + 20, list->viewport()->height());
    test::ClickAt(list->viewport(), QPoint(last.center().x(), last.bottom() + 20));
    EXPECT_EQ(ShownWindow("RS232Form"), nullptr);

    test::ClickAt(list->viewport(), list->visualItemRect(list->item(2)).center());
    EXPECT_NE(TestWindowFor("Smith, John"), nullptr);
}

// After the identification mode is changed in Setup, the keys go to the control now shown: the name list takes a
// line number and Enter.
TEST_F(StationAsPeopleUseIt, KeysFollowTheVisibleControlAfterAModeChange) {
    StartStation([](StationConfig& c) { c.AskPasswordEachTest = 0; });
    ModalAnswers settings;
    settings.Then([](QWidget* form) {
        EXPECT_EQ(form->objectName(), "SelConfigForm");
        auto* listMode = Control<QRadioButton>(form, "Identify(0)");
        test::ClickAt(listMode, QPoint(listMode->height() / 2, listMode->height() / 2));  // on its circle
        EXPECT_TRUE(listMode->isChecked());
        Click(Control<QPushButton>(form, "OKBut"));
    });
    test::ChooseMenuItem(mainWindow, "Setu&p", "mnuSelConfig");
    ASSERT_TRUE(WaitFor([&] { return settings.Done() && QApplication::activeModalWidget() == nullptr; }));
    ASSERT_TRUE(WaitFor([this] { return QApplication::activeWindow() == mainWindow; }));
    EXPECT_TRUE(Control<QListWidget>(mainWindow, "List1")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Control<QListWidget>(mainWindow, "List1"));
    Type("3");
    Press(Qt::Key_Return);
    QWidget* window = TestWindowFor("Smith, John");
    ASSERT_NE(window, nullptr);

    // And once the test window has closed.
    Click(Control<QPushButton>(window, "CancelBut"));
    ASSERT_TRUE(WaitFor([this] { return QApplication::activeWindow() == mainWindow; }));
    Type("2");
    Press(Qt::Key_Return);
    EXPECT_NE(TestWindowFor("Doe, Jane"), nullptr);
}

// "Modify Names": a field edited, one click on the scroll bar's arrow, the question answered No a moment later
// (the mouse button was released while the question was up): the editor moves one record and asks once. Cancel
// then asks nothing. No to "Do you want to modify ..." on the way out of a record closes without applying.
TEST_F(StationAsPeopleUseIt, EditorArrowClickWithNoMovesOneRecordAndAsksOnce) {
    StartStation();
    Press(Qt::Key_P, Qt::AltModifier);  // Setu&p
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    Press(Qt::Key_U);  // &User Information
    QWidget* editor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (editor = ShownWindow("ModForm")) != nullptr && editor->isActiveWindow(); }));
    auto* line = Control<QLineEdit>(editor, "LineText");
    auto* scroll = Control<QScrollBar>(editor, "VScroll1");
    ASSERT_EQ(line->text(), "1");
    test::Fill(Control<QLineEdit>(editor, "BadgeText"), "B-77");

    const QPoint arrow(scroll->width() / 2, scroll->height() - 4);
    {
        ModalAnswers apply;
        apply.Then([](QWidget* box) {
            EXPECT_EQ(BoxText(box), "Apply data modifications? (The Modify button has not been clicked.)");
            QTest::qWait(800);  // a person reads the question
            Answer(box, QMessageBox::No);
        });
        for (int more = 0; more < 3; ++more) apply.Then([](QWidget* box) { Answer(box, QMessageBox::No); });
        QTest::mousePress(scroll, Qt::LeftButton, Qt::NoModifier, arrow);
        ASSERT_TRUE(WaitFor([&] { return !apply.Seen().isEmpty() && QApplication::activeModalWidget() == nullptr; }));
        QTest::mouseRelease(scroll, Qt::LeftButton, Qt::NoModifier, arrow);
        EXPECT_EQ(line->text(), "2");
        EXPECT_EQ(Control<QLineEdit>(editor, "LastNameText")->text(), "Doe");
        EXPECT_EQ(apply.Seen().size(), 1) << apply.Seen().join(", ").toStdString();
    }

    // A changed name, Yes to applying, No to modifying that employee: the window closes, nothing is written.
    const std::string names = dir.Read("Names.txt");
    ASSERT_TRUE(WaitFor([&] { return editor->isActiveWindow(); }));  // the keyboard is back in the editor
    test::Fill(Control<QLineEdit>(editor, "LastNameText"), "Dough");
    ModalAnswers modify;
    modify.Then([](QWidget* box) { Answer(box, QMessageBox::Yes); })
        .Then([](QWidget* box) {
            EXPECT_EQ(BoxText(box), "Do you want to modify Jane Doe");
            Answer(box, QMessageBox::No);
        })
        .Then([](QWidget* box) { Answer(box, QMessageBox::Yes); })
        .Then([](QWidget* box) { Answer(box, QMessageBox::Yes); });
    test::ClickAt(scroll, arrow);
    ASSERT_TRUE(WaitFor([] { return ShownWindow("ModForm") == nullptr; })) << modify.Seen().join(", ").toStdString();
    EXPECT_EQ(modify.Seen().size(), 2) << modify.Seen().join(", ").toStdString();
    EXPECT_EQ(dir.Read("Names.txt"), names);
}

// A scheduled job whose mail the server refuses has not run: it stays due, and the box says why. A station that
// never had a schedule opens and starts its scheduler without a word about the missing file.
TEST_F(StationAsPeopleUseIt, AJobWhoseMailIsRefusedStaysDueAndSaysWhy) {
    test::SmtpSink sink;
    ASSERT_TRUE(sink.Running());
    moreSiteSettings = "[mail]\nurl=smtp://127.0.0.1:" + std::to_string(sink.Port()) + "\nfrom=station@example.com\n";
    StartStation();

    ModalAnswers boxes;  // every box the scheduler shows, answered with its default button
    QStringList texts;
    for (int i = 0; i < 4; ++i) {
        boxes.Then([&texts](QWidget* box) {
            texts << BoxText(box);
            Press(Qt::Key_Return);
        });
    }
    test::ChooseMenuItem(mainWindow, "&Reports", "mnuAutoGen");
    QWidget* scheduler = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (scheduler = ShownWindow("AutoFrm")) != nullptr; }));
    ASSERT_TRUE(WaitFor([&] { return scheduler->isActiveWindow(); }));  // it takes the keyboard as it opens
    auto* schedule = Control<QPlainTextEdit>(scheduler, "GenEdit");
    test::Fill(schedule, "th 7:00 m1 ALL refused@example.com");
    Click(Control<QPushButton>(scheduler, "StartBut"));  // Yes: save the schedule first
    ASSERT_TRUE(WaitFor([&] { return boxes.Seen().size() >= 2; }, 15000)) << boxes.Seen().join(", ").toStdString();
    ASSERT_TRUE(WaitFor([&] { return Control<QPushButton>(scheduler, "StartBut")->isEnabled(); }));
    ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
    EXPECT_TRUE(
        texts[1].startsWith(" Error2 sending message to email address refused@example.com\r\n\r\n"
                            "The mail server refused the address refused@example.com"))
        << texts[1].toStdString();
    EXPECT_TRUE(sink.Received().empty());
    std::string file;
    ReadWholeFile(ResolvePath(dir.File("GENREPORTS.TXT")), file);
    EXPECT_EQ(file.find("2004"), std::string::npos) << file;  // not stamped as executed
}

// Without a window manager every window opens where the station puts it: over the window it belongs to (the test
// window, the editor, the scheduler and the report viewer centred over the main window), or, for the prompt that
// must be seen with the test window, beside it; all of them on the screen.
TEST_F(StationAsPeopleUseIt, WindowsOpenOverTheWindowTheyBelongTo) {
    StartStation([](StationConfig& c) { c.AskPasswordEachTest = 0; });
    dir.Write("NETWORK.TXT", "How to share the folders\r\n");
    const QRect screen = mainWindow->screen()->availableGeometry();
    auto expectCentredOverMain = [&](QWidget* window) {
        ASSERT_NE(window, nullptr);
        const QRect place = window->frameGeometry();
        const std::string name = window->objectName().toStdString();
        EXPECT_TRUE(screen.contains(place))
            << name << " " << place.x() << "," << place.y() << " " << place.width() << "x" << place.height() << " on "
            << screen.width() << "x" << screen.height();
        // Centred, unless the screen's edge holds it.
        const QPoint offCentre = place.center() - mainWindow->frameGeometry().center();
        if (place.width() < screen.width()) {
            EXPECT_LE(std::abs(offCentre.x()), 4) << name;
        }
        if (place.height() < screen.height()) {
            EXPECT_LE(std::abs(offCentre.y()), 4) << name;
        }
    };

    QWidget* testWindow = Identify("doe, jane");
    QWidget* prompt = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (prompt = ShownWindow("PressForm")) != nullptr; }));
    // The test window moves aside from the middle where that makes room for its prompt beside it.
    EXPECT_TRUE(screen.contains(testWindow->frameGeometry()));
    EXPECT_TRUE(screen.contains(prompt->frameGeometry()))
        << prompt->x() << "," << prompt->y() << " " << prompt->width() << "x" << prompt->height();
    // Beside the test window where there is room; else over a corner of it, never over the results.
    const QRect promptPlace = prompt->frameGeometry();
    const QRect testPlace = testWindow->frameGeometry();
    if (promptPlace.width() + testPlace.width() < screen.width()) {
        EXPECT_FALSE(promptPlace.intersects(testPlace));
    }
    for (const char* shown : {"TitleLabel", "WristResultLabel", "LeftResultLabel", "RightResultLabel"}) {
        auto* label = Control<QLabel>(testWindow, shown);
        ASSERT_NE(label, nullptr);
        const QRect onScreen(label->mapToGlobal(QPoint(0, 0)), label->size());
        EXPECT_FALSE(promptPlace.intersects(onScreen)) << shown;
    }
    Click(Control<QPushButton>(testWindow, "CancelBut"));
    ASSERT_TRUE(WaitFor([this] { return QApplication::activeWindow() == mainWindow; }));

    test::ChooseMenuItem(mainWindow, "Setu&p", "mnuName");
    QWidget* editor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (editor = ShownWindow("ModForm")) != nullptr; }));
    expectCentredOverMain(editor);

    test::ChooseMenuItem(mainWindow, "&Reports", "mnuAutoGen");
    QWidget* scheduler = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (scheduler = ShownWindow("AutoFrm")) != nullptr; }));
    expectCentredOverMain(scheduler);

    test::ChooseMenuItem(mainWindow, "&Help", "mnuNetworkHelp");
    QWidget* viewer = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (viewer = ShownWindow("DispForm")) != nullptr; }));
    expectCentredOverMain(viewer);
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

// Opens "Modify Names" from the Setup menu; the editor once it has the keyboard.
QWidget* OpenEmployeeEditor(QWidget* mainWindow) {
    test::ChooseMenuItem(mainWindow, "Setu&p", "mnuName");
    QWidget* editor = nullptr;
    WaitFor([&] { return (editor = ShownWindow("ModForm")) != nullptr && editor->isActiveWindow(); });
    return editor && editor->isActiveWindow() ? editor : nullptr;
}

// Another program sorts Names.txt while the editor shows Ann, who was in the first row and is now in the last. The
// editor still compares with Ann's record: her yearly summary is hers, and leaving her unchanged record asks
// nothing.
TEST_F(StationAsPeopleUseIt, EditorComparesWithTheEmployeeShownAfterAnotherProgramReordersTheFile) {
    StartStation();
    QWidget* editor = OpenEmployeeEditor(mainWindow);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(Control<QLineEdit>(editor, "LastNameText")->text(), "Young");

    QProcess sort;
    sort.setWorkingDirectory(QString::fromStdString(dir.Path()));
    sort.start(TRIBOLOG_BIN_DIR "/tribolog-cli", {"names", "sort"});
    ASSERT_TRUE(sort.waitForFinished(10000));
    ASSERT_EQ(sort.exitCode(), 0) << sort.readAllStandardError().toStdString();
    const EmployeeTable& table = program->Station().employees;
    ASSERT_TRUE(WaitFor([&] { return table.EmployeeCount() == 4 && table.rows[0].FullName == "Adams, Al"; }));

    Click(Control<QPushButton>(editor, "SummaryBut"));
    QWidget* viewer = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (viewer = ShownWindow("DispForm")) != nullptr; }));
    const QString summary = Control<QPlainTextEdit>(viewer, "TextBox")->toPlainText();
    EXPECT_TRUE(summary.contains("for Ann Young ID# ESD-1")) << summary.toStdString();
    Click(Control<QPushButton>(viewer, "CloseBut"));
    ASSERT_TRUE(WaitFor([&] { return editor->isActiveWindow(); }));

    ModalAnswers questions;
    questions.Then([](QWidget* box) { Answer(box, QMessageBox::No); });
    auto* scroll = Control<QScrollBar>(editor, "VScroll1");
    test::ClickAt(scroll, QPoint(scroll->width() / 2, scroll->height() - 4));
    EXPECT_TRUE(questions.Seen().isEmpty()) << questions.Seen().join(", ").toStdString();
    EXPECT_EQ(Control<QLineEdit>(editor, "LineText")->text(), "2");
}

// "Status =" keeps the letter typed (blanks before it are not part of it): Update stamps it and Modify stores it.
// Insert with a line past the end says where the record went; Modify with no record says why nothing happened.
TEST_F(StationAsPeopleUseIt, EditorKeepsTheTypedStatusAndSaysWhatItDid) {
    StartStation();
    QWidget* editor = OpenEmployeeEditor(mainWindow);
    ASSERT_NE(editor, nullptr);
    QStringList told;
    auto tellOnEnter = [&told](ModalAnswers& boxes, int count) {
        for (int i = 0; i < count; ++i) {
            boxes.Then([&told](QWidget* box) {
                told << BoxText(box);
                Press(Qt::Key_Return);
            });
        }
    };

    {
        ModalAnswers boxes;
        tellOnEnter(boxes, 1);
        test::Fill(Control<QLineEdit>(editor, "StatusText"), " V");
        test::Fill(Control<QLineEdit>(editor, "StartText"),
                   QString::fromStdString(formats->NumericDate({2004, 1, 20})));
        test::Fill(Control<QLineEdit>(editor, "StopText"), QString::fromStdString(formats->NumericDate({2004, 1, 21})));
        Click(Control<QPushButton>(editor, "UpdateBut"));
        Click(Control<QPushButton>(editor, "ModifyBut"));
        EXPECT_TRUE(told.isEmpty()) << told.join(" | ").toStdString();
    }
    EmployeeTable table;
    test::ScriptedUserInterface quiet;
    ASSERT_TRUE(LoadEmployeeFile(program->Station().config, table, quiet, clock));
    ASSERT_EQ(table.rows[0].FullName, "Young, Ann");
    EXPECT_EQ(table.rows[0].LeaveStatus, "V");
    EXPECT_EQ(table.rows[0].Attendance.substr(18, 4), "AVVA");

    {
        ModalAnswers boxes;
        tellOnEnter(boxes, 3);
        test::Fill(Control<QLineEdit>(editor, "LineText"), "99");
        test::Fill(Control<QLineEdit>(editor, "LastNameText"), "Late");
        test::Fill(Control<QLineEdit>(editor, "FirstNameText"), "Lee");
        test::Fill(Control<QLineEdit>(editor, "IDText"), "99");
        test::Fill(Control<QLineEdit>(editor, "BadgeText"), "");
        Click(Control<QPushButton>(editor, "InsertBut"));
        EXPECT_EQ(told, QStringList({"Do you want to clear the yearly leave status for this person?",
                                     "There is no line 99: the new record was inserted as line 4, before the last."}));
    }
    EXPECT_EQ(Control<QLineEdit>(editor, "LineText")->text(), "4");
    ASSERT_TRUE(LoadEmployeeFile(program->Station().config, table, quiet, clock));
    ASSERT_EQ(table.EmployeeCount(), 5);
    EXPECT_EQ(table.rows[3].FullName, "Late, Lee");

    // Everybody removed by another program while the editor is open.
    dir.Write("Names.txt", "# Names\r\n# LastName, FirstName, ID, ...\r\n");
    ASSERT_TRUE(WaitFor([&] { return program->Station().employees.EmployeeCount() == 0; }));
    told.clear();
    {
        ModalAnswers boxes;
        tellOnEnter(boxes, 2);
        Click(Control<QPushButton>(editor, "ModifyBut"));
        EXPECT_EQ(told, QStringList{"There is no record to modify.  Use Append to add one."});
    }
    EXPECT_EQ(dir.Read("Names.txt"), "# Names\r\n# LastName, FirstName, ID, ...\r\n");
}

// The result is read from a step away: the banner and the three strap results in type at least twice the size of
// the window's own, green for a pass and red for what failed, with their usual captions and texts, in a window
// that keeps its size and place when the reading comes in.
TEST_F(StationAsPeopleUseIt, ResultsAreLargeAndInColour) {
    StartStation([](StationConfig& c) { c.NoMonitorFlag = -1; });  // a pass re-arms for the next test
    QWidget* window = Identify("doe, jane");
    ASSERT_NE(window, nullptr);
    const int normal = QFontInfo(QApplication::font()).pixelSize();
    const char* const shown[] = {"TitleLabel", "WristResultLabel", "LeftResultLabel", "RightResultLabel"};
    for (const char* name : shown) {
        EXPECT_GE(QFontInfo(Control<QLabel>(window, name)->font()).pixelSize(), 2 * normal) << name;
    }
    // Whether a label shows more clearly red or clearly green pixels, as drawn.
    auto colourOf = [&](const char* name) -> std::string {
        const QImage image = Control<QLabel>(window, name)->grab().toImage();
        int red = 0, green = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > c.green() + 60 && c.red() > c.blue() + 60) ++red;
                if (c.green() > c.red() + 60 && c.green() > c.blue() + 60) ++green;
            }
        }
        return red > green ? "red" : green > red ? "green" : "neither";
    };
    auto expectShown = [&](const std::vector<std::string>& texts, const std::vector<std::string>& colours) {
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(Field(window, shown[i]).toStdString(), texts[i]) << shown[i];
            EXPECT_EQ(colourOf(shown[i]), colours[i]) << shown[i];
        }
    };

    const QRect opened = window->frameGeometry();
    tester.Send(kPass);
    ASSERT_TRUE(WaitFor([&] { return Field(window, "TitleLabel") == "OK"; }, 8000));
    EXPECT_EQ(window->frameGeometry(), opened);  // it does not grow or move under the reader's eyes
    expectShown({"OK", "  OK     = 1.25 Meg", "  OK     = 3.4 Meg", "  OK     = 2.1 Meg"},
                {"green", "green", "green", "green"});

    tester.Send(kRightHeelHigh);
    ASSERT_TRUE(WaitFor([&] { return Field(window, "TitleLabel") == "Right foot high"; }, 8000));
    expectShown({"Right foot high", "  OK     = 1.25 Meg", "  OK     = 3.4 Meg", "**HIGH** > 100 Meg"},
                {"red", "green", "green", "red"});

    QStringList captions;
    for (QLabel* label : window->findChildren<QLabel*>()) captions << label->text();
    for (const char* caption : {"Wrist:", "Left foot:", "Right foot:"}) EXPECT_TRUE(captions.contains(caption));
}

// The relative luminance of a colour, as contrast ratios are defined on it.
double Luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A text as drawn: its background (the commonest colour), the contrast of its strongest pixel against it, and the
// height of its first letter (the capital a text begins with), read from the pixels of the window.
struct Ink {
    double contrast = 1;
    int firstLetterHeight = 0;
};
Ink InkOf(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    }
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it.value() > most) std::tie(background, most) = std::pair(it.key(), it.value());
    }
    Ink ink;
    auto inked = [&](int x, int y) { return Contrast(image.pixelColor(x, y), QColor(background)) >= 2; };
    int firstColumn = -1, lastColumn = -1;
    for (int x = 0; x < image.width(); ++x) {
        bool any = false;
        for (int y = 0; y < image.height(); ++y) {
            ink.contrast = std::max(ink.contrast, Contrast(image.pixelColor(x, y), QColor(background)));
            any = any || inked(x, y);
        }
        if (any && firstColumn < 0) firstColumn = x;
        if (!any && firstColumn >= 0 && lastColumn < 0) lastColumn = x - 1;
    }
    if (firstColumn < 0) return ink;
    if (lastColumn < 0) lastColumn = image.width() - 1;
    int top = image.height(), bottom = -1;
    for (int x = firstColumn; x <= lastColumn; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (!inked(x, y)) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ink.firstLetterHeight = bottom >= top ? bottom - top + 1 : 0;
    return ink;
}

// Read from two metres, as the pixels of the windows show it: every result and instruction at least 4.5:1 against
// its background; the banner and the three strap results with capitals of at least 5 % of the screen's height, the
// instruction line at least 2.5 %; the welcome and the prompts of the main window as legible.
TEST_F(StationAsPeopleUseIt, ResultsAndInstructionsAreLegibleFromTwoMetres) {
    StartStation([](StationConfig& c) {
        c.NoMonitorFlag = -1;
        c.RetestSeconds = 30;
    });
    const int screenHeight = mainWindow->screen()->geometry().height();
    ASSERT_TRUE(WaitFor([&] { return !Control<QLabel>(mainWindow, "TimeLabel")->text().isEmpty(); }));
    for (const char* name : {"WelcomeLabel", "ScanYourBadgeLabel", "MoreNameLabel", "TimeLabel"}) {
        auto* label = Control<QLabel>(mainWindow, name);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible()) << name;
        EXPECT_GE(InkOf(label).contrast, 4.5) << name;
    }
    QWidget* window = Identify("doe, jane");
    ASSERT_NE(window, nullptr);
    QWidget* prompt = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (prompt = ShownWindow("PressForm")) != nullptr; }));
    // Where the fonts are too wide for the window and its prompt side by side at full size, the type shrinks to
    // make room; never below half its share.
    const int screenWidth = mainWindow->screen()->availableGeometry().width();
    const bool widthBound = window->frameGeometry().width() + prompt->frameGeometry().width() >= screenWidth * 9 / 10;
    auto expectLegible = [&](const char* name, double share) {
        auto* label = Control<QLabel>(window, name);
        ASSERT_NE(label, nullptr);
        const Ink ink = InkOf(label);
        EXPECT_GE(ink.contrast, 4.5) << name << ": " << label->text().toStdString();
        EXPECT_GE(ink.firstLetterHeight, share * screenHeight * (widthBound ? 0.5 : 1.0))
            << name << ": " << label->text().toStdString();
    };
    expectLegible("InstructionLabel", 0.025);
    expectLegible("SecondsLeftLabel", 0.025);
    for (QLabel* line : prompt->findChildren<QLabel*>()) {
        if (line->text().isEmpty() || !line->isVisible()) continue;
        EXPECT_GE(InkOf(line).contrast, 4.5) << line->text().toStdString();
    }

    tester.Send(kPass);
    ASSERT_TRUE(WaitFor([&] { return Field(window, "TitleLabel") == "OK"; }, 8000));
    for (const char* name : {"TitleLabel", "WristResultLabel", "LeftResultLabel", "RightResultLabel"}) {
        expectLegible(name, 0.05);
    }
    expectLegible("InstructionLabel", 0.025);

    tester.Send(kRightHeelHigh);
    ASSERT_TRUE(WaitFor([&] { return Field(window, "TitleLabel") == "Right foot high"; }, 8000));
    expectLegible("TitleLabel", 0.05);
    expectLegible("InstructionLabel", 0.025);
    EXPECT_GE(InkOf(Control<QLabel>(window, "RightResultLabel")).contrast, 4.5);
}

// On every common screen the test window and the windows beside it (the prompt, the cartoon of a failed strap) lie
// on the screen, and neither helper lies over the banner or the strap results. The type keeps its share of the
// screen's height where the width allows it; where it does not, the window takes the screen's width and no more.
// Run on each screen size by ctest (TRIBOLOG_TEST_SCREEN).
TEST_F(StationAsPeopleUseIt, TheTestWindowAndItsHelpersFitTheScreen) {
    StartStation([](StationConfig& c) {
        c.NoMonitorFlag = -1;
        c.RetestSeconds = 30;
    });
    const QRect screen = mainWindow->screen()->availableGeometry();
    const std::string on = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    auto where = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    QWidget* window = Identify("doe, jane");
    ASSERT_NE(window, nullptr);
    auto expectPlaced = [&](const char* helperName) {
        EXPECT_TRUE(screen.contains(window->frameGeometry()))
            << "test window " << where(window->frameGeometry()) << " on " << on;
        QWidget* helper = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (helper = ShownWindow(helperName)) != nullptr; }, 8000)) << helperName;
        const QRect place = helper->frameGeometry();
        EXPECT_TRUE(screen.contains(place)) << helperName << " " << where(place) << " on " << on;
        for (const char* shown : {"TitleLabel", "WristResultLabel", "LeftResultLabel", "RightResultLabel"}) {
            auto* label = Control<QLabel>(window, shown);
            ASSERT_NE(label, nullptr);
            const QRect drawn(label->mapToGlobal(QPoint(0, 0)), label->size());
            EXPECT_FALSE(place.intersects(drawn))
                << helperName << " " << where(place) << " over " << shown << " " << where(drawn) << " on " << on;
        }
    };
    expectPlaced("PressForm");
    // Each text is drawn whole within the window: nothing is cut off at its right edge.
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->window() != window || !label->isVisible() || label->text().isEmpty() || label->wordWrap()) {
            continue;
        }
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->contentsRect().width())
            << label->objectName().toStdString() << ": " << label->text().toStdString() << " on " << on;
        const QRect drawn(label->mapTo(window, QPoint(0, 0)), label->size());
        EXPECT_TRUE(window->rect().contains(drawn)) << label->text().toStdString() << " on " << on;
    }

    tester.Send(kRightHeelHigh);
    ASSERT_TRUE(WaitFor([&] { return Field(window, "TitleLabel") == "Right foot high"; }, 8000));
    expectPlaced("CartoonForm");
    expectPlaced("PressForm");
    // The type's share of the height, unless the window and the cartoon beside it already take the screen's width.
    const bool widthBound = window->frameGeometry().width() + ShownWindow("CartoonForm")->frameGeometry().width() >=
                            screen.width() * 9 / 10;
    for (auto [name, share] :
         {std::pair("TitleLabel", 0.05), std::pair("WristResultLabel", 0.05), std::pair("InstructionLabel", 0.025)}) {
        auto* label = Control<QLabel>(window, name);
        const Ink ink = InkOf(label);
        EXPECT_GE(ink.contrast, 4.5) << name << " on " << on;
        if (!widthBound) {
            EXPECT_GE(ink.firstLetterHeight, share * screen.height()) << name << " on " << on;
        } else {
            EXPECT_GE(ink.firstLetterHeight, share * screen.height() / 2) << name << " on " << on;
        }
    }
}

// The cartoon of a failed heel strap blinks between the strap with its verdict and the strap alone: no phase reads
// "OK", the verdict word lies below the drawing, and each picture says which strap it is below it.
TEST_F(StationAsPeopleUseIt, AFailedStrapNeverShowsOk) {
    StartStation();
    QWidget* window = Identify("doe, jane");
    ASSERT_NE(window, nullptr);
    tester.Send(kRightHeelHigh);
    QWidget* cartoon = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (cartoon = ShownWindow("CartoonForm")) != nullptr; }, 8000));
    auto* right = Control<QLabel>(cartoon, "RightPicture");
    auto* wrist = Control<QLabel>(cartoon, "WristPicture");
    ASSERT_TRUE(right && wrist);
    // The rows of a picture that hold coloured (not black, white or skin) pixels below the drawing's last row.
    auto wordRows = [](QLabel* picture) {
        const QImage image = picture->pixmap().toImage();
        int drawingBottom = -1, wordPixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.lightness() < 60 && c.saturation() < 40) drawingBottom = y;  // the black outline
            }
        }
        for (int y = drawingBottom + 1; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) wordPixels += image.pixelColor(x, y) != QColor(Qt::white);
        }
        return wordPixels;
    };
    bool sawVerdict = false, sawStrapAlone = false;
    ASSERT_TRUE(WaitFor(
        [&] {
            const int words = wordRows(right);
            (words > 0 ? sawVerdict : sawStrapAlone) = true;
            EXPECT_EQ(wordRows(wrist), 0);  // the strap that passed shows no word either
            return sawVerdict && sawStrapAlone;
        },
        5000));
    QStringList captions;
    for (QLabel* label : cartoon->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) captions << label->text();
    }
    EXPECT_EQ(captions, QStringList({"Wrist:", "Left foot:", "Right foot:"}));
    for (QLabel* label : cartoon->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        const int column = captions.indexOf(label->text());
        auto* picture = Control<QLabel>(cartoon, std::array{"WristPicture", "LeftPicture", "RightPicture"}[column]);
        EXPECT_GE(label->geometry().top(), picture->geometry().bottom()) << label->text().toStdString();
    }
}

// The window shows the seconds it has left, counting down each second, and closes when they run out; "Last tested"
// names an employee only once his test is in the log.
TEST_F(StationAsPeopleUseIt, TheSecondsLeftAreShownAndLastTestedWaitsForTheLog) {
    StartStation([](StationConfig& c) {
        c.RetestSeconds = 3;
        c.ShowLastPerson = -1;
        c.AskPasswordEachTest = 0;
    });
    auto lastTested = [&] { return Control<QLabel>(mainWindow, "LastPersonLabel")->text(); };
    QWidget* window = Identify("doe, jane");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Field(window, "SecondsLeftLabel"), "This window closes in 30 s");
    ASSERT_TRUE(WaitFor([&] { return Field(window, "SecondsLeftLabel") == "This window closes in 29 s"; }, 3000));
    QTest::qWait(1100);           // the main window's clock has ticked meanwhile
    EXPECT_EQ(lastTested(), "");  // nothing logged yet
    Click(Control<QPushButton>(window, "CancelBut"));
    QTest::qWait(1100);
    EXPECT_EQ(lastTested(), "");  // a test that ended without a reading names nobody

    window = Identify("doe, jane");
    ASSERT_NE(window, nullptr);
    tester.Send(kRightHeelHigh);
    ASSERT_TRUE(WaitForLogLines(1));
    ASSERT_TRUE(WaitFor([&] { return Field(window, "SecondsLeftLabel") == "This window closes in 3 s"; }, 3000));
    QStringList counts;
    ASSERT_TRUE(WaitFor(
        [&] {
            const QString shown = ShownWindow("RS232Form") ? Field(window, "SecondsLeftLabel") : QString("closed");
            if (counts.isEmpty() || counts.back() != shown) counts << shown;
            return shown == "closed";
        },
        8000));
    EXPECT_EQ(counts, QStringList({"This window closes in 3 s", "This window closes in 2 s",
                                   "This window closes in 1 s", "closed"}));
    EXPECT_TRUE(WaitFor([&] { return lastTested() == " Last tested: Jane Doe"; }, 3000)) << lastTested().toStdString();
}

// What the X server and the window manager know of a window, and what a person asks the window manager to do with
// it, through the real programs (xprop, xdotool); only on a test display of its own (tests/display).
bool UnderWindowManager() {
    return qgetenv("TRIBOLOG_TEST_WINDOW_MANAGER") == "openbox" && QGuiApplication::platformName() == "xcb";
}
QString RunX(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
QString XProperty(QWidget* window, const char* property) {
    return RunX("xprop", {"-id", QString::number(window->winId()), property});
}
// Alt and a mouse button on the middle of `window`: the test's Openbox closes (right) or minimises (middle) it.
void AskWindowManager(QWidget* window, int button) {
    const QPoint centre = window->frameGeometry().center();
    RunX("xdotool", {"mousemove", QString::number(centre.x()), QString::number(centre.y()), "keydown", "alt", "click",
                     QString::number(button), "keyup", "alt"});
}
// Client windows from the bottom of the stack to its top, as the window manager keeps them.
QStringList Stacking() {
    const QString line = RunX("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    QStringList ids;
    for (const QString& id : line.section('#', 1).split(',', Qt::SkipEmptyParts)) {
        ids << QString::number(id.trimmed().toULongLong(nullptr, 16));
    }
    return ids;
}

// Under Openbox (which offers close and minimise on every window, whatever the window asks for): the prompt and the
// cartoon stay when the window manager is asked to close them, so the reading is still taken; when it minimises the
// test window (and, as Openbox does, the main window with it), both come back; Esc still reaches the test window.
TEST_F(StationAsPeopleUseIt, AWindowManagerCannotBreakTheTest) {
    if (!UnderWindowManager()) GTEST_SKIP() << "needs the test display with Openbox (tests/display)";
    StartStation();
    reader.Send("Smith, John");
    QWidget* window = TestWindowFor("Smith, John");
    ASSERT_NE(window, nullptr);
    QWidget* prompt = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (prompt = ShownWindow("PressForm")) != nullptr; }));
    QTest::qWait(300);  // the window manager has taken the windows over
    EXPECT_TRUE(XProperty(window, "WM_TRANSIENT_FOR").contains(QString("0x%1").arg(mainWindow->winId(), 0, 16)));
    AskWindowManager(prompt, 3);  // close
    QTest::qWait(300);
    EXPECT_EQ(ShownWindow("PressForm"), prompt);
    AskWindowManager(window, 2);                                            // minimise
    RunX("xdotool", {"windowminimize", QString::number(window->winId())});  // and as an application would ask
    QTest::qWait(500);
    EXPECT_TRUE(WaitFor([&] { return !window->isMinimized() && !mainWindow->isMinimized(); }));
    EXPECT_TRUE(XProperty(window, "WM_STATE").contains("Normal")) << XProperty(window, "WM_STATE").toStdString();
    EXPECT_TRUE(XProperty(mainWindow, "WM_STATE").contains("Normal"));

    tester.Send(kRightHeelHigh);
    ASSERT_TRUE(WaitForLogLines(1));
    QWidget* cartoon = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (cartoon = ShownWindow("CartoonForm")) != nullptr; }));
    QTest::qWait(300);
    AskWindowManager(cartoon, 3);
    QTest::qWait(300);
    EXPECT_EQ(ShownWindow("CartoonForm"), cartoon);
    // The keys still reach the test window: Esc, as the X server delivers it, cancels the test.
    RunX("xdotool", {"key", "Escape"});
    EXPECT_TRUE(WaitFor([] { return ShownWindow("RS232Form") == nullptr; }));
    EXPECT_TRUE(WaitFor([&] { return MainWindowTakesInput(); }));
}

// Under Openbox the supervisor's windows stay above the main window when it is clicked: the window manager knows
// whom they belong to.
TEST_F(StationAsPeopleUseIt, SupervisorWindowsStayAboveTheMainWindowUnderAWindowManager) {
    if (!UnderWindowManager()) GTEST_SKIP() << "needs the test display with Openbox (tests/display)";
    StartStation();
    dir.Write("NETWORK.TXT", "How to share the folders\r\n");
    test::ChooseMenuItem(mainWindow, "Setu&p", "mnuName");
    QWidget* editor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (editor = ShownWindow("ModForm")) != nullptr; }));
    test::ChooseMenuItem(mainWindow, "&Help", "mnuNetworkHelp");
    QWidget* viewer = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (viewer = ShownWindow("DispForm")) != nullptr; }));
    test::ChooseMenuItem(mainWindow, "&Reports", "mnuAutoGen");
    QWidget* scheduler = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (scheduler = ShownWindow("AutoFrm")) != nullptr; }));
    QTest::qWait(300);
    const QPoint corner = mainWindow->frameGeometry().topLeft() + QPoint(40, mainWindow->height() - 40);
    RunX("xdotool", {"mousemove", QString::number(corner.x()), QString::number(corner.y()), "click", "1"});
    QTest::qWait(500);
    const auto place = [](const QStringList& stack, QWidget* w) { return stack.indexOf(QString::number(w->winId())); };
    QStringList stack = Stacking();
    const int main = place(stack, mainWindow);
    ASSERT_GE(main, 0) << stack.join(" ").toStdString();
    for (QWidget* w : {editor, viewer, scheduler}) {
        EXPECT_TRUE(XProperty(w, "WM_TRANSIENT_FOR").contains(QString("0x%1").arg(mainWindow->winId(), 0, 16)))
            << w->objectName().toStdString();
        EXPECT_GT(place(stack, w), main) << w->objectName().toStdString();
    }

    // The editor's question comes up over the editor, and the editor stays above the main window meanwhile.
    Click(Control<QPushButton>(viewer, "CloseBut"));
    auto* badge = Control<QLineEdit>(editor, "BadgeText");
    ASSERT_NE(badge, nullptr);
    test::ClickAt(badge, QPoint(4, badge->height() / 2));
    QTest::keyClicks(badge, "77");
    QStringList asked;
    ModalAnswers apply;
    apply.Then([&](QWidget* box) {
        QTest::qWait(300);
        const QStringList now = Stacking();
        asked << BoxText(box);
        EXPECT_GT(place(now, box), place(now, editor)) << now.join(" ").toStdString();
        EXPECT_GT(place(now, editor), place(now, mainWindow)) << now.join(" ").toStdString();
        Answer(box, QMessageBox::No);
    });
    for (int more = 0; more < 3; ++more) apply.Then([](QWidget* box) { Answer(box, QMessageBox::No); });
    auto* scroll = Control<QScrollBar>(editor, "VScroll1");
    test::ClickAt(scroll, QPoint(scroll->width() / 2, scroll->height() - 4));
    ASSERT_TRUE(WaitFor([&] { return !asked.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(asked.front(), "Apply data modifications? (The Modify button has not been clicked.)");
}

// A kiosk station ([display] kiosk=1 in SITE.INI): the main window takes the whole screen, File, Minimize is not
// offered, and the supervisor's menus are still behind the administrator password.
TEST_F(StationAsPeopleUseIt, AKioskStationFillsTheScreenAndKeepsTheSupervisorBehindThePassword) {
    moreSiteSettings = "[display]\nkiosk=1\n";
    StartStation([](StationConfig& c) { c.AdminPassword = HashPassword("boss"); });
    EXPECT_TRUE(WaitFor([&] { return mainWindow->isFullScreen(); }));
    if (UnderWindowManager()) {
        // The window manager has taken its frame away and given it the screen.
        EXPECT_TRUE(WaitFor([&] { return mainWindow->geometry() == mainWindow->screen()->geometry(); }, 10000))
            << mainWindow->x() << "," << mainWindow->y() << " " << mainWindow->width() << "x" << mainWindow->height();
    }
    auto* menuBar = mainWindow->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    QAction* minimise = menuBar->findChild<QAction*>("mnuMinimizw");
    ASSERT_NE(minimise, nullptr);
    EXPECT_FALSE(minimise->isEnabled());

    QStringList asked;
    ModalAnswers password;
    password.Then([&](QWidget* window) {
        asked << window->objectName();
        for (auto* button : window->findChildren<QPushButton*>()) {
            if (button->text().remove('&') == "Cancel") return Click(button);
        }
        ADD_FAILURE() << "no Cancel button";
    });
    test::ChooseMenuItem(mainWindow, "Setu&p", "mnuName");
    ASSERT_TRUE(WaitFor([&] { return password.Done(); }));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(ShownWindow("ModForm"), nullptr);
}

// The report viewer as a supervisor reads a long report: Ctrl+F finds, Ctrl++ and Ctrl+- zoom, the window grows
// with the screen when maximised, and Esc closes it; the next report opens without the last search.
TEST_F(StationAsPeopleUseIt, ReportViewerByKeyboard) {
    StartStation();
    std::string help;
    for (int line = 1; line <= 200; ++line) help += "Line " + std::to_string(line) + "\r\n";
    help += "The share is \\\\server\\esd\r\n";
    dir.Write("NETWORK.TXT", help);
    test::ChooseMenuItem(mainWindow, "&Help", "mnuNetworkHelp");
    QWidget* viewer = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (viewer = ShownWindow("DispForm")) != nullptr && viewer->isActiveWindow(); }));
    auto* text = Control<QPlainTextEdit>(viewer, "TextBox");

    Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(viewer, "FindText"));
    Type("share");
    Press(Qt::Key_Return);
    EXPECT_EQ(text->textCursor().selectedText(), "share");
    EXPECT_EQ(text->textCursor().blockNumber(), 200);

    const auto size = [text] { return QFontInfo(text->font()).pixelSize(); };
    const int before = size();
    Press(Qt::Key_Plus, Qt::ControlModifier);
    Press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_GT(size(), before);
    Press(Qt::Key_Minus, Qt::ControlModifier);
    Press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(size(), before);

    // What the window manager does with the frame's edge and its maximise button.
    EXPECT_TRUE(viewer->windowFlags() & Qt::WindowMaximizeButtonHint);
    viewer->resize(420, 300);
    ASSERT_TRUE(WaitFor([&] { return viewer->width() == 420; }));
    const QSize small = text->size();
    viewer->showMaximized();
    const QRect screen = viewer->screen()->availableGeometry();
    ASSERT_TRUE(WaitFor([&] { return viewer->frameGeometry().width() >= screen.width() - 4; }));
    EXPECT_GT(text->width(), small.width() + 100);
    EXPECT_GT(text->height(), small.height() + 100);

    Press(Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([] { return ShownWindow("DispForm") == nullptr; }));

    // The next text shown starts without the last search.
    test::ChooseMenuItem(mainWindow, "&Help", "mnuNetworkHelp");
    ASSERT_TRUE(WaitFor([&] { return (viewer = ShownWindow("DispForm")) != nullptr; }));
    EXPECT_EQ(Control<QLineEdit>(viewer, "FindText")->text().toStdString(), "");
}

}  // namespace
}  // namespace tribolog

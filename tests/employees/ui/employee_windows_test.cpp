// The leave editor window and the "Change all limits" window, driven by clicks offscreen.
#include "employees/ui/employee_windows.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

#include "employees/employee_file.h"
#include "employees/ui/bulk_limits_window.h"
#include "employees/ui/leave_editor_window.h"
#include "employees/ui/leave_status_panel.h"
#include "station/station_context.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"
#include "support/test_station.h"
#include "support/ui/modal_helpers.h"
#include "support/ui/user_input.h"

namespace tribolog {
namespace {

using test::ScriptedUserInterface;
using test::TempDir;

// Builds the real windows over a station with a fixed clock and its own NAMES.TXT. Jane's line
// carries limits that the bulk window shows at first, such as 7.5 and 100; Rick's leaves them out.
class EmployeeWindowsTest : public ::testing::Test, public test::TestStation {
protected:
    EmployeeWindowsTest() : TestStation(DateTime{{2004, 3, 15}, {8, 0, 0}}) {
        station.config.AppDir = dir.Path();
        station.config.NamesPath = dir.Path() + "NAMES.TXT";
        dir.Write("NAMES.TXT",
                  NamesFileHeader() + "Doe, Jane, ESD-1, 7.5, 35, 0.75, 100, -1, 0\r\nRoe, Rick, ESD-2\r\n");
        EXPECT_TRUE(LoadEmployeeFile(station.config, station.employees, ui, clock));
    }
    EmployeeTable& table() { return station.employees; }

    TempDir dir;
};

TEST_F(EmployeeWindowsTest, LeaveEditorStampsAndOkWritesTheSelectedEmployee) {
    table().SelectedEmployee = 1;
    std::vector<std::string> captions;
    LeaveEditorWindow form(station, [&](const std::string&, const std::string& caption, const std::string& macro) {
        captions.push_back(caption + "|" + macro);
    });
    ASSERT_TRUE(form.HasEmployee());
    EXPECT_EQ(form.windowTitle(), "Modify sick and vacation time");
    LeaveStatusPanel* panel = form.Panel();
    // A status button fills in the letter and today's date; the days themselves are stamped later,
    // by the Update button.
    QTest::mouseClick(panel->StatusBut('V'), Qt::LeftButton);
    EXPECT_EQ(test::Control<QLineEdit>(panel, "StatusText")->text(), "V");
    EXPECT_EQ(test::Control<QLineEdit>(panel, "StartText")->text(), "3/15/2004");
    test::Control<QLineEdit>(panel, "StopText")->setText("3/17/2004");
    QTest::mouseClick(test::Control<QPushButton>(panel, "UpdateBut"), Qt::LeftButton);
    QTest::mouseClick(test::Control<QPushButton>(panel, "SummaryBut"), Qt::LeftButton);
    EXPECT_EQ(captions, std::vector<std::string>{"Leave Status|Leave.bat"});
    // Index 74 is day 75, 15 March. The click on Update changed the working copy alone.
    EXPECT_EQ(table().rows[1].Attendance[74], 'A');  // nothing written before OK

    QTest::mouseClick(form.OKBut(), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const EmployeeRecord& rick = table().rows[1];
    // Four letters from day 74 on: 14 March stays free, then 15 to 17 March carry V.
    EXPECT_EQ(rick.Attendance.substr(73, 4), "AVVV");
    EXPECT_EQ(rick.LeaveStatus, "V");
    EXPECT_EQ(rick.StatusStop, (Date{2004, 3, 17}));
    EXPECT_TRUE(rick.UpdateFlag);
    EXPECT_FALSE(table().rows[0].UpdateFlag);
}

TEST_F(EmployeeWindowsTest, LeaveEditorIllegalDateAndCancelWriteNothing) {
    const std::string before = dir.Read("NAMES.TXT");
    // No viewer is needed, since neither the summary nor Help is opened here. Nobody is selected,
    // so the editor works on the first row.
    LeaveEditorWindow form(station, nullptr);
    test::Control<QLineEdit>(form.Panel(), "StatusText")->setText("S");
    test::Control<QLineEdit>(form.Panel(), "StartText")->setText("99/99/2004");
    QTest::mouseClick(test::Control<QPushButton>(form.Panel(), "UpdateBut"), Qt::LeftButton);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"The Start date is illegal.  Use 3/15/2004  format."});
    QTest::mouseClick(form.CancelBut(), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // Cancel after a failed Update leaves the file byte for byte as it was.
    EXPECT_EQ(dir.Read("NAMES.TXT"), before);
}

TEST_F(EmployeeWindowsTest, ShowLeaveEditorRunsModallyUntilClosed) {
    bool seen = false;
    // Has to be set up before ShowLeaveEditor, which blocks in the dialog until it is closed; the
    // click on OK is what lets it return.
    test::WhenModalAppears([&](QWidget* w) {
        seen = w->objectName() == "SickForm";
        w->findChild<QPushButton*>("OKBut")->click();
    });
    ShowLeaveEditor(station, nullptr, nullptr);
    EXPECT_TRUE(seen);
    // OK writes the row even when no field was edited, and with nobody selected that is the first
    // one.
    EXPECT_TRUE(table().rows[0].UpdateFlag);
}

TEST_F(EmployeeWindowsTest, BulkLimitsWindowOkEnabledByChangeBoxAndAppliesTickedValues) {
    BulkLimitsWindow form(station);
    EXPECT_EQ(test::Control<QLineEdit>(form, "WristLowText")->text(), "7.5");
    EXPECT_EQ(test::Control<QLineEdit>(form, "FootHiText")->text(), "100");
    // With no change box ticked there is nothing to apply, so OK starts disabled.
    EXPECT_FALSE(form.OKBut()->isEnabled());
    EXPECT_TRUE(test::Control<QPushButton>(form, "DefaultBut")->isDefault());

    QTest::mouseClick(test::Control<QPushButton>(form, "DefaultBut"), Qt::LeftButton);
    EXPECT_EQ(test::Control<QLineEdit>(form, "WristHiText")->text(), "DipSw");
    EXPECT_TRUE(test::Control<QCheckBox>(form, "FootCheck")->isChecked());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{kDipSwNotice});

    // Box 5 goes with the foot test requirement, the value checked in the rows below.
    QTest::mouseClick(form.ChangeCheck(5), Qt::LeftButton);
    EXPECT_TRUE(form.OKBut()->isEnabled());
    // The first OK click meets a Cancel and must change no row; the second is confirmed and
    // applies the ticked value to both rows.
    ui.okCancelAnswers = {false, true};
    QTest::mouseClick(form.OKBut(), Qt::LeftButton);
    // Rejected is also what QDialog reports before it has been closed, so it fits here.
    EXPECT_EQ(form.result(), QDialog::Rejected);  // still open after Cancel of the question
    EXPECT_FALSE(table().rows[1].FootRequired);
    QTest::mouseClick(form.OKBut(), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(table().rows[0].FootRequired, -1);
    EXPECT_EQ(table().rows[1].FootRequired, -1);
    // WristHiText shows DipSw by now, but its change box is clear, so the 35 from the file
    // survives.
    EXPECT_EQ(table().rows[0].WristMax, 35.0f);  // not ticked
}

TEST_F(EmployeeWindowsTest, BulkLimitsWindowCancelReloadsTheFile) {
    BulkLimitsWindow form(station);
    // This is not saved, so it takes the reload on Cancel to bring 100 back; otherwise the shared
    // table would keep the 1.
    table().rows[0].FootMax = 1;  // a change in memory only
    QTest::mouseClick(form.CancelBut(), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(table().rows[0].FootMax, 100.0f);
}

}  // namespace
}  // namespace tribolog

// The tray program as a native Wayland client of a headless weston: its windows open, a due
// task raises its reminder window, and what Wayland does not allow is said, not pretended.
#include "Reminder.h"
#include "TrayProgramFixture.h"
#include "common/DesktopSession.h"
#include "editor/AddForm.h"
#include "editor/EditorContext.h"
#include "reminders/MsgFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

const TDateTime Now = EncodeDateTime(2026, 12, 16, 9, 30);

class WaylandProgram : public TrayProgramFixture {
protected:
    WaylandProgram() : TrayProgramFixture(Now) {}
};

TEST_F(WaylandProgram, RunsAsAWaylandClient) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"))
        << "run this test through under-weston.sh";
    EXPECT_TRUE(DesktopSession::IsWayland());
}

TEST_F(WaylandProgram, TheMainWindowOpensAndADueTaskRaisesItsReminderWindow) {
    Write({TTask("Call Ann", "About the report", Now - 1.0 / 1440)});
    Open();
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));

    Tick().TimerTimer();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !Program->ReminderWindows().Windows().empty(); }, 10000));
    TMsgFrm* reminder = Program->ReminderWindows().Windows().front();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(reminder));
    EXPECT_EQ(reminder->Task().Name, "Call Ann");
    ASSERT_NE(reminder->windowHandle(), nullptr);
    EXPECT_TRUE(reminder->windowHandle()->handle() != nullptr); // a real Wayland surface

    // Answered as on X11.
    ASSERT_TRUE(reminder->Subject().Answer(QString(), false).Taken);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Program->ReminderWindows().Windows().empty(); }, 10000));
    EXPECT_TRUE(Tasks().front()->Ended);
}

TEST_F(WaylandProgram, TheEditorOpensAndSaysThatMinimizingOtherWindowsHasNoEffect) {
    Open();
    Tick().Stop();
    TMindlarkAddForm editor(
        EditorContext{*Settings, Clock, Dir.filePath("names.dat"), Form, &Program->Dialogs()});
    editor.LoadTask(nullptr);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    auto* box = editor.findChild<QCheckBox*>("chkMinimizeOthers");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->toolTip().contains("Wayland")) << box->toolTip().toStdString();
    EXPECT_TRUE(box->isEnabled()); // the task may run on an X11 desktop another day
}

} // namespace

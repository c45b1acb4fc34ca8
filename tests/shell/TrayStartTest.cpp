// The program started into the tray: it runs without its main window, builds it the first
// time the user wants it, and meanwhile the tray, the tick, the reminders and the program's
// dialogs work as with the window.
#include "AnimatedTrayIcon.h"
#include "DateTimeConversion.h"
#include "EventuallyTrue.h"
#include "FakeTaskCommands.h"
#include "FakeWakeAlarm.h"
#include "ModalAnswerer.h"
#include "Reminder.h"
#include "SettingsKeys.h"
#include "TrayProgramFixture.h"
#include "reminders/MsgFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeView>

namespace {

// Wednesday 15 May 2024, noon.
const TDateTime Now = EncodeDateTime(2024, 5, 15, 12);

class TrayStart : public TrayProgramFixture {
protected:
    TrayStart() : TrayProgramFixture(Now) { Commands = &FakeCommands; }

    void StartIntoTray() {
        Settings->WriteRegInteger(Keys::RunMinimized, 1);
        Settings->WriteRegInteger(Keys::MinimizeToTray, 1);
        OpenWithoutWindow();
        Program->ShowAtStart();
        QCoreApplication::processEvents();
    }

    void TrayItem(const char* name) {
        QAction* item = Program->Tray().Menu()->findChild<QAction*>(name);
        ASSERT_NE(item, nullptr) << name;
        emit Program->Tray().Menu()->aboutToShow();
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
    }

    FakeTaskCommands FakeCommands;
};

TEST_F(TrayStart, TheWindowIsBuiltAtStartOnlyWhenItIsToBeSeen) {
    struct Case {
        int runMinimized;
        int minimizeToTray;
        bool trayAvailable;
        bool window;
        bool minimized;
    } const cases[] = {
        {0, 0, true, true, false},  {0, 1, true, true, false},
        {1, 0, true, true, true},   // minimized to the taskbar
        {1, 1, false, true, true},  // no tray to go to: the taskbar is the only way back
        {1, 1, true, false, false}, // in the tray only
    };
    Write({TTask("Dentist", "", Now + 5)});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.runMinimized << c.minimizeToTray << c.trayAvailable);
        Close();
        Settings->WriteRegInteger(Keys::RunMinimized, c.runMinimized);
        Settings->WriteRegInteger(Keys::MinimizeToTray, c.minimizeToTray);
        TrayAvailable = c.trayAvailable;
        OpenWithoutWindow();
        Program->ShowAtStart();
        // Whether there is a tray is asked from the event loop.
        QCoreApplication::processEvents();
        ASSERT_EQ(Program->HasWindow(), c.window);
        if (c.window) {
            EXPECT_TRUE(Program->Window().isVisible());
            EXPECT_EQ(Program->Window().isMinimized(), c.minimized);
        }
    }
}

TEST_F(TrayStart, TheTickFlashesAndTheTooltipNamesTheComingTaskWithoutAWindow) {
    Settings->WriteRegInteger(Keys::FlashingTrayIcon, 1);
    Settings->WriteRegInteger(Keys::EnhancedTooltip, 1);
    std::vector<TTask> tasks{TTask("soon", "", Now + 1.5), TTask("due", "", Now + 0.25)};
    tasks[1].ToHot = 0.0; // never listed as Hot before it falls due
    Write(tasks);
    StartIntoTray();
    EXPECT_TRUE(Program->Status().Hot().IsEmpty());
    EXPECT_TRUE(Program->Tray().Icon().Hint().contains("due"))
        << Program->Tray().Icon().Hint().toStdString();

    Clock.Set(Now + 0.75); // "soon" within a day of its activation; "due" falls due
    Tick().TimerTimer();
    EXPECT_EQ(Program->Status().Hot().Ids(),
              (std::vector<int32_t>{Tasks()[0]->ID, Tasks()[1]->ID}));
    EXPECT_TRUE(Program->Tray().Icon().IsFlashing());
    // The reminder shows in a window of its own; the main window stays unbuilt.
    EXPECT_EVENTUALLY(Program->ReminderWindows().Windows().size() == 1u);
    EXPECT_EQ(Program->ReminderWindows().Windows().front()->parentWidget(), nullptr);
    EXPECT_FALSE(Program->HasWindow());

    // Answered with OK: the task ends, the lists and the tooltip move on, still no window.
    TMsgFrm* reminder = Program->ReminderWindows().Windows().front();
    auto* ok = reminder->findChild<QToolButton*>("BitBtn1");
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_EVENTUALLY(Tick().OpenReminders() == 0);
    EXPECT_TRUE(Tasks()[1]->Ended);
    EXPECT_EQ(Program->Status().Hot().Ids(), std::vector<int32_t>{Tasks()[0]->ID});
    EXPECT_TRUE(Program->Tray().Icon().Hint().contains("soon"))
        << Program->Tray().Icon().Hint().toStdString();
    EXPECT_FALSE(Program->HasWindow());

    // Once shown, the window lists what the tray knew.
    TrayItem("MnuItmShow");
    ASSERT_TRUE(Program->HasWindow());
    EXPECT_TRUE(Program->Window().isVisible());
    auto* hot = Program->Window().findChild<QTreeView*>("lvHot");
    ASSERT_EQ(hot->model()->rowCount(), 1);
    EXPECT_EQ(hot->model()->index(0, 0).data().toString(), "soon");
}

TEST_F(TrayStart, ATaskAddedToFallDueWithinTheTickIsMetOnItsSecond) {
    Write({});
    StartIntoTray();
    Tick().TimerTimer();
    ASSERT_EQ(Tick().Timer().interval(), 10000);
    Program->Commands().Add(std::make_unique<TTask>("in two seconds", "", Now + 2.0 / 86400),
                            false);
    EXPECT_EVENTUALLY(Tick().Timer().interval() < 10000);
    EXPECT_TRUE(Tick().Timer().isActive());
    EXPECT_NEAR(Tick().Timer().interval(), 2000, 1);
}

TEST_F(TrayStart, BeforeSleepTheTasksAreSavedAndTheNextReminderIsArmed) {
    FakeWakeAlarm alarm;
    Wake = &alarm;
    const TDateTime tomorrow = Now + 1.0;
    const QString armed = "Arm " + ToQDateTime(tomorrow).toString(Qt::ISODate);
    Write({TTask("Dentist", "", tomorrow)});
    StartIntoTray();
    EXPECT_EVENTUALLY(alarm.Calls == QStringList{armed});

    // The file is written again before sleep, whatever happened to it meanwhile.
    ASSERT_TRUE(QFile::remove(File->FilePath()));
    Program->PrepareForSleep();
    EXPECT_TRUE(QFile::exists(File->FilePath()));
    EXPECT_EQ(alarm.Calls, (QStringList{armed, armed}));
}

TEST_F(TrayStart, AReminderThatAsksForTheEditorBuildsTheWindowForIt) {
    Write({TTask("due", "", Now)});
    StartIntoTray();
    Tick().TimerTimer();
    EXPECT_EVENTUALLY(Program->ReminderWindows().Windows().size() == 1u);
    bool editorOpened = false;
    ModalAnswerer editor("MindlarkAddForm", [&](QDialog* dialog) {
        editorOpened = true;
        dialog->reject();
    });
    QAction* edit = Program->ReminderWindows().Windows().front()->findChild<QAction*>("EditTask");
    ASSERT_NE(edit, nullptr);
    edit->trigger();
    EXPECT_EVENTUALLY(editorOpened);
    EXPECT_TRUE(Program->HasWindow());
}

TEST_F(TrayStart, TheTraysDialogsAndExitNeedNoWindow) {
    Settings->WriteRegInteger(Keys::ConfirmExit, 1);
    Write({});
    StartIntoTray();
    QSignalSpy ended(Program.get(), &TrayProgram::Ended);

    for (const char* dialog : {"MindlarkSettingsForm", "MindlarkAboutForm"}) {
        SCOPED_TRACE(dialog);
        ModalAnswerer answer(dialog, [](QDialog* open) { open->reject(); });
        TrayItem(dialog == std::string("MindlarkSettingsForm") ? "MnuItmSettings" : "MnuItmAbout");
        EXPECT_TRUE(answer.Seen);
        EXPECT_FALSE(Program->HasWindow());
    }

    // Exit asks as the window's would; No keeps the program running.
    for (const auto button : {QMessageBox::No, QMessageBox::Yes}) {
        ModalAnswerer question(button);
        TrayItem("MnuItmExit");
        EXPECT_TRUE(question.Seen);
        EXPECT_EQ(question.Text, "Do You really want to exit now?");
        EXPECT_EQ(ended.count(), button == QMessageBox::Yes ? 1 : 0);
    }
    EXPECT_FALSE(Program->HasWindow());

    // A session that ends asks nothing.
    Program->EndWithoutQuestion();
    EXPECT_EQ(ended.count(), 2);
    EXPECT_FALSE(Program->HasWindow());
}

} // namespace

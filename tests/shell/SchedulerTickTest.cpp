// What the tick changes in the window: the reminder windows, the flashing tray icon and the
// status bar, under a clock the test moves.
#include "AnimatedTrayIcon.h"
#include "EventuallyTrue.h"
#include "FakeTaskCommands.h"
#include "SettingsKeys.h"
#include "TrayProgramFixture.h"
#include "reminders/MsgFrm.h"

#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTreeView>

namespace {

const TDateTime Now = EncodeDateTime(2024, 5, 15, 12);

class TickInTheWindow : public TrayProgramFixture {
protected:
    TickInTheWindow() : TrayProgramFixture(Now) { Commands = &FakeCommands; }

    // Reads the names through the view's own model, so the result is what the Hot list shows, top
    // row first.
    QStringList HotNames() {
        QStringList names;
        auto* hot = Form->findChild<QTreeView*>("lvHot");
        for (int row = 0; row < hot->model()->rowCount(); ++row)
            names << hot->model()->index(row, 0).data().toString();
        return names;
    }

    FakeTaskCommands FakeCommands;
};

TEST_F(TickInTheWindow, RemindersAppearOnceTheTickIsOverAndHoldTheirTasks) {
    // Both tasks count as due: the first fell due 86.4 seconds ago, the second falls due exactly
    // now, the boundary case.
    Write({TTask("first", "", Now - 0.001), TTask("second", "", Now)});
    Open();
    Tick().TimerTimer();
    EXPECT_EQ(Tick().OpenReminders(), 2);
    // The tick already counts two open reminders here, but their windows come later, which is why
    // the next check waits.
    EXPECT_TRUE(Form->findChildren<TMsgFrm*>().isEmpty());

    EXPECT_EVENTUALLY(Tasks()[0]->InUse && Tasks()[1]->InUse);
    EXPECT_EQ(Form->findChildren<TMsgFrm*>().size(), 2);
    EXPECT_EQ(Program->ReminderWindows().Windows().size(), 2u);
    // Tasks already in use get no second reminder from a further tick, so the count stays at 2.
    Tick().TimerTimer();
    EXPECT_EQ(Tick().OpenReminders(), 2);
}

TEST_F(TickInTheWindow, ANewlyHotTaskReachesTheHotListAndFlashesWhenThatIsWanted) {
    for (bool flashing : {false, true}) {
        Close();
        // The first round leaves the clock at Now + 0.75, where the task would be Hot as soon as
        // the program opens.
        Clock.Set(Now);
        Settings->WriteRegInteger(Keys::FlashingTrayIcon, flashing ? 1 : 0);
        Write({TTask("soon", "", Now + 1.5)});
        Open();
        EXPECT_TRUE(HotNames().isEmpty());
        Clock.Set(Now + 0.75); // within a day of its activation now
        Tick().TimerTimer();
        EXPECT_EQ(HotNames(), QStringList{"soon"});
        EXPECT_EQ(Program->Tray().Icon().IsFlashing(), flashing);

        // Listed already: not newly Hot, so the flashing is not started again.
        Program->Status().StopFlashing();
        Tick().TimerTimer();
        EXPECT_FALSE(Program->Tray().Icon().IsFlashing());
    }
}

TEST_F(TickInTheWindow, AFailureShowsInTheStatusBar) {
    TTask task("bad shutdown", "", Now);
    task.Command = std::string(ShutdownMarker) + "soon";
    Write({task});
    Open();
    Tick().TimerTimer();
    EXPECT_TRUE(Form->statusBar()->currentMessage().contains("bad shutdown"));
}

} // namespace

// The wake alarm follows the book: the earliest coming reminder that may fire is armed, and a
// change of the tasks or the setting moves it. The alarm is a recording fake, the time a
// fixed clock.
#include "WakePlanner.h"
#include "DataFolderFixture.h"
#include "DateTimeConversion.h"
#include "FakeWakeAlarm.h"
#include "SettingsKeys.h"
#include "TaskBook.h"
#include "TaskCommands.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

namespace {

TDateTime At(int day, int hour, int minute = 0) {
    return EncodeDateTime(2026, 3, day, hour, minute, 0);
}

const TDateTime Now = At(10, 12);

QString Armed(TDateTime when) {
    return QStringLiteral("Arm ") + ToQDateTime(when).toString(Qt::ISODate);
}

class WakePlanning : public DataFolderFixture {
protected:
    WakePlanning() : DataFolderFixture(Now) {}

    void Open(const std::vector<TTask>& tasks) {
        Write(tasks);
        Book = std::make_unique<TaskBook>(*File, Clock);
        ASSERT_TRUE(Book->Load().ok);
        Commands = std::make_unique<TaskCommands>(*Book, Clock, Settings.get());
        Planner = std::make_unique<WakePlanner>(*Book, Alarm, *Settings, Clock);
        QObject::connect(Commands.get(), &TaskCommands::TaskChanged, Planner.get(),
                         &WakePlanner::Rearm);
    }

    // Waits for the planner's queued look at the book to set the alarm as expected.
    bool ArmedLast(const QString& expected) {
        return QTest::qWaitFor(
            [&] { return !Alarm.Calls.isEmpty() && Alarm.Calls.last() == expected; }, 5000);
    }

    // The task's Activation as the book loaded it (the file keeps it to the millisecond).
    TDateTime Activation(const char* name) const {
        for (const auto& task : Book->Tasks())
            if (task->Name == name)
                return task->Activation;
        ADD_FAILURE() << name;
        return 0.0;
    }

    FakeWakeAlarm Alarm;
    std::unique_ptr<TaskBook> Book;
    std::unique_ptr<TaskCommands> Commands;
    std::unique_ptr<WakePlanner> Planner;
};

TEST_F(WakePlanning, WakesForTheEarliestTaskThatCanFire) {
    struct Case {
        const char* what;
        void (*change)(TTask&);
    };
    // Each of these tasks comes first but is not one to wake for; "Later" is.
    const Case cases[] = {
        {"in the Trash", [](TTask& t) { t.Removed = true; }},
        {"ended", [](TTask& t) { t.Ended = true; }},
        {"held by a reminder", [](TTask& t) { t.InUse = true; }},
        {"deleted for good", [](TTask& t) { t.ID = -10; }},
        {"never due", [](TTask& t) { t.Activation = 0.0; }},
        {"excepted by the user", [](TTask& t) { t.NoWake = true; }},
        {"already past", [](TTask& t) { t.Activation = Now - 1.0 / 24; }},
    };
    Open({TTask("Later", "", At(12, 8)), TTask("Sooner", "", At(11, 7, 30))});
    TTask& sooner = *Book->Tasks()[1];
    const TDateTime later = Activation("Later");
    EXPECT_EQ(Planner->NextWake(Now), sooner.Activation);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTask saved = sooner;
        c.change(sooner);
        EXPECT_EQ(Planner->NextWake(Now), later);
        sooner = saved;
    }
    Planner->Plan();
    EXPECT_EQ(Alarm.Calls, QStringList{Armed(sooner.Activation)});
    Planner->Plan();
    EXPECT_EQ(Alarm.Calls.size(), 1) << "an unchanged alarm is not sent again";
}

TEST_F(WakePlanning, AChangedExceptedOrRemovedTaskMovesTheAlarm) {
    Open({TTask("Later", "", At(12, 8)), TTask("Sooner", "", At(11, 7, 30))});
    const QString sooner = Armed(Activation("Sooner"));
    const QString later = Armed(Activation("Later"));
    Planner->Plan();
    ASSERT_EQ(Alarm.Calls.last(), sooner);

    // A new task that comes first.
    auto added = std::make_unique<TTask>("Added", "", At(10, 18));
    Commands->Add(std::move(added), false);
    ASSERT_TRUE(ArmedLast(Armed(At(10, 18))));

    // The user excepts it in the editor.
    const int32_t addedId = Book->Tasks().back()->ID;
    std::optional<TTask> edited = Commands->BeginEdit(addedId);
    ASSERT_TRUE(edited);
    edited->NoWake = true;
    Commands->FinishEdit(addedId, &*edited);
    ASSERT_TRUE(ArmedLast(sooner));

    // The first of the rest goes to the Trash.
    Commands->MoveToTrash({Book->Tasks()[1]->ID});
    ASSERT_TRUE(ArmedLast(later));

    // The last one is deleted: nothing is left to wake for.
    Commands->DeleteForGood({Book->Tasks()[0]->ID});
    ASSERT_TRUE(ArmedLast(QStringLiteral("Disarm")));
}

TEST_F(WakePlanning, NothingIsArmedWithTheSettingOffOrWhereWakingIsNotAvailable) {
    Open({TTask("Sooner", "", At(11, 7, 30))});
    const QString sooner = Armed(Activation("Sooner"));
    Settings->WriteRegInteger(Keys::WakeForReminders, 0);
    Planner->Plan();
    EXPECT_EQ(Alarm.Calls, QStringList{"Disarm"});
    EXPECT_EQ(Alarm.AvailabilityQuestions, 0) << "the helper is not even asked";

    Settings->WriteRegInteger(Keys::WakeForReminders, 1);
    Planner->Plan();
    EXPECT_EQ(Alarm.Calls.last(), sooner);
    Settings->WriteRegInteger(Keys::WakeForReminders, 0);
    Planner->Rearm();
    ASSERT_TRUE(ArmedLast(QStringLiteral("Disarm")));

    Settings->WriteRegInteger(Keys::WakeForReminders, 1);
    Planner->Plan();
    EXPECT_EQ(Alarm.Calls.last(), sooner);
    // The helper turned out not to hold the capability.
    Alarm.Available = false;
    Planner->Plan();
    EXPECT_EQ(Alarm.Calls.last(), "Disarm");
}

TEST_F(WakePlanning, WithNothingToWakeForTheHelperIsNotAsked) {
    Open({TTask("Past", "", At(9, 8))});
    Planner->Plan();
    EXPECT_EQ(Alarm.AvailabilityQuestions, 0);
    EXPECT_EQ(Alarm.Calls, QStringList{"Disarm"});
}

TEST_F(WakePlanning, BeforeSleepTheAlarmIsSentAgainAndItsTakingReported) {
    Open({TTask("Sooner", "", At(11, 7, 30))});
    const QString sooner = Armed(Activation("Sooner"));
    Planner->Plan();
    EXPECT_TRUE(Planner->PrepareForSleep());
    EXPECT_EQ(Alarm.Calls, (QStringList{sooner, sooner}))
        << "a helper that ended meanwhile would hold nothing";
    Alarm.Takes = false;
    EXPECT_FALSE(Planner->PrepareForSleep());
    // Time moves on past the task while the program runs: before sleep nothing is armed.
    Clock.Set(At(11, 9));
    Alarm.Calls.clear();
    EXPECT_TRUE(Planner->PrepareForSleep());
    EXPECT_EQ(Alarm.Calls, QStringList{"Disarm"});
}

} // namespace

#include "sync/SyncedFields.h"

#include <gtest/gtest.h>

// What travels is every stored field but the ID and the UID; applying it gives the same task,
// line breaks, Polish letters and the reminder's progress included.
TEST(SyncedFields, ApplyingTheTextGivesTheSameFieldsAndKeepsIdAndUid) {
    TTask from("Zażółć gęślą jaźń", "Line one\r\nLine two", EncodeDateTime(2026, 12, 16, 9, 30));
    from.ID = 7;
    from.UID = "from-uid";
    from.Stop = EncodeDateTime(2027, 1, 31, 0, 0);
    from.CycleMode = 2;
    from.Cycle_1 = 31;
    from.Cycle_2 = 1;
    from.NoWeekend = 1;
    from.Activation = EncodeDateTime(2026, 12, 31, 9, 30);
    from.Accepted = EncodeDateTime(2026, 11, 30, 9, 30);
    from.Snoozed = true;
    from.Command = "shutdown";
    from.Removed = true;
    const std::string text = SyncedText(from);
    EXPECT_EQ(text.find("ID="), std::string::npos);
    EXPECT_EQ(text.find("from-uid"), std::string::npos);

    TTask to;
    to.ID = 3;
    to.UID = "to-uid";
    ApplySyncedText(text, to);
    EXPECT_EQ(to.ID, 3);
    EXPECT_EQ(to.UID, "to-uid");
    EXPECT_EQ(SyncedText(to), text);
    EXPECT_EQ(to.Name, from.Name);
    EXPECT_EQ(to.Text, from.Text);
    EXPECT_EQ(to.Cycle_1, 31);
    EXPECT_TRUE(to.Snoozed);
    EXPECT_TRUE(to.Removed);
    EXPECT_NEAR(to.Activation, from.Activation, 1.0 / 86400000.0); // 15 digits: under 1 ms
}

TEST(SyncedFields, AnOpenReminderIsNoChangeOfTheTask) {
    TTask task("Call", "", EncodeDateTime(2026, 12, 16, 9, 0));
    const std::string before = SyncedText(task);
    task.InUse = true; // its reminder window is open here
    EXPECT_EQ(SyncedText(task), before);
    task.Snoozed = true; // postponed: that is shared
    EXPECT_NE(SyncedText(task), before);
}

// Whether this computer wakes for a task is its own choice: it neither travels nor is undone
// by a change that comes from another machine.
TEST(SyncedFields, NoWakeStaysOnThisMachine) {
    TTask from("Dentist", "", EncodeDateTime(2026, 12, 16, 9, 30));
    from.NoWake = true;
    const std::string text = SyncedText(from);
    EXPECT_EQ(text.find("NoWake"), std::string::npos);

    for (const bool here : {true, false}) {
        TTask to("Before the change");
        to.NoWake = here;
        ApplySyncedText(text, to);
        EXPECT_EQ(to.NoWake, here);
        EXPECT_EQ(to.Name, "Dentist");
    }
}

/*
 * Checks the questions asked of the task list: which tasks are hot, which one comes next, which
 * has a given ID and which state image a task shows. The clock is fixed at noon, and activations
 * are given as days before or after it. The lists are built by Tasks, which makes each ID equal to
 * the position, so results can be compared by pointer with the list's own entries.
 */
#include "CycleTestSupport.h"

#include "storage/ClipboardText.h"
#include "task/TaskQueries.h"

#include <gtest/gtest.h>

namespace {

const TDateTime Now = At(2024, 5, 15, 12);

// A plain new record has ID -1, so it gets a usable one here. Times count in days: Now + 0.5 is
// twelve hours ahead.
TTask Due(TDateTime activation, double toHot = 1.0) {
    TTask task("t", "", activation);
    task.ID = 0;
    task.ToHot = toHot;
    return task;
}

// Both rules refuse a task that is ended, held by a window or due later than its lead time. The
// loose one still accepts a task in the Trash, one with ID -10, one without activation, and an
// overdue one that should not be reminded.
TEST(TaskQueries, HotRules) {
    struct Case {
        const char* what;
        TTask task;
        bool full, loose;
    };
    auto with = [](TTask t, auto change) {
        change(t);
        return t;
    };
    const Case cases[] = {
        {"due within a day", Due(Now + 0.5), true, true},
        {"due later than ToHot", Due(Now + 2), false, false},
        {"a longer lead time", Due(Now + 2, 3.0), true, true},
        {"overdue stays hot", Due(Now - 3), true, true},
        {"overdue with DontRemindWhenOvertime",
         with(Due(Now - 3), [](TTask& t) { t.DontRemindWhenOvertime = true; }), false, true},
        {"no activation", Due(0.0), false, true},
        {"ended", with(Due(Now), [](TTask& t) { t.Ended = true; }), false, false},
        {"held by a window", with(Due(Now), [](TTask& t) { t.InUse = true; }), false, false},
        {"in the Trash", with(Due(Now), [](TTask& t) { t.Removed = true; }), false, true},
        {"deleted for good", with(Due(Now), [](TTask& t) { t.ID = -10; }), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsHotForRebuild(c.task, Now), c.full) << c.what;
        EXPECT_EQ(IsTaskHot(c.task, Now), c.loose) << c.what;
    }
}

TaskList Tasks(std::initializer_list<TTask> tasks) {
    TaskList list;
    for (const TTask& t : tasks) {
        list.push_back(std::make_unique<TTask>(t));
        // The size is read after the push, so the first task gets ID 0.
        list.back()->ID = static_cast<int32_t>(list.size() - 1);
    }
    return list;
}

// Two tasks tie at one day ahead and the lower position wins. Each step then rules out further
// tasks by another flag until the last remains. Being due later than ToHot does not exclude a task
// here.
TEST(TaskQueries, NextTaskIsTheEarliestCandidateAndTheFirstOnATie) {
    TaskList list = Tasks({Due(Now + 2), Due(Now + 1), Due(Now + 1), Due(Now + 5)});
    EXPECT_EQ(FindNextTask(list, Now), list[1].get());

    list[1]->InUse = true;
    EXPECT_EQ(FindNextTask(list, Now), list[2].get());
    list[2]->Removed = true;
    list[0]->Ended = true;
    EXPECT_EQ(FindNextTask(list, Now), list[3].get());
}

// A task pasted from its copied text, as the paste command reads it.
TTask PastedCopy(const TTask& task) {
    TTask copy;
    std::string error;
    EXPECT_TRUE(ReadClipboardTask(FormatClipboardTask(task, '.'), copy, error)) << error;
    return copy;
}

TEST(TaskQueries, ACopyDueInTheSameMillisecondTiesWithItsOriginal) {
    // The copied text keeps 15 digits: find a minute whose pasted activation reads back a
    // little earlier than the original's, so a bit-exact comparison would pick the copy.
    TTask original = Due(0.0);
    TTask copy;
    for (int minute = 0; minute < 24 * 60; ++minute) {
        original.Activation = At(2024, 5, 16, minute / 60, minute % 60);
        copy = PastedCopy(original);
        if (copy.Activation < original.Activation)
            break;
    }
    // If no minute of the day showed the rounding, the checks below would prove nothing, so the
    // test stops here.
    ASSERT_LT(copy.Activation, original.Activation);
    ASSERT_EQ(DateTimeToMs(copy.Activation), DateTimeToMs(original.Activation));

    // Both orders are tried: within one millisecond the position alone must decide.
    TaskList list = Tasks({original, copy});
    EXPECT_EQ(FindNextTask(list, Now), list[0].get());
    list = Tasks({copy, original});
    EXPECT_EQ(FindNextTask(list, Now), list[0].get());

    // One millisecond still tells them apart.
    copy.Activation = MsToDateTime(DateTimeToMs(original.Activation) - 1);
    list = Tasks({original, copy});
    EXPECT_EQ(FindNextTask(list, Now), list[1].get());
}

// The activation 0.0 is the smallest number in the list but means no activation. It is not chosen
// at first, nor at the end when the other two are ruled out.
TEST(TaskQueries, OverdueTasksComeFirstUnlessTheyAreNotReminded) {
    TaskList list = Tasks({Due(Now + 1), Due(Now - 1), Due(0.0)});
    EXPECT_EQ(FindNextTask(list, Now), list[1].get());
    list[1]->DontRemindWhenOvertime = true;
    EXPECT_EQ(FindNextTask(list, Now), list[0].get());
    list[0]->ID = -10;
    EXPECT_EQ(FindNextTask(list, Now), nullptr);
}

// The ended task still has its repeat rule, so the image for ended must win over the one for
// repeating.
TEST(TaskQueries, FindByIdAndStateImage) {
    TaskList list = Tasks({Due(Now), Due(Now)});
    EXPECT_EQ(FindTaskById(list, 1), list[1].get());
    EXPECT_EQ(FindTaskById(list, 7), nullptr);

    TTask single = Due(Now);
    TTask cycle = CycleTask(Now, 1, 2, 1);
    TTask ended = cycle;
    ended.Ended = true;
    EXPECT_EQ(TaskStateImage(single), 1);
    EXPECT_EQ(TaskStateImage(cycle), 0);
    EXPECT_EQ(TaskStateImage(ended), 2);
}

} // namespace

/*
 * Runs MergeSyncedTexts over a table of edits made on two sides of one task. Each case starts both
 * copies from Base(), lets one lambda edit the local copy and another the remote one, and merges
 * their SyncedText forms. The merged text is then applied to a new task for checking. Where the
 * sides once agreed, the text of an untouched Base() goes in as the common state, which shows who
 * changed a field; otherwise that text is empty.
 */
#include "sync/TaskMerge.h"
#include "sync/SyncedFields.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Both copies and the common text come from separate calls, so the result has to be the same each
// time; otherwise a field that no lambda touched would look changed.
TTask Base() {
    TTask task("Report", "Bring the contract", EncodeDateTime(2026, 12, 1, 9, 0));
    task.CycleMode = 1;
    task.Cycle_1 = 3; // days
    task.Cycle_2 = 1;
    task.Activation = EncodeDateTime(2026, 12, 16, 9, 0);
    return task;
}

// Times travel as the task file writes them: 15 significant digits, well under a millisecond.
constexpr double Millisecond = 1.0 / 86400000.0;

const TDateTime Earlier = EncodeDateTime(2026, 12, 16, 8, 0);
const TDateTime Later = EncodeDateTime(2026, 12, 16, 8, 30);

struct MergeCase {
    const char* name;
    bool shared; // false: the two sides never agreed on the task
    std::function<void(TTask&)> local;
    std::function<void(TTask&)> remote;
    // One time stands for the whole side, not for a field. It decides when both sides changed
    // Name; a Name changed on one side only wins even if that side has the earlier time.
    TDateTime localChanged;
    TDateTime remoteChanged;
    std::function<void(const TTask&)> check;
};

} // namespace

TEST(TaskMerge, FieldByFieldTheChangedSideAndThenTheLaterChangeWin) {
    const TDateTime accepted = EncodeDateTime(2026, 12, 19, 9, 0);
    const TDateTime snoozed = EncodeDateTime(2026, 12, 16, 9, 10);
    const MergeCase cases[] = {
        {"only the other side changed the name", true, [](TTask&) {},
         [](TTask& t) { t.Name = "Report (theirs)"; }, Later, Earlier,
         [](const TTask& t) { EXPECT_EQ(t.Name, "Report (theirs)"); }},
        {"only this side changed the name", true, [](TTask& t) { t.Name = "Report (mine)"; },
         [](TTask&) {}, Earlier, Later, [](const TTask& t) { EXPECT_EQ(t.Name, "Report (mine)"); }},
        {"both changed the name, theirs later", true, [](TTask& t) { t.Name = "Mine"; },
         [](TTask& t) { t.Name = "Theirs"; }, Earlier, Later,
         [](const TTask& t) { EXPECT_EQ(t.Name, "Theirs"); }},
        {"both changed the name, mine later", true, [](TTask& t) { t.Name = "Mine"; },
         [](TTask& t) { t.Name = "Theirs"; }, Later, Earlier,
         [](const TTask& t) { EXPECT_EQ(t.Name, "Mine"); }},
        {"different fields on each side both stay", true,
         [](TTask& t) { t.Text = "Line one\r\nLine two"; }, [](TTask& t) { t.Sound = "bell.wav"; },
         Later, Earlier,
         [](const TTask& t) {
             EXPECT_EQ(t.Text, "Line one\r\nLine two");
             EXPECT_EQ(t.Sound, "bell.wav");
         }},
        {"an accept here outlasts a later postponement there", true,
         [&](TTask& t) { t.Activation = accepted; },
         [&](TTask& t) {
             t.Activation = snoozed;
             t.Snoozed = true;
         },
         Earlier, Later,
         [&](const TTask& t) {
             EXPECT_NEAR(t.Activation, accepted, Millisecond);
             // Only the other side set Snoozed, so a plain field-by-field merge would keep it
             // true. The flag follows the activation instead: 19 December wins over 16 December
             // 09:10, and the postponement's flag goes with it.
             EXPECT_FALSE(t.Snoozed);
         }},
        {"a postponement there moves the reminder here though this side renamed it", true,
         [](TTask& t) { t.Name = "Mine"; },
         [&](TTask& t) {
             t.Activation = snoozed;
             t.Snoozed = true;
         },
         Later, Earlier,
         [&](const TTask& t) {
             EXPECT_EQ(t.Name, "Mine");
             EXPECT_NEAR(t.Activation, snoozed, Millisecond);
             EXPECT_TRUE(t.Snoozed);
         }},
        {"an ended task stays ended", true,
         [](TTask& t) {
             t.Ended = true;
             t.Removed = true;
         },
         [&](TTask& t) { t.Activation = accepted; }, Earlier, Later,
         [](const TTask& t) {
             EXPECT_TRUE(t.Ended);
             EXPECT_TRUE(t.Removed);
         }},
        {"never shared: later change and later occurrence", false,
         [&](TTask& t) {
             t.Name = "Mine";
             t.Activation = accepted;
         },
         [&](TTask& t) {
             t.Name = "Theirs";
             t.Activation = snoozed;
         },
         Earlier, Later,
         [&](const TTask& t) {
             // Without a common text, Name comes from the side changed later, while Activation is
             // the later occurrence, 19 December, though it belongs to the side changed earlier.
             EXPECT_EQ(t.Name, "Theirs");
             EXPECT_NEAR(t.Activation, accepted, Millisecond);
         }},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTask local = Base();
        TTask remote = Base();
        c.local(local);
        c.remote(remote);
        const std::string merged =
            MergeSyncedTexts(c.shared ? SyncedText(Base()) : std::string(), SyncedText(local),
                             SyncedText(remote), c.localChanged, c.remoteChanged);
        // A default task rather than Base(), so that a start date lost in the merge is not hidden
        // by one already in place.
        TTask result;
        ApplySyncedText(merged, result);
        c.check(result);
        // Everything neither side touched is as it was.
        EXPECT_EQ(result.Cycle_1, 3);
        EXPECT_NEAR(result.Start, Base().Start, Millisecond);
    }
}

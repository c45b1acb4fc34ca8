/*
 * Checks how a task's command text is sorted into ordinary commands and shutdown requests, and
 * what follows from each. A request is the marker at the very start followed by a decimal code,
 * which becomes a set of flags. PrepareCommand settles the task's occurrence for a request and
 * says whether there is a command to run; RunCommand then hands the text to the command thread or
 * the flags to the shutdown. The services used here only record these calls, so the tests start no
 * program and shut nothing down.
 */
#include "CycleTestSupport.h"

#include "task/ShutdownRequest.h"
#include "task/TaskCommandRun.h"
#include "task/TaskCommandServices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::string Marker(ShutdownMarker);
const TDateTime Now = At(2024, 5, 15, 12);

// Being a request and having a code are separate questions. The marker followed by "1x" is still a
// request, only one without a code, while the marker after "run " makes no request at all.
TEST(ShutdownRequest, TheMarkerCountsOnlyAtTheStartAndTheCodeIsStrictlyDecimal) {
    struct Case {
        std::string command;
        std::optional<int32_t> code;
    };
    const Case cases[] = {
        {Marker + "17", 17},
        {Marker + "8", 8},
        {Marker + "-3", -3},
        {Marker + "+4", 4},
        {Marker + "", std::nullopt},
        {Marker + "1x", std::nullopt},
        {Marker + " 1", std::nullopt},
        {Marker + "0x10", std::nullopt},
        {Marker + "$10", std::nullopt},
        {Marker + "99999999999", std::nullopt},
        {"run " + Marker + "1", std::nullopt},
        {"\xE2\x80\xA2\xE2\x80\xA2 1", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShutdownCode(c.command), c.code) << c.command;
        // Searching backwards from position 0 can match only at position 0, which makes this a
        // test for the prefix.
        EXPECT_EQ(IsShutdownRequest(c.command), c.command.rfind(Marker, 0) == 0) << c.command;
    }
}

// The codes 1, 2, 4 and 8 each name one action and 16 adds force, so 17 is 16 + 1 and 24 is 16 +
// 8. Two actions at once, as in 3, give neither, and the 32 in 33 is ignored.
TEST(ShutdownRequest, FlagsFromCode) {
    using F = ShutdownFlag;
    struct Case {
        int32_t code;
        ShutdownFlags flags;
    };
    const Case cases[] = {
        {1, {F::sfSHUTDOWN}},
        {2, {F::sfPOWEROFF}},
        {4, {F::sfREBOOT}},
        {8, {F::sfLOGOFF}},
        {17, {F::sfSHUTDOWN, F::sfFORCE}},
        {24, {F::sfLOGOFF, F::sfFORCE}},
        {0, {}},
        {3, {}},
        {16, {F::sfFORCE}},
        {33, {F::sfSHUTDOWN}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(ShutdownFlags::FromCode(c.code) == c.flags) << c.code;
}

// The task was due at 11:00 and the clock shows 12:00. A request ends a single task, and only then
// can it go to the Trash; a daily task moves to 11:00 the next day. Ordinary commands leave the
// task untouched.
TEST(PrepareCommand, SettlesTheOccurrenceOfAShutdownRequest) {
    struct Case {
        const char* what;
        std::string command;
        int cycleMode;
        bool confirmEachCycle, moveToTrash;
        bool result, ended, removed;
        TDateTime activation, accepted;
    };
    const TDateTime start = At(2024, 5, 15, 11);
    const Case cases[] = {
        {"no command", "", 0, false, true, false, false, false, start, -1.0},
        {"an ordinary command", "editor notes.txt", 0, false, true, true, false, false, start,
         -1.0},
        {"shutdown, single task", Marker + "1", 0, false, false, true, true, false, start, -1.0},
        {"shutdown, single task to the Trash", Marker + "1", 0, false, true, true, true, true,
         start, -1.0},
        {"shutdown, repeating task moves on", Marker + "2", 1, false, true, true, false, false,
         At(2024, 5, 16, 11), -1.0},
        {"shutdown, repeating task confirming each cycle", Marker + "2", 1, true, false, true,
         false, false, At(2024, 5, 16, 11), At(2024, 5, 16, 11)},
        {"the marker later in the text", "echo " + Marker + "1", 0, false, true, true, false, false,
         start, -1.0},
    };
    for (const Case& c : cases) {
        // Repeating rows use unit 2, days, with a count of 1; single ones carry -1 and 0, the
        // values of no rule.
        TTask task = CycleTask(start, c.cycleMode, c.cycleMode ? 2 : -1, c.cycleMode ? 1 : 0);
        task.Command = c.command;
        // Accepted at -1.0 means that occurrences are not confirmed. A real time there switches
        // confirmation on, and the moved task must then confirm its new activation.
        task.Accepted = c.confirmEachCycle ? start : -1.0;
        EXPECT_EQ(PrepareCommand(task, c.moveToTrash, Now), c.result) << c.what;
        EXPECT_EQ(task.Ended, c.ended) << c.what;
        EXPECT_EQ(task.Removed, c.removed) << c.what;
        EXPECT_EQ(Show(task.Activation), Show(c.activation)) << c.what;
        EXPECT_EQ(task.Accepted, c.confirmEachCycle ? c.accepted : -1.0) << c.what;
    }
}

// The two results can be set from the test, to show that RunCommand passes a failure back to its
// caller.
class RecordingServices : public TaskCommandServices {
public:
    bool StartCommandThread(const TTask& task) override {
        Started.push_back(task.Command);
        return StartResult;
    }
    bool Shutdown(ShutdownFlags flags) override {
        Shutdowns.push_back(flags);
        return ShutdownResult;
    }
    std::vector<std::string> Started;
    std::vector<ShutdownFlags> Shutdowns;
    bool StartResult = true;
    bool ShutdownResult = true;
};

// One recorder serves all steps, so its lists grow from step to step. An empty command succeeds
// without reaching either service.
TEST(RunCommand, HandsTheCommandToTheWorkerOrTheShutdown) {
    RecordingServices services;
    TTask task;
    EXPECT_TRUE(RunCommand(task, services));
    EXPECT_TRUE(services.Started.empty() && services.Shutdowns.empty());

    task.Command = "notify-send hello";
    services.StartResult = false;
    EXPECT_FALSE(RunCommand(task, services));
    EXPECT_EQ(services.Started, std::vector<std::string>{"notify-send hello"});

    task.Command = Marker + "24";
    services.ShutdownResult = false;
    EXPECT_FALSE(RunCommand(task, services));
    services.ShutdownResult = true;
    EXPECT_TRUE(RunCommand(task, services));
    // The size is asserted first because the next check indexes the list.
    ASSERT_EQ(services.Shutdowns.size(), 2u);
    EXPECT_TRUE(services.Shutdowns[0] ==
                (ShutdownFlags{ShutdownFlag::sfLOGOFF, ShutdownFlag::sfFORCE}));

    // A code that is no number asks for nothing and fails.
    task.Command = Marker + "now";
    EXPECT_FALSE(RunCommand(task, services));
    EXPECT_EQ(services.Shutdowns.size(), 2u);
    EXPECT_EQ(services.Started.size(), 1u);
}

} // namespace

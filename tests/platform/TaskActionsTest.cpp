/*
 * Checks how a task's command text is turned into an action, with fakes in place of the session,
 * the document opener and the window minimizer. A command that starts with the shutdown marker
 * must reach the session as a single call; other text must go to the opener and leave the session
 * alone. The last test checks how a set of shutdown flags is combined into one number.
 */
#include "TaskActions.h"
#include "EventuallyTrue.h"
#include "FakeDocumentOpener.h"
#include "FakeSessionControl.h"
#include "FakeWindowMinimizer.h"
#include "TARGShutdown.h"
#include "task/Task.h"
#include "task/TaskCommandRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

struct TaskActionsTest : testing::Test {
    // The fixture shares these fakes with `actions`, so a test can read what was recorded. They
    // are declared first because `actions` is built from them.
    std::shared_ptr<FakeDocumentOpener> opener = std::make_shared<FakeDocumentOpener>();
    std::shared_ptr<FakeSessionControl> session = std::make_shared<FakeSessionControl>();
    TaskActions actions{CommandLauncher(opener, std::make_shared<FakeWindowMinimizer>()), session};

    bool Run(const std::string& command) {
        TTask task;
        task.Command = command;
        return RunCommand(task, actions);
    }
};

TEST_F(TaskActionsTest, ShutdownCodesReachTheSessionAsAsked) {
    // The digit in the call follows the 16 in the code: 2 gives "PowerOff 0" and 18 = 16 + 2 gives
    // "PowerOff 1". The code 3 = 2 + 1 gives neither Halt nor PowerOff but "LogOff 0", as 0 does.
    const struct {
        std::string code;
        std::string call;
    } cases[] = {
        {"17", "Halt 1"},    {"24", "LogOff 1"},   {"4", "Reboot 0"},
        {"2", "PowerOff 0"}, {"8", "LogOff 0"},    {"0", "LogOff 0"},
        {"3", "LogOff 0"},   {"18", "PowerOff 1"}, {"20", "Reboot 1"},
    };
    for (const auto& c : cases) {
        session->Calls.clear();
        EXPECT_TRUE(Run(std::string(ShutdownMarker) + c.code)) << c.code;
        EXPECT_EQ(session->Calls, std::vector<std::string>{c.call}) << c.code;
    }

    // A refusal by the session must come back as the result of the command.
    session->Accept = false;
    EXPECT_FALSE(Run(std::string(ShutdownMarker) + "1"));
}

TEST_F(TaskActionsTest, ACodeThatIsNotDecimalOrNoCommandAsksNothing) {
    // The empty string here is a marker with no code after it, which fails, while a wholly empty
    // command below succeeds and does nothing.
    for (const char* code : {"1x", "", "0x10"})
        EXPECT_FALSE(Run(std::string(ShutdownMarker) + code)) << code;
    EXPECT_TRUE(Run(""));
    EXPECT_TRUE(session->Calls.empty());
    EXPECT_TRUE(opener->Opened().isEmpty());
}

TEST_F(TaskActionsTest, TheMarkerLaterInTheTextIsAnOrdinaryCommand) {
    QTemporaryDir dir;
    const QString document =
        dir.filePath(QString::fromStdString("note " + std::string(ShutdownMarker) + "17.txt"));
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_TRUE(Run(document.toStdString()));
    // The opener may be called after Run has returned, so the test waits for it before comparing.
    EXPECT_EVENTUALLY(!opener->Opened().isEmpty());
    EXPECT_EQ(opener->Opened(), QStringList{document});
    EXPECT_TRUE(session->Calls.empty());
}

TEST(TARGShutdownTest, ComposesTheExitFlagWord) {
    using enum ShutdownFlag;
    // Flags add up: sfSHUTDOWN with sfFORCE gives 5. sfLOGOFF adds nothing, so it gives the same 0
    // as an empty set.
    const struct {
        ShutdownFlags flags;
        uint32_t word;
    } cases[] = {
        {{sfSHUTDOWN, sfFORCE}, 5}, {{sfPOWEROFF}, 8}, {{sfREBOOT}, 2}, {{sfLOGOFF}, 0}, {{}, 0},
    };
    for (const auto& c : cases) {
        FakeSessionControl session;
        TARGShutdown shutdown(session);
        shutdown.Flags = c.flags;
        shutdown.Set_shutdown_flags();
        EXPECT_EQ(shutdown.ExitFlags(), c.word);
    }
}

} // namespace

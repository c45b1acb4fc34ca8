// The processes a launcher starts, found through /proc.
#include "ProcessFamily.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <csignal>
#include <unistd.h>

TEST(ProcessFamilyTest, FindsTheProcessesALauncherStartsAndKeepsThemAfterItEnds) {
    QProcess launcher;
    // The shell starts a child and names it, as xdg-open starts the handler.
    launcher.start("sh", {"-c", "sleep 30 & echo $!; wait"});
    ASSERT_TRUE(launcher.waitForStarted(5000));
    ASSERT_TRUE(launcher.waitForReadyRead(5000));
    const qint64 child = launcher.readLine().trimmed().toLongLong();
    ASSERT_GT(child, 0);

    ProcessFamily family(launcher.processId());
    EXPECT_TRUE(family.Contains(launcher.processId()));
    EXPECT_FALSE(family.Contains(child));
    family.Refresh();
    EXPECT_TRUE(family.Contains(child));
    EXPECT_FALSE(family.Contains(::getpid()));
    EXPECT_FALSE(family.Contains(1));

    launcher.kill();
    launcher.waitForFinished(5000);
    family.Refresh(); // the orphan has another parent now, and is still one of them
    EXPECT_TRUE(family.Contains(child));
    ::kill(static_cast<pid_t>(child), SIGKILL);
}

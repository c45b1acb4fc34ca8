// The tray program as a process: one copy per user, and an ending that saves.
#include "ProgramHome.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TaskFile.h"
#include "TrayDesktop.h"
#include "task/DateTime.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

class Program : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Home.MakeFolders()); }

    void TearDown() override {
        for (auto& process : Processes)
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
    }

    // `display` is an X display to show the windows on; without it they go nowhere.
    QProcess& Start(const QString& dataDir = {}, const QString& display = {}) {
        QProcessEnvironment env = Home.Environment();
        env.insert("QT_QPA_PLATFORM", display.isEmpty() ? "offscreen" : "xcb");
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        return StartIn(env, dataDir);
    }

    QProcess& StartIn(const QProcessEnvironment& env, const QString& dataDir = {}) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(MINDLARK_EXE,
                       {"--data-dir", dataDir.isEmpty() ? Home.filePath("data") : dataDir});
        EXPECT_TRUE(process->waitForStarted(10000));
        Processes.push_back(std::move(process));
        return *Processes.back();
    }

    // The running copy listens once it holds the single-instance lock.
    bool WaitUntilListening() {
        const QString socket = Home.filePath("runtime/MindlarkMutex-%1.socket").arg(::getuid());
        return QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 15000);
    }

    // Asks the program to end as a logout does; true when it ended by itself.
    static bool Terminate(QProcess& process) {
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        return process.waitForFinished(15000) && process.exitStatus() == QProcess::NormalExit;
    }

    ProgramHome Home;
    std::vector<std::unique_ptr<QProcess>> Processes;
};

TEST_F(Program, ASecondCopyHandsOverAndTerminationSavesTheTasks) {
    QFile tasks(Home.filePath("data/tasks.dat"));
    ASSERT_TRUE(tasks.open(QIODevice::WriteOnly));
    tasks.write("[Mindlark]\r\nVersion=0.9\r\n\r\n[Task 7]\r\nName=Water the plants\r\n"
                "Start=45427.5\r\nActivation=45427.5\r\n");
    tasks.close();

    QProcess& first = Start();
    ASSERT_TRUE(WaitUntilListening());

    QProcess& second = Start();
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);

    ASSERT_TRUE(tasks.open(QIODevice::ReadOnly));
    const QByteArray saved = tasks.readAll();
    EXPECT_TRUE(saved.startsWith("[Mindlark]\r\nVersion=1.0 beta 1\r\n\r\n[Task 0]\r\nID=0\r\n"
                                 "Name=Water the plants\r\n"))
        << saved.left(120).toStdString();
    EXPECT_TRUE(QFile::exists(Home.filePath("data/tasks.dat.bak")));
}

// Nothing at the start or the end may wait for a click when the session ends: not the
// message about a task file that cannot be read, not a save that fails.
TEST_F(Program, TerminationIsNeverHeldUpByAMessage) {
    // tasks.dat cannot be read: the start shows its error while the request comes.
    ASSERT_TRUE(QDir(Home.filePath("data")).mkdir("tasks.dat"));
    QProcess& unreadable = Start();
    ASSERT_TRUE(WaitUntilListening());
    EXPECT_TRUE(Terminate(unreadable));
    EXPECT_TRUE(QFileInfo(Home.filePath("data/tasks.dat")).isDir());
    ASSERT_TRUE(QDir(Home.filePath("data")).rmdir("tasks.dat"));

    // The new content cannot be written at the end: the tasks go to a side file.
    QFile tasks(Home.filePath("data/tasks.dat"));
    ASSERT_TRUE(tasks.open(QIODevice::WriteOnly));
    tasks.write("[Mindlark]\r\nVersion=1.0 beta 1\r\n\r\n[Task 0]\r\nName=Kept\r\n"
                "Start=45427.5\r\nActivation=45427.5\r\n");
    tasks.close();
    ASSERT_TRUE(QDir(Home.filePath("data")).mkdir("tasks.dat$"));
    QProcess& failing = Start();
    ASSERT_TRUE(WaitUntilListening());
    EXPECT_TRUE(Terminate(failing));
    const QStringList aside =
        QDir(Home.filePath("data")).entryList({"tasks.dat.unsaved-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(Home.filePath("data/" + aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains("Name=Kept"));
}

// Whenever the program is stopped, even killed half-way through its last save, tasks.dat
// holds every task and at most one temporary file is left behind.
TEST_F(Program, KilledAtAnyMomentItNeverLosesATask) {
    constexpr int Count = 10'000;
    TaskFile file(Home.filePath("data"));
    {
        TaskList tasks;
        for (int i = 0; i < Count; ++i)
            tasks.push_back(std::make_unique<TTask>("Task " + std::to_string(i), "text",
                                                    EncodeDateTime(2099, 1, 1 + i % 28, 9)));
        ASSERT_TRUE(file.SaveTasks(tasks));
    }
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::uniform_int_distribution<int> beforeTerm(0, 600), beforeKill(0, 60);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QProcess& program = Start();
        // The stimulus is the random moment itself, not a wait for something to happen.
        std::this_thread::sleep_for(std::chrono::milliseconds(beforeTerm(random)));
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(beforeKill(random)));
        ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
        ASSERT_TRUE(program.waitForFinished(15000));

        TaskList loaded;
        ASSERT_TRUE(file.LoadTasks(loaded, EncodeDateTime(2026, 1, 1)).ok);
        ASSERT_EQ(loaded.size(), size_t{Count});
        EXPECT_EQ(loaded.back()->Name, "Task " + std::to_string(Count - 1));
        const QStringList leftovers =
            QDir(Home.filePath("data")).entryList({"*$"}, QDir::Files | QDir::Hidden);
        EXPECT_LE(leftovers.size(), 1) << leftovers.join(' ').toStdString();
    }
}

TEST_F(Program, ADataFolderNamedForTheFirstTimeIsCreated) {
    const QString folder = Home.filePath("new/data folder");
    QProcess& program = Start(folder);
    ASSERT_TRUE(WaitUntilListening());
    EXPECT_TRUE(Terminate(program));
    EXPECT_TRUE(QFileInfo(folder + "/tasks.dat").isFile());
}

// The captions the desktop sees are the windows' own texts, with nothing appended: the show
// command and scripts find the windows by them. Runs the program on a private X server.
TEST_F(Program, CaptionsOnTheDesktopAreTheWindowsOwnTexts) {
    for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xwininfo"})
        if (!QFileInfo::exists(tool))
            GTEST_SKIP() << tool << " is not installed";
    QProcess server;
    // Without -noreset the server resets whenever its last client leaves, and a reset drops
    // every connection accepted in that moment: a probe by xwininfo ending just as the
    // program connects would leave the program with no display at all.
    server.start("/usr/bin/Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen",
                                   "0", "1280x1024x24"});
    ASSERT_TRUE(server.waitForStarted(10000));
    ASSERT_TRUE(server.waitForReadyRead(15000)); // the display number, once it listens
    const QString display = ":" + QString::fromLatin1(server.readLine().trimmed());

    // Due since noon 15 May 2024: its reminder opens at once.
    QFile tasks(Home.filePath("data/tasks.dat"));
    ASSERT_TRUE(tasks.open(QIODevice::WriteOnly));
    tasks.write("[Mindlark]\r\nVersion=0.9\r\n\r\n[Task 7]\r\nName=Water the plants\r\n"
                "Start=45427.5\r\nActivation=45427.5\r\n");
    tasks.close();
    Start({}, display);

    auto captions = [&display] {
        QProcess list;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        list.setProcessEnvironment(env);
        list.start("/usr/bin/xwininfo", {"-root", "-tree"});
        list.waitForFinished(10000);
        return QString::fromUtf8(list.readAllStandardOutput());
    };
    QString seen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            seen = captions();
            return seen.contains("Do You remember") && seen.contains("Mindlark 1.0 beta 1");
        },
        20000))
        << seen.toStdString();
    EXPECT_TRUE(seen.contains("\"Do You remember...\": (")) << seen.toStdString();
    EXPECT_TRUE(seen.contains("\"Mindlark 1.0 beta 1\": (")) << seen.toStdString();
    EXPECT_FALSE(seen.contains(QString::fromUtf8(" \xE2\x80\x94 Mindlark"))) << seen.toStdString();

    for (auto& process : Processes)
        process->kill();
    server.kill();
    server.waitForFinished(5000);
}

// Started with the session (start minimized, minimize to tray), the program docks its icon in
// the tray and builds no window until the icon is clicked: nothing flashes on the desktop.
TEST_F(Program, StartedIntoTheTrayItBuildsNoWindowUntilTheIconIsClicked) {
    TrayDesktop desktop;
    if (const QString missing = desktop.Start(); missing.endsWith("is not installed"))
        GTEST_SKIP() << missing.toStdString();
    else
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    {
        SettingsStore settings(Home.filePath("config/") + SettingsStore::OrganizationName + "/" +
                                   SettingsStore::ApplicationName + ".conf",
                               QSettings::IniFormat);
        settings.WriteRegInteger(Keys::RunMinimized, 1);
        settings.WriteRegInteger(Keys::MinimizeToTray, 1);
    }
    // Every window mapped on the display from now on is logged.
    ASSERT_TRUE(desktop.WatchMappedWindows());
    QProcess& program = StartIn(desktop.Environment(Home.Environment()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.Docked() == 1; }, TrayDesktop::TimeoutMs));
    // The icon answers from the program's event loop: the start-up is over, and whatever
    // it asked of the X server has been sent.
    QDBusMessage tooltip = QDBusMessage::createMethodCall(desktop.LastItem(), "/StatusNotifierItem",
                                                          "org.freedesktop.DBus.Properties", "Get");
    tooltip << "org.kde.StatusNotifierItem"
            << "ToolTip";
    const QDBusMessage read = desktop.Bus().Connection().call(tooltip, QDBus::Block, 10000);
    ASSERT_EQ(read.type(), QDBusMessage::ReplyMessage) << read.errorMessage().toStdString();
    const QString caption = QStringLiteral("Mindlark 1.0 beta 1");
    EXPECT_FALSE(desktop.WindowTree().contains(caption)) << desktop.WindowTree().toStdString();
    // Not even for a moment.
    EXPECT_EQ(desktop.MappedWindows(), 0) << desktop.MapLog().toStdString();

    // A click on the icon, as the tray host sends it.
    QDBusMessage click = QDBusMessage::createMethodCall(desktop.LastItem(), "/StatusNotifierItem",
                                                        "org.kde.StatusNotifierItem", "Activate");
    click << 10 << 10;
    const QDBusMessage answer = desktop.Bus().Connection().call(click, QDBus::Block, 10000);
    EXPECT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return desktop.WindowNamed(caption).contains("Map State: IsViewable"); },
        TrayDesktop::TimeoutMs))
        << desktop.WindowTree().toStdString();
    EXPECT_TRUE(Terminate(program));
}

} // namespace

// The tray program as a process: one copy per user, and an ending that saves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {

class Program : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Home.isValid());
        for (const char* folder : {"config", "runtime", "data"})
            ASSERT_TRUE(QDir(Home.path()).mkpath(folder));
        QFile::setPermissions(Home.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override {
        for (auto& process : Processes)
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
    }

    // `display` is an X display to show the windows on; without it they go nowhere.
    QProcess& Start(const QString& display = QString()) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", display.isEmpty() ? "offscreen" : "xcb");
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        env.insert("XDG_CONFIG_HOME", Home.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", Home.filePath("runtime"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(MINDLARK_EXE, {"--data-dir", Home.filePath("data")});
        EXPECT_TRUE(process->waitForStarted(10000));
        Processes.push_back(std::move(process));
        return *Processes.back();
    }

    // The running copy listens once it holds the single-instance lock.
    bool WaitUntilListening() {
        const QString socket = Home.filePath("runtime/MindlarkMutex-%1.socket").arg(::getuid());
        return QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 15000);
    }

    QTemporaryDir Home;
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

// The captions the desktop sees are the windows' own texts, with nothing appended: the show
// command and scripts find the windows by them. Runs the program on a private X server.
// Disabled while main.cpp still sets an application display name, which Qt appends to every
// caption that does not already end with it ("Do You remember... — Mindlark 1.0 beta 1").
TEST_F(Program, DISABLED_CaptionsOnTheDesktopAreTheWindowsOwnTexts) {
    for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xwininfo"})
        if (!QFileInfo::exists(tool))
            GTEST_SKIP() << tool << " is not installed";
    QProcess server;
    server.start("/usr/bin/Xvfb",
                 {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
    ASSERT_TRUE(server.waitForStarted(10000));
    ASSERT_TRUE(server.waitForReadyRead(15000)); // the display number, once it listens
    const QString display = ":" + QString::fromLatin1(server.readLine().trimmed());

    // Due since noon 15 May 2024: its reminder opens at once.
    QFile tasks(Home.filePath("data/tasks.dat"));
    ASSERT_TRUE(tasks.open(QIODevice::WriteOnly));
    tasks.write("[Mindlark]\r\nVersion=0.9\r\n\r\n[Task 7]\r\nName=Water the plants\r\n"
                "Start=45427.5\r\nActivation=45427.5\r\n");
    tasks.close();
    Start(display);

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

} // namespace

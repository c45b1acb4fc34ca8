// The real program as a Wayland client of a headless weston, on a private session bus with a
// notification server: a task that falls due reaches the desktop's notifications, the answer
// given there reaches tasks.dat, and the command line ends the program.
#include "AppTitle.h"
#include "DateTimeConversion.h"
#include "NotificationServerMock.h"
#include "TaskFile.h"
#include "task/Task.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int WaitMs = 30000;

TEST(WaylandProcess, ADueTaskIsNotifiedAndAnsweredFromTheNotification) {
    ASSERT_TRUE(qEnvironmentVariable("QT_QPA_PLATFORM").startsWith("wayland"))
        << "run this test through under-weston.sh";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString data = home.filePath("data");
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(QDir().mkpath(home.filePath("config")));

    NotificationServerMock desktop(QStringLiteral("wayland-process-bus"));
    QString started = desktop.StartBus();
    ASSERT_TRUE(started.isEmpty()) << started.toStdString();
    started = desktop.StartServer();
    ASSERT_TRUE(started.isEmpty()) << started.toStdString();

    // Due a minute ago: the program's first tick, two seconds after its start, fires it.
    TaskList tasks;
    tasks.push_back(std::make_unique<TTask>(
        "Call Ann", "About the report", FromQDateTime(QDateTime::currentDateTime().addSecs(-60))));
    ASSERT_TRUE(TaskFile(data).SaveTasks(tasks));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", desktop.Address());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(MINDLARK_EXE, {"--data-dir", data});
    ASSERT_TRUE(program.waitForStarted(WaitMs));

    // On Wayland a reminder goes to the notifications as well as to its window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.Notifies().empty(); }, WaitMs))
        << "no Notify call reached the notification server";
    const NotificationServerMock::Notification shown = desktop.Notifies().front();
    EXPECT_EQ(shown.Summary, "Call Ann");
    EXPECT_TRUE(shown.Body.contains("About the report")) << shown.Body.toStdString();
    EXPECT_EQ(shown.Hints.value("desktop-entry").toString(), QString::fromUtf8(AppId));
    EXPECT_TRUE(shown.Actions.contains("accept"));

    const uint id = 1; // the mock numbers its notifications from 1
    const QDBusMessage invoked = desktop.InvokeAction(id, QStringLiteral("accept"));
    ASSERT_EQ(invoked.type(), QDBusMessage::ReplyMessage) << invoked.errorMessage().toStdString();
    // The answer closes the notification; then the command line ends the program, which saves.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.Closes().empty(); }, WaitMs))
        << "the accepted notification was not closed";
    QProcess quit;
    quit.setProcessEnvironment(environment);
    quit.start(MINDLARK_EXE, {"quit"});
    ASSERT_TRUE(quit.waitForFinished(WaitMs));
    EXPECT_EQ(quit.exitCode(), 0) << quit.readAllStandardError().constData();
    ASSERT_TRUE(program.waitForFinished(WaitMs));
    EXPECT_EQ(program.exitCode(), 0);

    TaskList saved;
    ASSERT_TRUE(TaskFile(data).LoadTasks(saved, 0.0).ok);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(saved.front()->Ended); // a single task ends when its reminder is accepted
}

} // namespace

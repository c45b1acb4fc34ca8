// The version check of the program as a process: a build with tests asks the web host that
// MINDLARK_TEST_WEB_HOST names, so a test points it at a server of its own without a rebuild.
#include "AppTitle.h"
#include "ProgramHome.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>

namespace {

TEST(UpdateProcess, TheCheckAtStartAsksTheWebHostTheTestNames) {
    ASSERT_STRNE(TestWebHostVariable, "") << "a build with tests reads the test's web host";
    ProgramHome home;
    ASSERT_TRUE(home.MakeFolders());
    {
        SettingsStore settings(home.filePath("config/Quillon's Software/Mindlark.conf"),
                               QSettings::NativeFormat);
        settings.WriteRegInteger(Keys::CheckForNewerVersion, 1);
    }
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));

    QProcessEnvironment environment = home.Environment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // No session bus: the program runs without its bus interface, beside any other copy.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath("no-bus"));
    environment.insert(QString::fromLatin1(TestWebHostVariable),
                       QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(MINDLARK_EXE, {"--data-dir", home.filePath("data")});
    ASSERT_TRUE(program.waitForStarted(10000));

    const bool asked = server.waitForNewConnection(30000);
    QByteArray request;
    if (asked) {
        QTcpSocket* socket = server.nextPendingConnection();
        while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(10000))
            request += socket->readAll();
        // Nothing newer to offer: the check ends silently.
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->waitForBytesWritten(5000);
        socket->disconnectFromHost();
    }
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    EXPECT_TRUE(program.waitForFinished(15000));
    ASSERT_TRUE(asked) << "the program did not ask the test's web host";
    EXPECT_TRUE(request.startsWith("GET /version HTTP/1.1\r\n")) << request.toStdString();
}

} // namespace

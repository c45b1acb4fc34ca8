#pragma once

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A real HTTP server serving a folder: Debian's python3 http.server on 127.0.0.1 and a free
// port, started by the constructor and killed by the destructor. Started() tells whether it
// answered within the time-out.
//
// In Silent mode it is a server that accepts every connection and never answers (nor closes
// it), as a hung web server does; it ends by itself after two minutes at the latest.
class HttpServerProcess {
public:
    enum class Mode { Serve, Silent };

    explicit HttpServerProcess(const QString& directory, Mode mode = Mode::Serve,
                               int timeoutMs = 10000)
        : FPort(FreePort()) {
        FProcess.setStandardOutputFile(QProcess::nullDevice());
        FProcess.setStandardErrorFile(QProcess::nullDevice());
        if (mode == Mode::Serve)
            FProcess.start(QStringLiteral("/usr/bin/python3"),
                           {QStringLiteral("-m"), QStringLiteral("http.server"),
                            QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                            QString::number(FPort), QStringLiteral("--directory"), directory});
        else
            FProcess.start(
                QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QString::fromLatin1(SilentServer), QString::number(FPort)});
        if (!FProcess.waitForStarted(timeoutMs))
            return;
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired() && FProcess.state() == QProcess::Running) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, FPort);
            if (probe.waitForConnected(200)) {
                FStarted = true;
                return;
            }
            FProcess.waitForFinished(50); // a short pause that ends early if the server died
        }
    }

    ~HttpServerProcess() {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }

    HttpServerProcess(const HttpServerProcess&) = delete;
    HttpServerProcess& operator=(const HttpServerProcess&) = delete;

    bool Started() const { return FStarted; }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1").arg(FPort); }

    // A port nobody listens on right now.
    static quint16 FreePort() {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        return server.serverPort();
    }

private:
    static constexpr const char* SilentServer =
        "import socket, sys, time\n"
        "server = socket.socket()\n"
        "server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)\n"
        "server.bind(('127.0.0.1', int(sys.argv[1])))\n"
        "server.listen(16)\n"
        "server.settimeout(0.5)\n"
        "held = []\n"
        "end = time.monotonic() + 120\n"
        "while time.monotonic() < end:\n"
        "    try:\n"
        "        held.append(server.accept()[0])\n"
        "    except socket.timeout:\n"
        "        pass\n";

    quint16 FPort;
    QProcess FProcess;
    bool FStarted = false;
};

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
class HttpServerProcess {
public:
    explicit HttpServerProcess(const QString& directory, int timeoutMs = 10000)
        : FPort(FreePort()) {
        FProcess.setStandardOutputFile(QProcess::nullDevice());
        FProcess.setStandardErrorFile(QProcess::nullDevice());
        FProcess.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-m"), QStringLiteral("http.server"),
                        QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                        QString::number(FPort), QStringLiteral("--directory"), directory});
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
    quint16 FPort;
    QProcess FProcess;
    bool FStarted = false;
};

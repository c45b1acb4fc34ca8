#pragma once

#include "CalDavTestServer.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

// A second, independent CalDAV server: Debian's Xandikos (package xandikos) on 127.0.0.1 and
// a free port, with its storage in a temporary folder. Xandikos has no users of its own (it
// expects a proxy in front to check them): it serves one principal, /<user>/, made with its
// calendars folder at the first start (--autocreate), and takes any Authorization header.
class XandikosServer : public CalDavTestServer {
public:
    explicit XandikosServer(QString user) : FUser(std::move(user)), FPort(FreePort()) {}
    ~XandikosServer() override { Stop(); }

    XandikosServer(const XandikosServer&) = delete;
    XandikosServer& operator=(const XandikosServer&) = delete;

    QString Start(int timeoutMs = 20000) override {
        if (!FFolder.isValid())
            return QStringLiteral("no temporary folder: ") + FFolder.errorString();
        Stop();
        FProcess.setProcessChannelMode(QProcess::MergedChannels);
        FProcess.start(QStringLiteral("/usr/bin/xandikos"),
                       {QStringLiteral("--directory"), FFolder.filePath(QStringLiteral("data")),
                        QStringLiteral("--listen-address"), QStringLiteral("127.0.0.1"),
                        QStringLiteral("--port"), QString::number(FPort),
                        QStringLiteral("--current-user-principal"),
                        QStringLiteral("/%1/").arg(FUser), QStringLiteral("--autocreate")});
        if (!FProcess.waitForStarted(timeoutMs))
            return QStringLiteral("/usr/bin/xandikos did not start (is the package xandikos "
                                  "installed?): ") +
                   FProcess.errorString();
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired() && FProcess.state() == QProcess::Running) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, FPort);
            if (probe.waitForConnected(200))
                return {};
            FProcess.waitForFinished(50); // a short pause that ends early if the server died
        }
        const QString output = QString::fromLocal8Bit(FProcess.readAll());
        Stop();
        return QStringLiteral("Xandikos did not start on port %1: %2").arg(FPort).arg(output);
    }

    void Stop() override {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.terminate();
        if (!FProcess.waitForFinished(5000)) {
            FProcess.kill();
            FProcess.waitForFinished(5000);
        }
    }

    // /<user>/calendars/<name>/, made by an extended MKCOL (RFC 5689) as a calendar.
    QString CreateCalendar(const QString& name, QUrl& url) override {
        url = Url(QStringLiteral("/%1/calendars/%2/").arg(FUser, name));
        return MakeCalendar(QNetworkRequest(url));
    }

    bool ChecksPasswords() const override { return false; }

    QUrl Url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(FPort).arg(path));
    }
    quint16 Port() const { return FPort; }

    static quint16 FreePort() {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        return server.serverPort();
    }

private:
    QString FUser;
    quint16 FPort;
    QTemporaryDir FFolder;
    QProcess FProcess;
};

#pragma once

#include "CalDavTestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

// A real CalDAV server: Debian's Radicale (python3-radicale) on 127.0.0.1 and a free port,
// with its storage in a temporary folder, one user with a plain-text password, and each user
// allowed its own collections only. Over https when asked, with a self-signed certificate for
// 127.0.0.1 made by the openssl command (which nobody trusts unless told).
//
// Start and Stop may be called again and again: the port and the storage stay, so a test can
// stop the server, change something and start it again. The destructor stops it. Start,
// CreateCalendar and the constructor's preparation give "" when they worked, else why not.
class RadicaleServer : public CalDavTestServer {
public:
    enum class Transport { Http, Https };

    RadicaleServer(QString user, QString password, Transport transport = Transport::Http)
        : FUser(std::move(user)), FPassword(std::move(password)), FTransport(transport),
          FPort(FreePort()) {
        FPrepared = Prepare();
    }

    ~RadicaleServer() override { Stop(); }

    RadicaleServer(const RadicaleServer&) = delete;
    RadicaleServer& operator=(const RadicaleServer&) = delete;

    // Starts the server and waits until its port answers.
    QString Start(int timeoutMs = 20000) override {
        if (!FPrepared.isEmpty())
            return FPrepared;
        Stop();
        FProcess.setProcessChannelMode(QProcess::MergedChannels);
        FProcess.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-m"), QStringLiteral("radicale"),
                        QStringLiteral("--config"), FFolder.filePath(QStringLiteral("config"))});
        if (!FProcess.waitForStarted(timeoutMs))
            return QStringLiteral("/usr/bin/python3 did not start: ") + FProcess.errorString();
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
        return QStringLiteral("Radicale did not start on port %1 (is the package python3-radicale "
                              "installed?): %2")
            .arg(FPort)
            .arg(output);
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

    // Makes the calendar collection /<user>/<name>/ for tasks (VTODO) and puts its address in
    // `url`.
    QString CreateCalendar(const QString& name, QUrl& url) override {
        url = Url(QStringLiteral("/%1/%2/").arg(FUser, name));
        QNetworkRequest request(url);
        request.setRawHeader("Authorization",
                             "Basic " + (FUser + u':' + FPassword).toUtf8().toBase64());
        if (FTransport == Transport::Https) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.addCaCertificates(QSslCertificate::fromPath(CertificateFile()));
            request.setSslConfiguration(tls);
        }
        return MakeCalendar(request, "<C:supported-calendar-component-set><C:comp name=\"VTODO\"/>"
                                     "</C:supported-calendar-component-set>");
    }

    bool ChecksPasswords() const override { return true; }

    // The address of `path` on the server.
    QUrl Url(const QString& path) const {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                        .arg(FTransport == Transport::Https ? QStringLiteral("https")
                                                            : QStringLiteral("http"))
                        .arg(FPort)
                        .arg(path));
    }
    quint16 Port() const { return FPort; }
    QString CertificateFile() const { return FFolder.filePath(QStringLiteral("server.pem")); }
    // Radicale's own folder of collections.
    QString StorageFolder() const { return FFolder.filePath(QStringLiteral("collections")); }

    // A port nobody listens on right now.
    static quint16 FreePort() {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        return server.serverPort();
    }

private:
    QString Prepare() {
        if (!FFolder.isValid())
            return QStringLiteral("no temporary folder: ") + FFolder.errorString();
        QFile users(FFolder.filePath(QStringLiteral("users")));
        if (!users.open(QIODevice::WriteOnly) ||
            users.write((FUser + u':' + FPassword + u'\n').toUtf8()) < 0)
            return QStringLiteral("cannot write ") + users.fileName();
        users.close();
        QString tls = QStringLiteral("ssl = False\n");
        if (FTransport == Transport::Https) {
            QProcess openssl;
            openssl.start(QStringLiteral("openssl"),
                          {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                           "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                           FFolder.filePath(QStringLiteral("server-key.pem")), "-out",
                           CertificateFile()});
            if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
                return QStringLiteral("openssl could not make a certificate (is the openssl "
                                      "command installed?): ") +
                       openssl.errorString() + u' ' +
                       QString::fromLocal8Bit(openssl.readAllStandardError());
            tls = QStringLiteral("ssl = True\ncertificate = %1\nkey = %2\n")
                      .arg(CertificateFile(), FFolder.filePath(QStringLiteral("server-key.pem")));
        }
        QFile config(FFolder.filePath(QStringLiteral("config")));
        const QString text = QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n%2\n"
                                            "[auth]\ntype = htpasswd\nhtpasswd_filename = %3\n"
                                            "htpasswd_encryption = plain\ndelay = 0\n\n"
                                            "[rights]\ntype = owner_only\n\n"
                                            "[storage]\nfilesystem_folder = %4\n\n"
                                            "[web]\ntype = none\n\n"
                                            "[logging]\nlevel = critical\nmask_passwords = True\n")
                                 .arg(FPort)
                                 .arg(tls, users.fileName(), StorageFolder());
        if (!config.open(QIODevice::WriteOnly) || config.write(text.toUtf8()) < 0)
            return QStringLiteral("cannot write ") + config.fileName();
        return {};
    }

    QString FUser;
    QString FPassword;
    Transport FTransport;
    quint16 FPort;
    QTemporaryDir FFolder;
    QString FPrepared;
    QProcess FProcess;
};

#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <vector>

// A WebDAV server that answers what a test scripts (canned_dav.py, its path given by the
// test's MINDLARK_CANNED_DAV), for the answers a real server does not give on demand:
// failures, odd hrefs, a body sent a byte at a time, a server that dies mid-round. Start gives
// "" when the server runs; the collection /ann/tasks/ is then at Collection().
class CannedDavServer {
public:
    ~CannedDavServer() { Stop(); }

    QString Start(const QString& script) {
        if (!FFolder.isValid())
            return QStringLiteral("no temporary folder");
        Script({});
        FProcess.start(QStringLiteral("/usr/bin/python3"),
                       {script, FFolder.filePath(QStringLiteral("answers.json")),
                        FFolder.filePath(QStringLiteral("requests.jsonl"))});
        if (!FProcess.waitForStarted(10000))
            return FProcess.errorString();
        const QDeadlineTimer deadline(20000);
        QByteArray line;
        while (!line.endsWith('\n') && !deadline.hasExpired() &&
               FProcess.state() == QProcess::Running) {
            if (FProcess.canReadLine() || FProcess.waitForReadyRead(int(deadline.remainingTime())))
                line += FProcess.readLine();
        }
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() != 2 || words[0] != "ready")
            return QStringLiteral("no canned server: ") + QString::fromLocal8Bit(line) +
                   QString::fromLocal8Bit(FProcess.readAllStandardError());
        FCollection = QUrl(
            QStringLiteral("http://127.0.0.1:%1/ann/tasks/").arg(QString::fromLatin1(words[1])));
        return {};
    }

    void Stop() {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }

    // Writes the script: "METHOD PATH DEPTH" -> the answers in turn.
    void Script(const QJsonObject& answers) {
        QFile file(FFolder.filePath(QStringLiteral("answers.json")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(answers).toJson());
    }

    // Every request so far, as canned_dav.py logged it.
    std::vector<QJsonObject> Requests() const {
        QFile file(FFolder.filePath(QStringLiteral("requests.jsonl")));
        std::vector<QJsonObject> requests;
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.atEnd())
                requests.push_back(QJsonDocument::fromJson(file.readLine()).object());
        }
        return requests;
    }

    // The requests with this method so far.
    std::vector<QJsonObject> Requests(const QString& method) const {
        std::vector<QJsonObject> found;
        for (const QJsonObject& request : Requests())
            if (request["method"].toString() == method)
                found.push_back(request);
        return found;
    }

    QUrl Collection() const { return FCollection; }
    bool Running() const { return FProcess.state() == QProcess::Running; }

    static QJsonObject Answer(int status, const QString& body, const QJsonObject& headers = {}) {
        return QJsonObject{{"status", status}, {"body", body}, {"headers", headers}};
    }
    static QJsonObject Multistatus(const QString& body) {
        return Answer(207, "<?xml version=\"1.0\"?>" + body,
                      {{"Content-Type", "application/xml; charset=utf-8"}});
    }
    // The collection as a calendar, with or without a sync token.
    static QJsonObject Calendar(const QString& syncToken) {
        return Multistatus(
            "<D:multistatus xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
            "<D:response><D:href>/ann/tasks/</D:href><D:propstat><D:prop>"
            "<D:resourcetype><D:collection/><C:calendar/></D:resourcetype>" +
            (syncToken.isEmpty() ? QString() : "<D:sync-token>" + syncToken + "</D:sync-token>") +
            "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>"
            "</D:multistatus>");
    }
    // A complete listing (Depth 1) of the collection with these members: href -> etag.
    static QJsonObject Listing(const std::vector<std::pair<QString, QString>>& members) {
        QString body = "<D:multistatus xmlns:D=\"DAV:\">"
                       "<D:response><D:href>/ann/tasks/</D:href><D:propstat><D:prop>"
                       "<D:resourcetype><D:collection/></D:resourcetype></D:prop>"
                       "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>";
        for (const auto& [href, etag] : members)
            body += "<D:response><D:href>" + href +
                    "</D:href><D:propstat><D:prop><D:resourcetype/>"
                    "<D:getcontenttype>text/calendar</D:getcontenttype><D:getetag>" +
                    etag.toHtmlEscaped() +
                    "</D:getetag></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
                    "</D:response>";
        return Multistatus(body + "</D:multistatus>");
    }

private:
    QTemporaryDir FFolder;
    QProcess FProcess;
    QUrl FCollection;
};

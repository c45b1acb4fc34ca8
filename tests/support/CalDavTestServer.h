#pragma once

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

// A real CalDAV server a test starts on 127.0.0.1 (RadicaleServer, XandikosServer), so one
// test can run against each in turn. Start, Stop and CreateCalendar give "" when they worked,
// else why not; Start and Stop may be called again and again, the storage stays.
class CalDavTestServer {
public:
    virtual ~CalDavTestServer() = default;

    virtual QString Start(int timeoutMs = 20000) = 0;
    virtual void Stop() = 0;
    // Makes a calendar collection for tasks of the test's user and puts its address in `url`.
    virtual QString CreateCalendar(const QString& name, QUrl& url) = 0;
    // Whether the server checks a user's password (a test of a wrong one needs it).
    virtual bool ChecksPasswords() const = 0;

protected:
    // MKCOL of a calendar collection at the request's address, with `moreProps` inside its
    // <D:prop>; "" or why the server refused.
    static QString MakeCalendar(QNetworkRequest request, const QByteArray& moreProps = {}) {
        QNetworkAccessManager manager;
        request.setRawHeader("Content-Type", "application/xml; charset=utf-8");
        request.setTransferTimeout(20000);
        QNetworkReply* reply = manager.sendCustomRequest(
            request, "MKCOL",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<D:mkcol xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:set><D:prop>"
            "<D:resourcetype><D:collection/><C:calendar/></D:resourcetype>" +
                moreProps + "</D:prop></D:set></D:mkcol>");
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString error = reply->errorString();
        delete reply;
        if (status != 201)
            return QStringLiteral("MKCOL %1 gave %2: %3")
                .arg(request.url().toString())
                .arg(status)
                .arg(error);
        return {};
    }
};

#pragma once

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
};

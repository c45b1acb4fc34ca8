#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSaveFile>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

// Fetches one URL into a file in the background. The transfer writes to a temporary file
// next to the target and renames it over the target only when it is complete, so an aborted
// or failed transfer leaves nothing behind and never a half-written target.
//
// Requests go out with agent "Mindlark", accept "*/*" and no caching. Redirects are followed
// only when they keep the scheme (an https address is never downgraded to http). An HTTP
// error status such as 404 is a failure.
//
// A transfer during which nothing arrives for the transfer time-out (30 s unless set) ends
// with an error, so a server that accepts the connection and never answers cannot keep the
// caller waiting.
//
// Every signal arrives on the thread the getter lives on (the user-interface thread), after
// Get has returned.
class HttpGetter : public QObject {
    Q_OBJECT

public:
    explicit HttpGetter(QObject* parent = nullptr);
    // Aborts a transfer still running.
    ~HttpGetter() override;

    // Starts fetching `url` into `targetFile` and returns at once; a transfer still running
    // is aborted first.
    void Get(const QUrl& url, const QString& targetFile);
    // Stops the transfer, if any, without a signal; its temporary file is removed.
    void Abort();
    bool IsRunning() const { return FReply != nullptr; }
    // The longest wait for the next bytes; applies to the transfers started afterwards.
    void SetTransferTimeout(std::chrono::milliseconds timeout) { FTransferTimeout = timeout; }
    std::chrono::milliseconds TransferTimeout() const { return FTransferTimeout; }

signals:
    // Total size (-1 while unknown) and the bytes read so far.
    void Progress(qint64 total, qint64 read);
    // The transfer is complete and the file is in place.
    void DoneFile(const QString& fileName, qint64 size);
    void Error(const QString& text);

private:
    void ReplyReadyRead();
    void ReplyFinished();
    void Fail(const QString& text);

    QNetworkAccessManager FManager;
    QPointer<QNetworkReply> FReply;
    std::unique_ptr<QSaveFile> FFile;
    QString FTarget;
    qint64 FWritten = 0;
    std::chrono::milliseconds FTransferTimeout = std::chrono::seconds(30);
};

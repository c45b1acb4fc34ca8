#include "HttpGetter.h"

#include <QNetworkReply>
#include <QNetworkRequest>

HttpGetter::HttpGetter(QObject* parent) : QObject(parent) {
    // Only our own requests go through this manager; it must not keep anything between them.
    FManager.setCache(nullptr);
}

HttpGetter::~HttpGetter() {
    Abort();
}

void HttpGetter::Get(const QUrl& url, const QString& targetFile) {
    Abort();
    FTarget = targetFile;
    FWritten = 0;
    FFile = std::make_unique<QSaveFile>(targetFile);
    if (!FFile->open(QIODevice::WriteOnly)) {
        const QString text = FFile->errorString();
        FFile.reset();
        // Reported like any other failure: after Get has returned.
        QMetaObject::invokeMethod(
            this, [this, text] { emit Error(text); }, Qt::QueuedConnection);
        return;
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mindlark"));
    request.setRawHeader("Accept", "*/*");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // Counted from the request and from each piece that arrives: a stalled transfer ends.
    request.setTransferTimeout(static_cast<int>(FTransferTimeout.count()));

    QNetworkReply* reply = FManager.get(request);
    FReply = reply;
    connect(reply, &QNetworkReply::redirected, this,
            [reply, scheme = url.scheme()](const QUrl& to) {
                if (to.scheme().compare(scheme, Qt::CaseInsensitive) == 0)
                    emit reply->redirectAllowed();
                else
                    reply->abort(); // ends in an error: the reply never reaches the other scheme
            });
    connect(reply, &QNetworkReply::readyRead, this, &HttpGetter::ReplyReadyRead);
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this](qint64 received, qint64 total) { emit Progress(total, received); });
    connect(reply, &QNetworkReply::finished, this, &HttpGetter::ReplyFinished);
}

void HttpGetter::Abort() {
    if (FReply != nullptr) {
        QNetworkReply* reply = FReply;
        FReply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (FFile != nullptr) {
        FFile->cancelWriting();
        FFile.reset(); // removes the temporary file
    }
}

void HttpGetter::ReplyReadyRead() {
    if (FReply == nullptr || FFile == nullptr)
        return;
    // An error page is not the file asked for: nothing of it is written.
    const int status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300)
        return;
    const QByteArray data = FReply->readAll();
    if (FFile->write(data) != data.size()) {
        Fail(FFile->errorString());
        return;
    }
    FWritten += data.size();
}

void HttpGetter::ReplyFinished() {
    if (FReply == nullptr)
        return;
    QNetworkReply* reply = FReply;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() != QNetworkReply::NoError) {
        Fail(reply->errorString());
        return;
    }
    if (!status.isValid() || status.toInt() < 200 || status.toInt() >= 300) {
        Fail(tr("HTTP status %1").arg(status.toString()));
        return;
    }
    ReplyReadyRead(); // whatever arrived with the end
    if (FReply == nullptr)
        return; // the write failed and was reported
    FReply = nullptr;
    reply->deleteLater();
    const bool committed = FFile->commit();
    const QString error = FFile->errorString();
    FFile.reset();
    if (!committed) {
        emit Error(error);
        return;
    }
    emit DoneFile(FTarget, FWritten);
}

void HttpGetter::Fail(const QString& text) {
    Abort();
    emit Error(text);
}

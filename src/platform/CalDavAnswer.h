#pragma once

#include "CalDavClient.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <QStringList>

// What one request to the calendar server brought back, as the client reads it off the reply.
struct CalDavAnswer {
    bool refused = false; // the address may not be used at all
    int status = 0;       // 0: no HTTP answer
    QString reason;       // the status line's text
    QByteArray body;
    QByteArray etag;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    QStringList sslErrors;
    QString contentType;
    QByteArray peerDigest;    // the SHA-256 of the server's certificate, when it was refused
    bool deadlineHit = false; // cut off at the deadline
    bool tooLarge = false;    // cut off at maxBodyBytes
};

// The one line a failed request gives the user: why it failed, the server's status and its
// own words, never the password. `refused` is why the client may not use the address at all.
CalDavFailure FailureOf(const CalDavAnswer& answer, const CalDavOptions& options,
                        const QString& refused);

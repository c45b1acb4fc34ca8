#pragma once

// A sample message and a reader of composed mail, shared by the tests of composing a mail
// and of the senders that deliver it.
#include "MailMessage.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QTime>
#include <QTimeZone>

inline MailMessage SampleMessage() {
    MailMessage message;
    message.To = QStringLiteral("0048600100200@sms.example");
    message.Subject = QStringLiteral("Dentist");
    message.Body = QStringLiteral("Call+Bring the card");
    message.SenderName = QStringLiteral("Nudgelet");
    message.SenderAddress = QStringLiteral("me@host.example");
    message.Date = QDateTime(QDate(2026, 12, 15), QTime(13, 45), QTimeZone(3600));
    return message;
}

struct ParsedMail {
    QList<QPair<QByteArray, QByteArray>> headers; // unfolded
    QByteArray headerBlock;
    QByteArray body;

    QByteArray Header(const QByteArray& name) const {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0) {
                return value;
            }
        }
        return {};
    }
};

inline ParsedMail Parse(const QByteArray& mail) {
    ParsedMail parsed;
    const qsizetype end = mail.indexOf("\r\n\r\n");
    parsed.headerBlock = mail.left(end);
    parsed.body = mail.mid(end + 4);
    QByteArrayList lines = (parsed.headerBlock + "\r\n").split('\n');
    lines.removeLast();
    for (const QByteArray& line : lines) {
        const QByteArray text = line.chopped(1); // the CR
        if (text.startsWith(' ') || text.startsWith('\t')) {
            parsed.headers.last().second += text;
        } else {
            const qsizetype colon = text.indexOf(':');
            parsed.headers.append({text.left(colon), text.mid(colon + 1).trimmed()});
        }
    }
    return parsed;
}

// Reads RFC 2047 "B" words, dropping the white space between adjacent words. Each word is
// decoded on its own, as readers do, so a character split across two words shows.
inline QString DecodeHeader(const QByteArray& value) {
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromLatin1(value);
    QString decoded;
    qsizetype at = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const QString between = text.mid(at, match.capturedStart() - at);
        if (at == 0 || !between.trimmed().isEmpty()) {
            decoded += between;
        }
        decoded += QString::fromUtf8(QByteArray::fromBase64(match.captured(1).toLatin1()));
        at = match.capturedEnd();
    }
    return decoded + text.mid(at);
}

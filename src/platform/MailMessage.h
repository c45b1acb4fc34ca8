#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// One plain-text mail as it leaves the program.
struct MailMessage {
    QString To;
    QString Subject;
    QString Body;
    QString SenderName;
    // Empty: no From header; the mail system names the sender.
    QString SenderAddress;
    // An invalid date stands for the moment the mail is composed.
    QDateTime Date;
};

// The mail in Internet message format with MIME headers, lines ending in CR LF, ready for
// an SMTP DATA phase or a sendmail pipe. Header texts that are not ASCII are sent as UTF-8
// encoded words; line breaks inside header values are dropped so that no value can add
// headers of its own.
QByteArray ComposeMail(const MailMessage& message);

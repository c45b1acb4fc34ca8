#pragma once

#include "task/DateTime.h"

#include <QObject>
#include <QString>

#include <functional>

class MailTransport;
class SecretStore;
struct MailMessage;
struct SmsSettings;
struct TTask;

// Composes a task's SMS (a short plain-text mail to the e-mail-to-SMS gateway) and sends it
// on the application's thread pool, so that no window waits for the mail server. What goes
// wrong is announced as a text for the user, whether or not anybody still waits for the mail.
class SmsSender : public QObject {
    Q_OBJECT

public:
    // Without a transport no mail is sent; without a secret store a login has no password.
    SmsSender(MailTransport* transport, SecretStore* secrets, QObject* parent = nullptr);

    bool CanSend() const { return FTransport != nullptr; }

    // The mail of `task` as it goes out, dated `now`.
    static MailMessage Compose(const SmsSettings& settings, const TTask& task, TDateTime now);

    // Sends the mail of `task`. Once the transport has answered, `sent` runs on this object's
    // thread, unless `receiver` is gone by then; a failure is announced after it.
    void Send(const SmsSettings& settings, const TTask& task, TDateTime now, QObject* receiver,
              std::function<void()> sent);

signals:
    // The mail could not be sent, or the SMTP password could not be read.
    void Failed(const QString& text);

private:
    MailTransport* FTransport;
    SecretStore* FSecrets;
};

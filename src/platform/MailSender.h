#pragma once

#include "MailMessage.h"

#include <QString>

// Hands one mail to a mail transport.
class MailSender {
public:
    virtual ~MailSender() = default;
    // Sends one mail; "" when sent, else the error text. Blocking; call it off the GUI
    // thread.
    virtual QString Send(const MailMessage& message) = 0;
    // Calls the send off, from any thread: a Send in progress gives up soon and returns
    // CancelledMailText(), and so does any later Send.
    virtual void Cancel() = 0;
};

// The error of a send called off because the program ends.
inline QString CancelledMailText() {
    return QStringLiteral("The mail was not sent: the program is ending.");
}

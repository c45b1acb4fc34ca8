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
};

/*
 * Reads the SMS settings from the store, taking the server fields only when SMTP is on, so
 * leftover values stay out.
 */
#include "SmsSettings.h"

#include "SettingsKeys.h"
#include "SettingsStore.h"

SmsSettings ReadSmsSettings(const SettingsStore& store) {
    SmsSettings settings;
    settings.Address = store.ReadRegString(Keys::SMSAddress);
    settings.UseSmtp = store.ReadRegInteger(Keys::UseSMTP) != 0;
    if (settings.UseSmtp) {
        settings.ServerIP = store.ReadRegString(Keys::ServerIP);
        // The port is kept as text.
        settings.Port = store.ReadRegString(Keys::Port).trimmed().toInt();
        settings.UserID = store.ReadRegString(Keys::UserID);
        // Trimmed so that a login of blanks counts as empty, for which SmsSender reads no
        // password.
        settings.SmtpUser = store.ReadRegString(Keys::SmtpUser).trimmed();
    }
    settings.SenderAddress = store.ReadRegString(Keys::SenderAddress);
    return settings;
}

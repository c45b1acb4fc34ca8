/*
 * Edits the calendar server's settings and lets them into the store only once they are usable.
 * With sync on, the address and the fingerprint are checked before the first write, so a refusal
 * leaves the whole group as it was stored. The on/off box enables the other controls, and the
 * password goes through its SecretField instead of the settings.
 */
#include "SyncF.h"

#include "CalDavClient.h"
#include "SecretField.h"
#include "SecretStore.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

TSyncF::TSyncF(SettingsStore& store, QWidget* parent, SecretStore* secrets)
    : TSettingsFrame(store, Keys::SyncGroup, parent) {
    setObjectName(QStringLiteral("FSync"));
    enabledBox = Tagged(new QCheckBox(tr("&sync with a calendar server"), this), 0);
    enabledBox->setObjectName("cboxSyncEnabled");
    urlEdit = Tagged(new QLineEdit(this), 1);
    urlEdit->setObjectName("edSyncURL");
    urlEdit->setPlaceholderText(QStringLiteral("https://server/calendars/user/tasks/"));
    userEdit = Tagged(new QLineEdit(this), 2);
    userEdit->setObjectName("edSyncUser");
    passwordEdit = Tagged(new QLineEdit(this), 3);
    passwordEdit->setObjectName("edSyncPassword");
    // Has to be created before the EnabledToggled call at the end of the constructor, which asks
    // it whether a password can be kept.
    FPassword =
        new SecretField(passwordEdit, secrets, SecretKeys::SyncPassword, tr("sync password"));
    unencryptedBox = Tagged(new QCheckBox(tr("allow &unencrypted (http)"), this), 4);
    unencryptedBox->setObjectName("cboxSyncUnencrypted");
    caFileEdit = Tagged(new QLineEdit(this), 5);
    caFileEdit->setObjectName("edSyncCaFile");
    caFileEdit->setPlaceholderText(tr("the system's certificates"));
    digestEdit = Tagged(new QLineEdit(this), 6);
    digestEdit->setObjectName("edSyncCertificateSha256");
    digestEdit->setPlaceholderText(QStringLiteral("AB:CD:…"));

    urlLabel = new QLabel(tr("a&ddress:"), this);
    urlLabel->setBuddy(urlEdit);
    userLabel = new QLabel(tr("us&er:"), this);
    userLabel->setBuddy(userEdit);
    passwordLabel = new QLabel(tr("&password:"), this);
    passwordLabel->setBuddy(passwordEdit);
    caFileLabel = new QLabel(tr("CA f&ile:"), this);
    caFileLabel->setBuddy(caFileEdit);
    digestLabel = new QLabel(tr("certificate's SHA-256 &fingerprint:"), this);
    digestLabel->setBuddy(digestEdit);

    auto* layout = new QFormLayout(this);
    layout->addRow(enabledBox);
    layout->addRow(urlLabel, urlEdit);
    layout->addRow(userLabel, userEdit);
    layout->addRow(passwordLabel, passwordEdit);
    layout->addRow(unencryptedBox);
    layout->addRow(caFileLabel, caFileEdit);
    layout->addRow(digestLabel, digestEdit);
    connect(enabledBox, &QCheckBox::toggled, this, [this] { EnabledToggled(); });
    // Sets the initial state by hand: the box starts unchecked, and toggled comes only with a
    // change.
    EnabledToggled();
}

void TSyncF::LoadSettings() {
    enabledBox->setChecked(FSettings.ReadInteger(Keys::SyncEnabled) != 0);
    urlEdit->setText(FSettings.ReadString(Keys::SyncURL));
    userEdit->setText(FSettings.ReadString(Keys::SyncUser));
    unencryptedBox->setChecked(FSettings.ReadInteger(Keys::SyncAllowUnencrypted) != 0);
    caFileEdit->setText(FSettings.ReadString(Keys::SyncCaFile));
    digestEdit->setText(FSettings.ReadString(Keys::SyncCertificateSha256));
    // Needed when the stored value equals the box's present state, since setChecked then emits
    // nothing.
    EnabledToggled();
    FPassword->Load();
}

bool TSyncF::SaveSettings() {
    const bool enabled = enabledBox->isChecked();
    const QString url = urlEdit->text().trimmed();
    // With sync off nothing is checked, so a half-filled group can be saved and finished later.
    if (enabled) {
        // An empty result means the address is accepted. An address of blanks is trimmed to
        // nothing, so the error reads "Sync cannot use this calendar: no address is given." The
        // http box is read as it stands in the dialog, not as it was last stored.
        QString refused =
            url.isEmpty() ? tr("no address is given")
                          : CalDavClient::RefusedAddress(QUrl(url), unencryptedBox->isChecked());
        if (!refused.isEmpty()) {
            FSaveError = tr("Sync cannot use this calendar: %1.").arg(refused);
            urlEdit->setFocus();
            return false;
        }
        // Checked only after the address has passed, so one refusal is reported at a time and the
        // focus goes to the field it concerns.
        if (const QString digest = CalDavClient::RefusedCertificateDigest(digestEdit->text());
            !digest.isEmpty()) {
            FSaveError = tr("Sync cannot use this calendar: %1.").arg(digest);
            digestEdit->setFocus();
            return false;
        }
    }
    // Stops at the first value that cannot be written; the ones before it stay written, and the
    // password is then not saved.
    if (!Put(Keys::SyncEnabled, enabled ? 1 : 0) || !Put(Keys::SyncURL, url) ||
        !Put(Keys::SyncUser, userEdit->text().trimmed()) ||
        !Put(Keys::SyncAllowUnencrypted, unencryptedBox->isChecked() ? 1 : 0) ||
        !Put(Keys::SyncCaFile, caFileEdit->text().trimmed()) ||
        !Put(Keys::SyncCertificateSha256, digestEdit->text().trimmed()))
        return false;
    FPassword->Save();
    return true;
}

void TSyncF::EnabledToggled() {
    const bool on = enabledBox->isChecked();
    // The list type is spelled out because edits, boxes and labels have no common pointer type to
    // deduce.
    for (QWidget* control : std::initializer_list<QWidget*>{
             urlEdit, userEdit, unencryptedBox, caFileEdit, digestEdit, urlLabel, userLabel,
             passwordLabel, caFileLabel, digestLabel})
        control->setEnabled(on);
    // Kept out of the loop because it needs a second condition: without a usable secret store the
    // password stays disabled even with sync on.
    passwordEdit->setEnabled(on && FPassword->Available());
}

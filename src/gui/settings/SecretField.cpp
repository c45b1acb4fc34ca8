/*
 * Keeps a password box in step with a store that answers through callbacks. Load empties the box
 * and asks, the reply fills it, and Save compares the box with the last known value to write,
 * remove or do nothing. FIsLoaded tells a read still waiting for its answer from a password that
 * is empty.
 */
#include "SecretField.h"

#include "AppTitle.h"
#include "SecretStore.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

SecretField::SecretField(QLineEdit* edit, SecretStore* secrets, QString key, QString what)
    : QObject(edit), FEdit(edit), FSecrets(secrets), FKey(std::move(key)), FWhat(std::move(what)) {
    FEdit->setEchoMode(QLineEdit::Password);
}

void SecretField::Load() {
    FIsLoaded = false;
    FLoaded.clear();
    FEdit->clear();
    if (FSecrets == nullptr)
        return;
    // The answer may arrive after the dialog is gone; the guarded pointer is null by then and the
    // callback does nothing.
    QPointer<SecretField> field(this);
    FSecrets->Read(FKey, [field](std::optional<QString> password, QString error) {
        if (!field)
            return;
        field->FLoaded = password.value_or(QString());
        field->FIsLoaded = true;
        if (field->FEdit->text().isEmpty())
            field->FEdit->setText(field->FLoaded);
        field->ShowState(error);
    });
}

void SecretField::Save() {
    const QString password = FEdit->text();
    // An empty box before the answer has come means "not known yet", not "emptied by the user".
    // Without the last test, a quick save would remove a stored password that was still being
    // read.
    if (FSecrets == nullptr || (FIsLoaded && password == FLoaded) ||
        (!FIsLoaded && password.isEmpty()))
        return;
    QPointer<QLineEdit> edit(FEdit);
    auto reportFailure = [edit, what = FWhat](const QString& error) {
        if (!error.isEmpty())
            QMessageBox::warning(
                edit ? edit->window() : nullptr, QString::fromUtf8(ApplicationTitle),
                QCoreApplication::translate("SecretField", "The %1 was not saved: %2")
                    .arg(what, error));
    };
    if (password.isEmpty())
        FSecrets->Remove(FKey, reportFailure);
    else
        FSecrets->Write(FKey, password, reportFailure);
    FLoaded = password;
    FIsLoaded = true;
}

void SecretField::ShowState(const QString& readError) {
    QString state = FSecrets != nullptr ? FSecrets->AvailabilityText() : QString();
    if (!readError.isEmpty())
        state = QCoreApplication::translate("SecretField", "The password cannot be read: %1")
                    .arg(readError);
    FEdit->setPlaceholderText(state);
    FEdit->setToolTip(state);
}

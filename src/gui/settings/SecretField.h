#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class SecretStore;

// A password box whose value lives in the secret store under one key, never in the settings:
// filled when the store answers (what the user typed meanwhile wins), written back only when
// it changed, and taken out of the store when the box is emptied. Where the store keeps it,
// or why it cannot be read, shows in the empty box and its tool tip.
class SecretField : public QObject {
public:
    // `what` names the password in messages, e.g. "SMTP password". Without `secrets` the box
    // is disabled.
    SecretField(QLineEdit* edit, SecretStore* secrets, QString key, QString what);

    // Asks the store for the password.
    void Load();
    // Writes a changed password, or removes an emptied one; a failure is told in a message box
    // when the store answers.
    void Save();
    bool Available() const { return FSecrets != nullptr; }

private:
    void ShowState(const QString& readError);

    QLineEdit* FEdit;
    SecretStore* FSecrets;
    QString FKey;
    QString FWhat;
    QString FLoaded; // as the store gave it, to write only a changed one
    bool FIsLoaded = false;
};

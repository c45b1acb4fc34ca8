#pragma once

#include "SessionAutostart.h"

#include <QString>
#include <QStringList>

// Starting with the desktop session through the XDG autostart entry "mindlark.desktop" in
// $XDG_CONFIG_HOME/autostart (~/.config/autostart when the variable is unset or not an
// absolute path). The folder is looked up at each call. The entry starts the program with
// the arguments that matter to this run (its data folder), so the session starts the same
// program on the same tasks; an entry with other arguments counts as starting another
// program.
class XdgAutostart : public SessionAutostart {
public:
    explicit XdgAutostart(QStringList arguments = {});

    QString RegisteredProgram() const override;
    bool Register(const QString& programPath, QString* error) override;
    void Unregister() override;

    // The entry's full path.
    static QString EntryPath();

    // The Exec value that starts `programPath` with `arguments`: the path (and each argument
    // with a reserved character) quoted as the desktop-entry format wants it, '%' doubled,
    // and the string escapes applied.
    static QString ExecValue(const QString& programPath, const QStringList& arguments = {});
    // The arguments of an Exec value with quoting and escapes undone; none for an
    // unterminated quote.
    static QStringList ArgumentsOfExec(const QString& value);
    // The program an Exec value starts (its first argument); "" for an empty value or an
    // unterminated quote.
    static QString ProgramOfExec(const QString& value);

private:
    QStringList FArguments;
};

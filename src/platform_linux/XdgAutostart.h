#pragma once

#include "SessionAutostart.h"

#include <QString>

// Starting with the desktop session through the XDG autostart entry "mindlark.desktop" in
// $XDG_CONFIG_HOME/autostart (~/.config/autostart when the variable is unset or not an
// absolute path). The folder is looked up at each call.
class XdgAutostart : public SessionAutostart {
public:
    XdgAutostart() = default;

    QString RegisteredProgram() const override;
    bool Register(const QString& programPath, QString* error) override;
    void Unregister() override;

    // The entry's full path.
    static QString EntryPath();

    // The Exec value that starts `programPath` with no arguments: the path quoted as the
    // desktop-entry format wants it, '%' doubled, and the string escapes applied.
    static QString ExecValue(const QString& programPath);
    // The program an Exec value starts (its first argument with quoting and escapes
    // undone); "" for an empty value or an unterminated quote.
    static QString ProgramOfExec(const QString& value);
};

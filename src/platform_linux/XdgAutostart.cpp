/*
 * Writes, reads back and removes the desktop entry that starts the program with the session. On
 * the way out ExecValue quotes each argument and then escapes the whole line; on the way in
 * ArgumentsOfExec undoes the two layers in the opposite order, so the two must be changed
 * together. RegisteredProgram reads the file anew at each call, takes the Exec value of the main
 * group and names the program only when the remaining arguments equal FArguments. Nothing is
 * cached between calls.
 */
#include "XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStringList>

namespace {

Q_LOGGING_CATEGORY(lcAutostart, "mindlark.autostart", QtWarningMsg)

const QString EntryName = QStringLiteral("mindlark.desktop");

QString ConfigHome() {
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The base directory specification tells to ignore a relative path.
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + QStringLiteral("/.config");
}

// The escapes of the format's string values; applied to the whole Exec value after the
// quoting, so a backslash inside quotes ends up as four.
QString EscapeString(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\')
            result += QStringLiteral("\\\\");
        else if (c == u'\n')
            result += QStringLiteral("\\n");
        else if (c == u'\t')
            result += QStringLiteral("\\t");
        else if (c == u'\r')
            result += QStringLiteral("\\r");
        else
            result += c;
    }
    return result;
}

// Undoes EscapeString in one pass from left to right, so a doubled backslash is used up as a pair
// and its second half cannot start another escape. The path /a$b is written as "/a\\$b" and comes
// back here as "/a\$b", ready for the quote handling in ArgumentsOfExec.
QString UnescapeString(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has no partner and is kept as it is; this test also keeps
        // the read of the next character within the text.
        if (c != u'\\' || i + 1 == text.size()) {
            result += c;
            continue;
        }
        const QChar next = text.at(++i);
        if (next == u's')
            result += u' ';
        else if (next == u'n')
            result += u'\n';
        else if (next == u't')
            result += u'\t';
        else if (next == u'r')
            result += u'\r';
        else if (next == u'\\')
            result += u'\\';
        else
            result += QString{c} + next; // not a string escape: left for the Exec quoting
    }
    return result;
}

// The value of key `key` in group [Desktop Entry]; null when missing.
QString DesktopEntryValue(const QString& text, const QString& key) {
    bool inEntry = false;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            // Any other group heading switches the search off again, so an Exec line of a [Desktop
            // Action ...] group is not mistaken for the main one.
            inEntry = trimmed == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        // Only the first equals sign separates key and value; further ones, as in --data=/x,
        // belong to the value.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || line.left(equals).trimmed() != key)
            continue;
        return line.mid(equals + 1).trimmed();
    }
    return QString();
}

} // namespace

QString XdgAutostart::EntryPath() {
    return ConfigHome() + QStringLiteral("/autostart/") + EntryName;
}

XdgAutostart::XdgAutostart(QStringList arguments) : FArguments(std::move(arguments)) {}

QString XdgAutostart::ExecValue(const QString& programPath, const QStringList& arguments) {
    // The program is always quoted; an argument only when it holds a reserved character.
    auto quote = [](const QString& argument, bool always) {
        static const QString Reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
        // An empty argument needs its quotes too: without them it would vanish between two spaces
        // and the later arguments would move up.
        bool needed = always || argument.isEmpty();
        for (const QChar c : argument)
            needed = needed || Reserved.contains(c);
        QString quoted = needed ? QStringLiteral("\"") : QString();
        for (const QChar c : argument) {
            // Inside quotes these four characters take a backslash; the other reserved ones are
            // protected by the quotes alone.
            if (needed && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
                quoted += u'\\';
            if (c == u'%')
                quoted += u'%'; // a literal percent sign, not a field code
            quoted += c;
        }
        if (needed)
            quoted += u'"';
        return quoted;
    };
    // For the program /opt/a b and the argument 50% the value becomes "/opt/a b" 50%%: the path is
    // quoted in any case, the argument is not, as a percent sign is not reserved.
    QString value = quote(programPath, true);
    for (const QString& argument : arguments)
        value += u' ' + quote(argument, false);
    return EscapeString(value);
}

QStringList XdgAutostart::ArgumentsOfExec(const QString& value) {
    const QString line = UnescapeString(value).trimmed();
    QStringList arguments;
    qsizetype i = 0;
    while (i < line.size()) {
        // Only spaces part arguments, and a run of them counts as one, so an empty argument can
        // come only from a pair of quotes.
        if (line.at(i) == u' ') {
            ++i;
            continue;
        }
        QString argument;
        if (line.at(i) == u'"') {
            for (++i;; ++i) {
                if (i >= line.size())
                    return {}; // no closing quote
                const QChar c = line.at(i);
                if (c == u'"')
                    break;
                // A backslash makes the next character literal, whichever it is, so an escaped
                // quote does not end the argument.
                if (c == u'\\' && i + 1 < line.size())
                    argument += line.at(++i);
                else
                    argument += c;
            }
            // Steps over the closing quote. Text that follows it without a space starts a new
            // argument: "a"b gives a and b.
            ++i;
        } else {
            while (i < line.size() && line.at(i) != u' ')
                argument += line.at(i++);
        }
        // Done after the splitting, for quoted and bare arguments alike; a single field code such
        // as %U passes unchanged.
        arguments << argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return arguments;
}

QString XdgAutostart::ProgramOfExec(const QString& value) {
    return ArgumentsOfExec(value).value(0);
}

QString XdgAutostart::RegisteredProgram() const {
    QFile file(EntryPath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString exec = DesktopEntryValue(QString::fromUtf8(file.readAll()), "Exec");
    if (exec.isNull())
        return QString();
    QStringList arguments = ArgumentsOfExec(exec);
    const QString program = arguments.value(0);
    // Field codes (%U and the like) are for launchers and say nothing about the data folder.
    arguments.removeIf([](const QString& a) { return a.size() == 2 && a.startsWith(u'%'); });
    // Order and number must match too. With --data and /x in FArguments, an entry running
    // "/opt/mindlark" --data /x %U is ours: the field code has been dropped and mid(1) skips the
    // program.
    if (arguments.mid(1) != FArguments)
        return QString(); // it would start the program on something else than this run
    return program;
}

bool XdgAutostart::Register(const QString& programPath, QString* error) {
    const QString path = EntryPath();
    const QString folder = QFileInfo(path).absolutePath();
    // Logs the message, hands it to a caller that asked for it, and returns false so that each
    // failure can leave in one statement.
    auto fail = [&](const QString& message) {
        qCWarning(lcAutostart) << message;
        if (error != nullptr)
            *error = message;
        return false;
    };
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("Cannot create the folder \"%1\".").arg(folder));

    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure on the way
    // leaves an earlier entry whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
    // The value goes in with a single arg() call, which does not look again at the text it
    // inserts; a second call could take a percent sign and digit in the path for a place marker.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Mindlark\n"
                                        "Comment=Personal reminder and task scheduler\n"
                                        "Exec=%1\n"
                                        "Icon=mindlark\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(ExecValue(programPath, FArguments));
    // The result needs no check here: QSaveFile remembers a write error and commit() then fails.
    file.write(text.toUtf8());
    if (!file.commit())
        return fail(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
    return true;
}

// A missing entry is no error, so this may be called repeatedly. A failed removal is only logged,
// since the caller gets no result.
void XdgAutostart::Unregister() {
    QFile entry(EntryPath());
    if (entry.exists() && !entry.remove())
        qCWarning(lcAutostart) << "cannot remove" << entry.fileName() << entry.errorString();
}

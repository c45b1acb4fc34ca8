#include "CommandLauncher.h"

#include "DocumentOpener.h"
#include "WindowMinimizer.h"
#include "task/Task.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QUrl>

#include <exception>
#include <system_error>
#include <thread>
#include <utility>

Q_LOGGING_CATEGORY(lcCommand, "mindlark.command", QtCriticalMsg)

namespace {

// How long after the start the windows of a program started minimized are looked for.
constexpr int kMinimizeWithinMs = 5000;

// A URL the desktop can open: a scheme of two letters or more (so that a drive letter is
// not taken for one) and no blanks, which a URL never holds but a command line does.
bool IsUrl(const QString& text) {
    for (const QChar c : text)
        if (c.isSpace())
            return false;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() >= 2;
}

QString WithoutEnclosingQuotes(const QString& text) {
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}

void Start(const QString& program, const QStringList& arguments, const CommandRequest& request,
           WindowMinimizer& minimizer) {
    qint64 pid = 0;
    // An empty working folder keeps our own, and the environment is ours as well.
    if (!QProcess::startDetached(program, arguments, QString(), &pid)) {
        qCWarning(lcCommand) << "could not start" << program << arguments;
        return;
    }
    if (request.RunMinimized)
        minimizer.MinimizeWindowsOf(pid, kMinimizeWithinMs);
}

// The handler's windows are minimized where the opener runs it in a process of ours; a
// handler that was already running (a browser that opens a tab) shows its own window.
bool Open(const QString& target, const CommandRequest& request, DocumentOpener& opener,
          WindowMinimizer& minimizer) {
    qint64 pid = 0;
    if (!opener.Open(target, &pid))
        return false;
    if (request.RunMinimized && pid > 0)
        minimizer.MinimizeWindowsOf(pid, kMinimizeWithinMs);
    return true;
}

} // namespace

CommandLauncher::CommandLauncher(std::shared_ptr<DocumentOpener> opener,
                                 std::shared_ptr<WindowMinimizer> minimizer)
    : FOpener(std::move(opener)), FMinimizer(std::move(minimizer)) {}

bool CommandLauncher::StartCommandThread(const TTask& task) {
    CommandRequest request{QString::fromStdString(task.Command), task.RunMinimized,
                           task.MinimizeOthers};
    try {
        // The worker holds its own references, so nothing it uses goes away before it ends.
        std::thread([request = std::move(request), opener = FOpener, minimizer = FMinimizer] {
            try {
                CommandThread(request, *opener, *minimizer);
            } catch (const std::exception& e) {
                qCWarning(lcCommand) << "command failed:" << e.what();
            }
        }).detach();
    } catch (const std::system_error& e) {
        qCWarning(lcCommand) << "could not start a command thread:" << e.what();
        return false;
    }
    return true;
}

void CommandLauncher::CommandThread(const CommandRequest& request, DocumentOpener& opener,
                                    WindowMinimizer& minimizer) {
    if (request.MinimizeOthers)
        minimizer.MinimizeOthers();

    const QString text = request.Command.trimmed();
    const QString target = WithoutEnclosingQuotes(text);
    const QFileInfo file(target);
    if (!target.isEmpty() && file.exists()) {
        // An executable is run, not opened: its handler would show it in an editor. The
        // whole text names it, blanks and all.
        if (file.isFile() && file.isExecutable()) {
            Start(file.absoluteFilePath(), {}, request, minimizer);
            return;
        }
        if (Open(file.absoluteFilePath(), request, opener, minimizer))
            return;
    } else if (IsUrl(text) && Open(text, request, opener, minimizer)) {
        return;
    }

    std::optional<QStringList> words = SplitCommandLine(text);
    if (!words || words->isEmpty() || words->front().isEmpty()) {
        qCWarning(lcCommand) << "nothing to start in" << text;
        return;
    }
    const QString program = words->takeFirst();
    Start(program, *words, request, minimizer);
}

std::optional<QStringList> CommandLauncher::SplitCommandLine(const QString& line) {
    QStringList words;
    QString word;
    bool inWord = false; // a word has begun, even if it is still empty ('' or "")
    enum class Quote { None, Single, Double } quote = Quote::None;

    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        switch (quote) {
        case Quote::Single:
            if (c == u'\'')
                quote = Quote::None;
            else
                word += c;
            break;
        case Quote::Double:
            if (c == u'"') {
                quote = Quote::None;
            } else if (c == u'\\' && i + 1 < line.size() &&
                       QStringView(u"$`\"\\\n").contains(line[i + 1])) {
                ++i;
                if (line[i] != u'\n') // a backslash and a line break join two lines
                    word += line[i];
            } else {
                word += c;
            }
            break;
        case Quote::None:
            if (c == u' ' || c == u'\t' || c == u'\n') {
                if (inWord)
                    words.append(std::exchange(word, QString()));
                inWord = false;
            } else if (c == u'\\') {
                if (++i == line.size())
                    return std::nullopt;
                if (line[i] != u'\n') {
                    word += line[i];
                    inWord = true;
                }
            } else {
                inWord = true;
                if (c == u'\'')
                    quote = Quote::Single;
                else if (c == u'"')
                    quote = Quote::Double;
                else
                    word += c;
            }
            break;
        }
    }
    if (quote != Quote::None)
        return std::nullopt;
    if (inWord)
        words.append(word);
    return words;
}

/*
 * Hands a mail to a local program over its standard input and reports the outcome as text: empty
 * when the program exits with code 0, otherwise the reason for the failure. Send finds the
 * executable, starts it, writes the message, closes the channel and waits in short steps. Cancel
 * only sets an atomic flag, which Send reads before it starts and again during the wait.
 */
#include "SendmailSender.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace {

constexpr qint64 CancelCheckMs = 100;

// A bare name is searched for on PATH, while one with a slash is checked where it points. Both
// ways give an empty string when nothing executable is found.
QString ExecutablePath(const QString& program) {
    if (!program.contains(QLatin1Char('/'))) {
        return QStandardPaths::findExecutable(program);
    }
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable() ? program : QString();
}

QString StandardErrorText(QProcess& process) {
    return QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
}

QString WithDetail(QString text, const QString& detail) {
    if (!detail.isEmpty()) {
        text += QStringLiteral(": ") + detail;
    }
    return text;
}

} // namespace

SendmailSender::SendmailSender(QString program, int timeoutMs)
    : FProgram(std::move(program)), FTimeoutMs(timeoutMs) {}

QString SendmailSender::NoTransportText() {
    return QStringLiteral(
        "No mail transport: install a sendmail-compatible mail system or choose SMTP.");
}

void SendmailSender::Cancel() {
    FCancelled = true;
}

QString SendmailSender::Send(const MailMessage& message) {
    // The flag is never cleared, so a cancelled sender refuses later sends too.
    if (FCancelled) {
        return CancelledMailText();
    }
    const QString program = ExecutablePath(FProgram);
    if (program.isEmpty()) {
        return NoTransportText();
    }

    QProcess process;
    process.setProgram(program);
    // -t: recipients from To; -i: a line holding a single dot does not end the message.
    process.setArguments({QStringLiteral("-t"), QStringLiteral("-i")});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(FTimeoutMs)) {
        return WithDetail(QStringLiteral("Cannot start the mail system (%1)").arg(program),
                          process.errorString());
    }
    process.write(ComposeMail(message));
    // With -i a lone dot ends nothing, so the end of input is what tells the program that the
    // message is complete.
    process.closeWriteChannel();

    // Waits in short steps, so that a Cancel from another thread is noticed.
    const QDeadlineTimer deadline(FTimeoutMs);
    // With 30 ms left the step is 30 ms, not 100, which keeps the wait within the deadline.
    const auto step = [&deadline] {
        return int(std::min<qint64>(CancelCheckMs, deadline.remainingTime()));
    };
    while (!process.waitForFinished(step())) {
        // waitForFinished also returns false for a process that has already ended; its exit status
        // is then judged below.
        if (process.state() == QProcess::NotRunning) {
            break;
        }
        if (FCancelled || deadline.hasExpired()) {
            process.kill();
            // Collects the killed process before the QProcess goes out of scope.
            process.waitForFinished(FTimeoutMs);
            if (FCancelled) {
                return CancelledMailText();
            }
            return WithDetail(QStringLiteral("The mail system did not take the mail within %1 s")
                                  .arg(FTimeoutMs / 1000.0),
                              StandardErrorText(process));
        }
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        return WithDetail(QStringLiteral("The mail system (%1) crashed.").arg(program),
                          StandardErrorText(process));
    }
    if (process.exitCode() != 0) {
        return WithDetail(QStringLiteral("The mail system (%1) failed with exit code %2")
                              .arg(program)
                              .arg(process.exitCode()),
                          StandardErrorText(process));
    }
    return {};
}

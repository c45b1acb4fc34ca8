#include "WakeHelperAlarm.h"

#include "WakeRange.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

Q_LOGGING_CATEGORY(lcWake, "mindlark.wake", QtCriticalMsg)

namespace {

const QString HelperName = QStringLiteral("mindlark-wake");

// The helper's exit codes that say this computer cannot be woken by it.
constexpr int NoCapability = 3;
constexpr int NoAlarmClock = 4;

// The helper answers within milliseconds; this only bounds a helper that hangs.
constexpr int StartTimeoutMs = 3000;

} // namespace

WakeHelperAlarm::WakeHelperAlarm(QObject* parent)
    : WakeHelperAlarm(QStringList{QCoreApplication::applicationDirPath() + '/' + HelperName,
                                  QStringLiteral(MINDLARK_LIBEXEC_DIR "/") + HelperName},
                      parent) {}

WakeHelperAlarm::WakeHelperAlarm(QStringList candidates, QObject* parent)
    : QObject(parent), FCandidates(std::move(candidates)) {}

WakeHelperAlarm::~WakeHelperAlarm() {
    Disarm();
}

QString WakeHelperAlarm::HelperPath() const {
    for (const QString& candidate : FCandidates) {
        const QFileInfo file(candidate);
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    return {};
}

qint64 WakeHelperAlarm::HelperProcessId() const {
    return FHelper != nullptr ? FHelper->processId() : 0;
}

bool WakeHelperAlarm::IsAvailable() {
    if (FState == State::Unknown)
        StartHelper();
    return FState == State::Available;
}

bool WakeHelperAlarm::StartHelper() {
    if (FHelper != nullptr)
        return true;
    const QString path = HelperPath();
    if (path.isEmpty()) {
        FState = State::Unavailable;
        FUnavailableWhy = HelperName + QStringLiteral(" is not installed");
        qCWarning(lcWake) << FUnavailableWhy;
        return false;
    }
    auto* helper = new QProcess(this);
    helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper->start(path, QStringList{});
    // The first line says whether the helper can hold an alarm at all.
    QDeadlineTimer deadline(StartTimeoutMs);
    while (!helper->canReadLine() && helper->state() != QProcess::NotRunning &&
           !deadline.hasExpired())
        helper->waitForReadyRead(int(deadline.remainingTime()));
    const QString first = QString::fromUtf8(helper->readLine()).trimmed();
    if (first == QLatin1String("ready")) {
        FState = State::Available;
        FHelper = helper;
        connect(helper, &QProcess::readyReadStandardOutput, this, &WakeHelperAlarm::ReadHelper);
        connect(helper, &QProcess::finished, this,
                [this, helper](int exitCode) { HelperFinished(helper, exitCode); });
        return true;
    }
    helper->closeWriteChannel();
    if (!helper->waitForFinished(StartTimeoutMs))
        helper->kill();
    helper->waitForFinished(StartTimeoutMs);
    const int exitCode = helper->exitStatus() == QProcess::NormalExit ? helper->exitCode() : -1;
    FUnavailableWhy = first.isEmpty() ? helper->errorString() : first;
    // Only the answers that will not change while the program runs settle the question; a
    // helper that failed otherwise is tried again at the next alarm.
    if (exitCode == NoCapability || exitCode == NoAlarmClock ||
        helper->error() == QProcess::FailedToStart)
        FState = State::Unavailable;
    helper->deleteLater();
    qCWarning(lcWake) << "the wake helper cannot hold an alarm:" << FUnavailableWhy;
    return false;
}

void WakeHelperAlarm::Arm(const QDateTime& moment) {
    // The helper would refuse a time outside its range and end; there is nothing to wake for.
    const qint64 seconds = moment.isValid() ? moment.toSecsSinceEpoch() : 0;
    if (seconds < WakeEarliestSeconds || seconds >= WakeLatestSeconds) {
        Disarm();
        return;
    }
    if (FState == State::Unavailable || !StartHelper())
        return;
    // The helper takes whole seconds; a reminder's second has begun by then.
    FArmed = QDateTime::fromSecsSinceEpoch(seconds);
    FHelper->write(QByteArray::number(seconds) + '\n');
}

void WakeHelperAlarm::Disarm() {
    FArmed = QDateTime();
    FConfirmed = QDateTime();
    if (FHelper == nullptr)
        return;
    QProcess* helper = std::exchange(FHelper, nullptr);
    helper->disconnect(this);
    helper->write("stop\n");
    helper->closeWriteChannel();
    // The helper ends at once; its alarm goes with it.
    if (!helper->waitForFinished(StartTimeoutMs))
        helper->kill();
    helper->waitForFinished(StartTimeoutMs);
    delete helper;
}

bool WakeHelperAlarm::WaitUntilArmed(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (FHelper != nullptr && FArmed.isValid() && FConfirmed != FArmed &&
           !deadline.hasExpired()) {
        FHelper->waitForReadyRead(int(deadline.remainingTime()));
        ReadHelper();
    }
    return !FArmed.isValid() || FConfirmed == FArmed;
}

void WakeHelperAlarm::ReadHelper() {
    while (FHelper != nullptr && FHelper->canReadLine()) {
        const QByteArray line = FHelper->readLine().trimmed();
        if (line.startsWith("armed ")) {
            bool ok = false;
            const qint64 seconds = line.mid(6).toLongLong(&ok);
            if (ok)
                FConfirmed = QDateTime::fromSecsSinceEpoch(seconds);
        } else {
            qCWarning(lcWake) << "the wake helper says:" << line;
        }
    }
}

void WakeHelperAlarm::HelperFinished(QProcess* helper, int exitCode) {
    if (helper != FHelper)
        return;
    ReadHelper();
    // It refused a time or failed to arm: the next alarm starts it afresh.
    qCWarning(lcWake) << "the wake helper ended with" << exitCode;
    FHelper = nullptr;
    FConfirmed = QDateTime();
    helper->deleteLater();
}

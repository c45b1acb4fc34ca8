#include "LogindSleepWatcher.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSleep, "mindlark.sleep", QtCriticalMsg)

namespace {

const QString Login1 = QStringLiteral("org.freedesktop.login1");
const QString ManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString ManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

LogindSleepWatcher::LogindSleepWatcher(QObject* parent) : QObject(parent) {}

LogindSleepWatcher::LogindSleepWatcher(QDBusConnection bus, QObject* parent)
    : QObject(parent), FBus(std::move(bus)) {}

bool LogindSleepWatcher::Start() {
    // The system bus is connected only here, after the program has started, so that the
    // start does not wait for it.
    if (!FBus)
        FBus = QDBusConnection::systemBus();
    if (!FBus->isConnected()) {
        qCWarning(lcSleep) << "no system bus; a wake-up is noticed at the next tick";
        return false;
    }
    const bool subscribed =
        FBus->connect(Login1, ManagerPath, ManagerInterface, QStringLiteral("PrepareForSleep"),
                      this, SLOT(PrepareForSleep(bool)));
    if (!subscribed) {
        qCWarning(lcSleep) << "cannot watch PrepareForSleep:" << FBus->lastError().message();
        return false;
    }
    TakeInhibitor();
    return true;
}

void LogindSleepWatcher::TakeInhibitor() {
    if (HoldsInhibitor())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(Login1, ManagerPath, ManagerInterface, "Inhibit");
    call << QStringLiteral("sleep") << QStringLiteral("Mindlark")
         << QStringLiteral("Saving the tasks and setting the wake-up for the next reminder")
         << QStringLiteral("delay");
    const int request = ++FRequest;
    auto* watcher = new QDBusPendingCallWatcher(FBus->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher* answered) {
                answered->deleteLater();
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *answered;
                if (reply.isError()) {
                    // Without it the program still saves and arms, only logind may not wait.
                    qCWarning(lcSleep) << "no sleep inhibitor:" << reply.error().message();
                    return;
                }
                // Dropped (and so closed) when the computer has begun to sleep meanwhile or a
                // newer request is on its way.
                if (request != FRequest || FAsleep)
                    return;
                FInhibitor = reply.value();
                emit InhibitorTaken();
            });
}

void LogindSleepWatcher::ReleaseInhibitor() {
    // Closing our copy of the descriptor lets logind go on.
    ++FRequest;
    FInhibitor = QDBusUnixFileDescriptor();
}

void LogindSleepWatcher::PrepareForSleep(bool sleeping) {
    qCDebug(lcSleep) << (sleeping ? "going to sleep" : "woke up");
    FAsleep = sleeping;
    if (sleeping) {
        emit Sleeping();
        ReleaseInhibitor();
    } else {
        TakeInhibitor();
        emit Resumed();
    }
}

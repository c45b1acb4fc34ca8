#include "LogindSleepWatcher.h"

#include <QDBusError>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSleep, "mindlark.sleep", QtCriticalMsg)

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
    const bool subscribed = FBus->connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(PrepareForSleep(bool)));
    if (!subscribed)
        qCWarning(lcSleep) << "cannot watch PrepareForSleep:" << FBus->lastError().message();
    return subscribed;
}

void LogindSleepWatcher::PrepareForSleep(bool sleeping) {
    qCDebug(lcSleep) << (sleeping ? "going to sleep" : "woke up");
    if (sleeping)
        emit Sleeping();
    else
        emit Resumed();
}

#include "SingleInstance.h"

#include "FileOperations.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>

Q_LOGGING_CATEGORY(lcInstance, "mindlark.instance", QtCriticalMsg)

namespace {

// A copy that holds the lock may still be starting up and not listen yet; this is how long a
// later copy keeps trying to reach it.
constexpr int kConnectTimeMs = 3000;
constexpr int kRetryPauseMs = 50;
constexpr int kLockWaitMs = 100;
constexpr int kWriteTimeMs = 2000;
// Our requests are one short line; anything longer without a line end is not from a copy of
// this program.
constexpr qint64 kMaxRequestLength = 64;

const QByteArray kShowRequest = QByteArrayLiteral("show\n");

QString ChooseRuntimeFolder(const QString& given) {
    if (!given.isEmpty())
        return given;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString UserPath(const QString& runtimeFolder, const QString& name, QLatin1String suffix) {
    return QDir(ChooseRuntimeFolder(runtimeFolder))
        .filePath(name + QLatin1Char('-') + FileOperations::CurrentUserId() + suffix);
}

} // namespace

SingleInstance::SingleInstance(const QString& name, const QString& runtimeFolder, QObject* parent)
    : QObject(parent), FLock(UserPath(runtimeFolder, name, QLatin1String(".lock"))),
      FServerName(UserPath(runtimeFolder, name, QLatin1String(".socket"))) {
    // The first copy runs for days without touching its lock file: only a lock whose owner
    // process is gone may count as stale, never one that is merely old (Qt's flock guards
    // against that on local disks, but not where the file system has no flock).
    FLock.setStaleLockTime(0);
    connect(&FServer, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
}

SingleInstance::~SingleInstance() {
    FServer.close(); // removes the socket file
    FLock.unlock();
}

bool SingleInstance::Acquire() {
    if (FLock.isLocked())
        return true;
    QDir().mkpath(QFileInfo(FLock.fileName()).absolutePath());
    // tryLock removes a lock left by a copy that died, also one killed without clean-up.
    if (FLock.tryLock(kLockWaitMs))
        return BecomeFirst();
    if (FLock.error() != QLockFile::LockFailedError) {
        // No lock file can be made here: better an unguarded copy than none at all.
        qCWarning(lcInstance) << "cannot create" << FLock.fileName()
                              << "; running without the single-instance guard";
        return true;
    }
    return NotifyFirst();
}

bool SingleInstance::TakeLock(int waitMs) {
    if (FLock.isLocked())
        return true;
    QDir().mkpath(QFileInfo(FLock.fileName()).absolutePath());
    if (FLock.tryLock(waitMs))
        return true;
    if (FLock.error() != QLockFile::LockFailedError) {
        qCWarning(lcInstance) << "cannot create" << FLock.fileName()
                              << "; working without the single-instance guard";
        return true;
    }
    return false;
}

bool SingleInstance::BecomeFirst() {
    // A crashed copy leaves its socket file behind, and listen() fails on an existing one.
    // Holding the lock proves that no live copy owns it.
    QLocalServer::removeServer(FServerName);
    if (FServer.listen(FServerName))
        qCDebug(lcInstance) << "first copy, listening on" << FServerName;
    else
        qCWarning(lcInstance) << "cannot listen on" << FServerName << ":" << FServer.errorString();
    return true;
}

bool SingleInstance::NotifyFirst() {
    const QDeadlineTimer deadline(kConnectTimeMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(FServerName);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        qCDebug(lcInstance) << "running copy not reachable yet:" << socket.errorString();
        socket.abort();
        // The running copy may have quit meanwhile; then this copy takes its place.
        if (FLock.tryLock(0))
            return BecomeFirst();
        if (deadline.hasExpired()) {
            qCWarning(lcInstance) << "running copy did not answer on" << FServerName;
            return false;
        }
        QThread::msleep(kRetryPauseMs);
    }

    socket.write(kShowRequest);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kWriteTimeMs)) {
    }
    if (socket.bytesToWrite() > 0)
        qCWarning(lcInstance) << "show request not sent:" << socket.errorString();
    else
        qCDebug(lcInstance) << "asked the running copy to show itself";
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWriteTimeMs);
    return false;
}

void SingleInstance::AcceptConnections() {
    while (QLocalSocket* socket = FServer.nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequests(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        ReadRequests(socket);
    }
}

void SingleInstance::ReadRequests(QLocalSocket* socket) {
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaxRequestLength);
        if (line == kShowRequest) {
            qCDebug(lcInstance) << "show requested";
            emit ShowRequested();
        } else {
            qCDebug(lcInstance) << "ignoring request" << line;
        }
    }
    if (socket->bytesAvailable() > kMaxRequestLength) {
        qCWarning(lcInstance) << "dropping a connection that sends no request";
        socket->abort();
    }
}

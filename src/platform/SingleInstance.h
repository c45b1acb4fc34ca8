#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalSocket;

// Keeps one copy of the program running per user. The first copy holds a lock file in the
// runtime folder and listens on a local socket beside it; a later copy finds the lock taken,
// asks the first copy to show itself over that socket and is expected to exit.
//
// Both names carry the user id, so that users sharing a fallback folder such as /tmp do not
// lock each other out.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `runtimeFolder` empty: the per-user runtime folder, or the temporary folder when the
    // system has none.
    explicit SingleInstance(const QString& name = QStringLiteral("MindlarkMutex"),
                            const QString& runtimeFolder = QString(), QObject* parent = nullptr);
    // Stops listening and releases the lock.
    ~SingleInstance() override;

    // True when this copy is the first one and should run. False when another copy holds the
    // lock: it has been asked to show itself (or could not be reached within a few seconds)
    // and this copy should exit. When no lock file can be made at all the guard steps aside
    // and the answer is true.
    bool Acquire();

    // Only the lock, for a short piece of work while no copy runs (the command line writing
    // the task file): no listening and nobody is asked to show itself. True once held
    // (released by the destructor or Release); false when another holder keeps it for
    // `waitMs`. When no lock file can be made at all the guard steps aside, as Acquire does.
    bool TakeLock(int waitMs);
    void Release() { FLock.unlock(); }

    QString LockFilePath() const { return FLock.fileName(); }
    // The full path of the local socket the first copy listens on.
    QString ServerName() const { return FServerName; }

signals:
    // Another copy asked this one to show itself. Emitted in this object's thread.
    void ShowRequested();

private:
    bool BecomeFirst();
    bool NotifyFirst();
    void AcceptConnections();
    void ReadRequests(QLocalSocket* socket);

    QLockFile FLock;
    QString FServerName;
    QLocalServer FServer;
};

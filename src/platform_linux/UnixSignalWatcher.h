#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the GUI thread, so that the program
// can end through its ordinary exit path (and save its tasks) instead of dying mid-way.
// One watcher per process.
class UnixSignalWatcher : public QObject {
    Q_OBJECT

public:
    explicit UnixSignalWatcher(QObject* parent = nullptr);
    ~UnixSignalWatcher() override;

signals:
    void TerminationRequested(int signalNumber);

private:
    static void Handler(int signalNumber);
    void ReadSignal();

    static int FPipe[2];
    QSocketNotifier* FNotifier = nullptr;
};

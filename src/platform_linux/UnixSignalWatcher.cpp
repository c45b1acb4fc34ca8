/*
 * Carries signals from an asynchronous handler into the Qt event loop through a socket pair. The
 * handler writes the signal number as one byte to the first end; a notifier on the second end
 * calls ReadSignal, which emits it. The descriptors are static because a plain signal handler is
 * given no object.
 */
#include "UnixSignalWatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

int UnixSignalWatcher::FPipe[2] = {-1, -1};

namespace {
constexpr int WatchedSignals[] = {SIGTERM, SIGINT, SIGHUP};
}

UnixSignalWatcher::UnixSignalWatcher(QObject* parent) : QObject(parent) {
    // Without the pair no handler is installed, and the signals keep the action they had.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, FPipe) != 0)
        return;
    FNotifier = new QSocketNotifier(FPipe[1], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &UnixSignalWatcher::ReadSignal);

    struct sigaction action = {};
    action.sa_handler = &UnixSignalWatcher::Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : WatchedSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

UnixSignalWatcher::~UnixSignalWatcher() {
    // The default actions come back before the descriptors close, so that no later signal makes
    // the handler write to a closed one.
    for (int signalNumber : WatchedSignals)
        ::signal(signalNumber, SIG_DFL);
    for (int& fd : FPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void UnixSignalWatcher::Handler(int signalNumber) {
    // Only async-signal-safe work here: hand the number to the GUI thread.
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const auto written = ::write(FPipe[0], &number, 1);
}

void UnixSignalWatcher::ReadSignal() {
    unsigned char number = 0;
    if (::read(FPipe[1], &number, 1) == 1)
        emit TerminationRequested(number);
}

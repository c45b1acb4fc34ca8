/*
 * Reports changes of the system clock through a kernel timer that is cancelled when the clock is
 * set. Start arms the timer and hands its descriptor to the event loop; each cancellation makes it
 * readable, and Readable then re-arms it and emits Jumped.
 */
#include "ClockJumpWatcher.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcClockJump, "mindlark.clock", QtCriticalMsg)

} // namespace

ClockJumpWatcher::ClockJumpWatcher(QObject* parent) : QObject(parent) {}

ClockJumpWatcher::~ClockJumpWatcher() {
    if (FTimer >= 0)
        ::close(FTimer);
}

bool ClockJumpWatcher::Start() {
    if (FTimer >= 0)
        return true;
    // Non-blocking, so that a read with nothing pending returns at once instead of stalling the
    // event loop.
    FTimer = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (FTimer < 0 || !Arm()) {
        qCDebug(lcClockJump) << "no clock-change timer:" << strerror(errno);
        if (FTimer >= 0)
            ::close(FTimer);
        // Back to -1, so that a later Start tries again and the destructor does not close the
        // descriptor twice.
        FTimer = -1;
        return false;
    }
    FNotifier = new QSocketNotifier(FTimer, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &ClockJumpWatcher::Readable);
    return true;
}

bool ClockJumpWatcher::Arm() {
    // A moment that never comes: only a set of the clock makes the timer readable.
    itimerspec never{};
    never.it_value.tv_sec = INT32_MAX;
    // The kernel honours cancel-on-set only for an absolute time on a realtime clock, so both
    // flags are needed.
    return ::timerfd_settime(FTimer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never,
                             nullptr) == 0;
}

void ClockJumpWatcher::Readable() {
    uint64_t expirations = 0;
    const ssize_t read = ::read(FTimer, &expirations, sizeof expirations);
    // Only ECANCELED means the clock was set; an ordinary expiry or an empty read is ignored.
    if (read >= 0 || errno != ECANCELED)
        return;
    // The cancel stays until the timer is armed again.
    if (!Arm())
        qCWarning(lcClockJump) << "cannot re-arm the clock-change timer:" << strerror(errno);
    emit Jumped();
}

// A set of the computer's clock is noticed at once. The test sets the clock to the time it
// reads (a jump of a few microseconds, which the kernel reports like any other), so it needs
// the right to set the clock and is skipped without it.
#include "ClockJumpWatcher.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cerrno>
#include <ctime>

namespace {

bool SetClockToItself() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return ::clock_settime(CLOCK_REALTIME, &now) == 0;
}

TEST(ClockJumpWatcher, ASetOfTheClockIsNoticedEachTime) {
    ClockJumpWatcher watcher;
    ASSERT_TRUE(watcher.Start());
    QSignalSpy jumped(&watcher, &ClockJumpWatcher::Jumped);
    if (!SetClockToItself())
        GTEST_SKIP() << "this process may not set the clock (" << strerror(errno) << ")";
    ASSERT_TRUE(jumped.wait(5000));
    // Armed again: the next set is noticed too.
    ASSERT_TRUE(SetClockToItself());
    ASSERT_TRUE(jumped.wait(5000));
    EXPECT_EQ(jumped.count(), 2);
}

} // namespace

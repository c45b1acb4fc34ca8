// Many reminder windows open at once, as after a holiday: their names blink to one shared
// beat, and each window that opens while others are open is cascaded from the newest, on the
// offscreen platform with a fixed clock.
#include "EventuallyTrue.h"
#include "Reminder.h"
#include "ReminderWindowFixture.h"
#include "reminders/BlinkingNameLabel.h"
#include "reminders/ReminderBlink.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

// Wednesday 15 May 2024, noon.
const TDateTime Now = EncodeDateTime(2024, 5, 15, 12);

class ReminderWindows : public ReminderWindowFixture {
protected:
    ReminderWindows() : ReminderWindowFixture(Now) {}

    // `count` single tasks, all due now, and their windows opened in order.
    std::vector<TMsgFrm*> OpenWindows(int count) {
        std::vector<TTask> tasks;
        for (int i = 0; i < count; ++i)
            tasks.emplace_back("Task " + std::to_string(i), "", Now);
        Write(tasks);
        Open();
        std::vector<TMsgFrm*> windows;
        for (const auto& task : Tasks())
            windows.push_back(Raise(*task));
        return windows;
    }

    static BlinkingNameLabel* Name(TMsgFrm* w) {
        return w->findChild<BlinkingNameLabel*>("lblFading");
    }

    static void Answer(TMsgFrm* w) {
        w->findChild<QToolButton*>("BitBtn1")->click();
        Settle();
    }

    // The timers running inside the windows themselves; their names follow the shared beat.
    static int RunningWindowTimers(const std::vector<TMsgFrm*>& windows) {
        int running = 0;
        for (TMsgFrm* w : windows)
            for (const QTimer* timer : w->findChildren<QTimer*>())
                running += timer->isActive() ? 1 : 0;
        return running;
    }
};

TEST_F(ReminderWindows, AllNamesBlinkInStepToOneTimerThatRunsWhileAWindowIsOpen) {
    std::vector<TMsgFrm*> windows = OpenWindows(4);
    const ReminderBlink& blink = Windows->Blink();
    EXPECT_TRUE(blink.Timer().isActive());
    EXPECT_EQ(RunningWindowTimers(windows), 0);

    // Every name shows what the beat shows, through both turns of a blink.
    auto inStep = [&] {
        for (TMsgFrm* w : windows)
            if (Name(w)->LettersShown() != blink.LettersShown())
                return false;
        return true;
    };
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        EXPECT_EVENTUALLY(blink.LettersShown() == shown);
        EXPECT_TRUE(inStep());
    }

    // Closing one keeps the beat for the others.
    Answer(windows.front());
    windows.erase(windows.begin());
    ASSERT_EQ(Windows->Windows().size(), windows.size());
    EXPECT_TRUE(blink.Timer().isActive());
    const bool before = blink.LettersShown();
    EXPECT_EVENTUALLY(blink.LettersShown() != before);
    EXPECT_TRUE(inStep());

    // Closing the last one stops it.
    while (windows.size() > 1) {
        Answer(windows.back());
        windows.pop_back();
        EXPECT_TRUE(blink.Timer().isActive());
    }
    Answer(windows.back());
    EXPECT_TRUE(Windows->Windows().empty());
    EXPECT_FALSE(blink.Timer().isActive());

    // A window opened afterwards starts the beat again, its name shown at once.
    Close();
    TMsgFrm* again = OpenWindows(1).front();
    EXPECT_TRUE(Windows->Blink().Timer().isActive());
    EXPECT_TRUE(Name(again)->LettersShown());
}

// A window released while open (the program ends) takes its name off the beat.
TEST_F(ReminderWindows, AWindowReleasedWhileOpenLeavesTheBeat) {
    std::vector<TMsgFrm*> windows = OpenWindows(2);
    delete windows[0];
    EXPECT_TRUE(Windows->Blink().Timer().isActive());
    delete windows[1];
    EXPECT_FALSE(Windows->Blink().Timer().isActive());
}

// A window answered just before its host goes is released after it, and must not reach the
// beat that went with the host.
TEST_F(ReminderWindows, AWindowReleasedAfterItsHostIsSafe) {
    TMsgFrm* window = OpenWindows(1).front();
    QPointer<TMsgFrm> released(window);
    window->findChild<QToolButton*>("BitBtn1")->click();
    ASSERT_FALSE(released.isNull()); // its release waits for the event loop
    Windows.reset();
    Settle();
    EXPECT_TRUE(released.isNull());
}

// Records the order in which the reminder windows were raised.
class RaiseOrder : public QObject {
public:
    RaiseOrder() { QCoreApplication::instance()->installEventFilter(this); }
    ~RaiseOrder() override { QCoreApplication::instance()->removeEventFilter(this); }
    std::vector<QObject*> Raised;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ZOrderChange && qobject_cast<TMsgFrm*>(watched) != nullptr)
            Raised.push_back(watched);
        return false;
    }
};

TEST_F(ReminderWindows, WindowsOpenedTogetherAreCascadedWithinTheScreenNewestOnTop) {
    RaiseOrder order;
    // Enough windows to reach the bottom and the right edge of the offscreen screen.
    const std::vector<TMsgFrm*> windows = OpenWindows(20);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int step = windows.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    ASSERT_GT(step, 0);

    // The first keeps the place a lone window takes: the middle of the screen.
    EXPECT_EQ(windows.front()->pos(), area.center() - windows.front()->rect().center());
    QSet<std::pair<int, int>> places;
    bool wrappedDown = false, wrappedRight = false;
    for (size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(i);
        const QRect frame = windows[i]->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y();
        places.insert({frame.x(), frame.y()});
        if (i == 0)
            continue;
        // A title bar down and right of the one before, or back at the edge of the screen.
        const QRect previous = windows[i - 1]->frameGeometry();
        const int dx = frame.x() - previous.x(), dy = frame.y() - previous.y();
        EXPECT_TRUE(dx == step || frame.x() == area.left()) << dx;
        EXPECT_TRUE(dy == step || frame.y() == area.top()) << dy;
        wrappedRight = wrappedRight || dx != step;
        wrappedDown = wrappedDown || dy != step;
    }
    EXPECT_EQ(places.size(), static_cast<qsizetype>(windows.size()));
    EXPECT_TRUE(wrappedDown);
    EXPECT_TRUE(wrappedRight);

    // Each was raised as it opened, so the newest was raised last and is the active one.
    ASSERT_FALSE(order.Raised.empty());
    EXPECT_EQ(order.Raised.back(), windows.back());
    EXPECT_EVENTUALLY(QApplication::activeWindow() == windows.back());

    // Once all are answered, the next one opens in the middle again.
    for (TMsgFrm* w : windows)
        Answer(w);
    ASSERT_TRUE(Windows->Windows().empty());
    Close();
    TMsgFrm* lone = OpenWindows(1).front();
    EXPECT_EQ(lone->pos(), area.center() - lone->rect().center());
}

} // namespace

// The reminder window as a view of its reminder, on the offscreen platform, with a fixed
// clock. What a reminder does without a window is tested in tests/app/ReminderTest.cpp.
#include "reminders/MsgFrm.h"
#include "AccessibilityAudit.h"
#include "DateTimeConversion.h"
#include "EventuallyTrue.h"
#include "FakeMailTransport.h"
#include "ModalAnswerer.h"
#include "Reminder.h"
#include "ReminderWindowFixture.h"
#include "SettingsKeys.h"
#include "SmsSender.h"
#include "reminders/BlinkingNameLabel.h"
#include "reminders/TextContrast.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

TDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return EncodeDateTime(year, month, day, hour, minute);
}

TDateTime PlusMs(TDateTime value, int64_t ms) {
    return MsToDateTime(DateTimeToMs(value) + ms);
}

constexpr int64_t Minute = 60'000;
constexpr int64_t Hour = 60 * Minute;
constexpr int64_t Day = 24 * Hour;
constexpr int NoEdit = Reminder::NoTaskToEdit;

// Wednesday 15 May 2024, noon.
const TDateTime Now = At(2024, 5, 15, 12);

class MsgFrm : public ReminderWindowFixture {
protected:
    MsgFrm() : ReminderWindowFixture(Now) { Mail = &FakeMail; }

    // 0 "Call": a single task due now; 1 "Standup": every hour from 09:30.
    void SetUp() override {
        ReminderWindowFixture::SetUp();
        Write({TTask("Call", "Ring Bob\r\nabout the car", Now),
               TTask("Standup", "", At(2024, 5, 15, 9, 30), 0.0, false, "", 1, 1, 1, 1)});
        Open();
    }

    TTask& Single() { return *Tasks()[0]; }
    TTask& Hourly() { return *Tasks()[1]; }

    static QComboBox* Snooze(TMsgFrm* w) { return w->findChild<QComboBox*>("Snooze"); }
    static QCheckBox* Remember(TMsgFrm* w) { return w->findChild<QCheckBox*>("CheckBox1"); }
    static QAction* EndCycle(TMsgFrm* w) { return w->findChild<QAction*>("EndCycle"); }

    FakeMailTransport FakeMail;
};

TEST_F(MsgFrm, ShowsTheTaskWithItsControls) {
    TMsgFrm* w = Raise(Single());
    EXPECT_EQ(w->windowTitle(), "Do You remember...");
    EXPECT_EQ(w->size(), QSize(486, 192));
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->findChild<QLabel*>("lblFading")->text(), "Call");
    EXPECT_EQ(w->findChild<QTextEdit*>("Tekst")->toPlainText(), "Ring Bob\nabout the car");
    EXPECT_EQ(w->focusWidget(), w->findChild<QTextEdit*>("Tekst"));
    EXPECT_TRUE(Single().InUse);

    QComboBox* snooze = Snooze(w);
    QStringList items;
    for (int i = 0; i < snooze->count(); ++i)
        items << snooze->itemText(i);
    EXPECT_EQ(items, QStringList({"5 minutes", "10 minutes", "15 minutes", "30 minutes", "1 hour",
                                  "2 hours", "4 hours", "8 hours", "12 hours", "1 day", "2 days",
                                  "1 week"}));
    EXPECT_EQ(snooze->currentText(), "");
    EXPECT_EQ(snooze->toolTip(),
              QString::fromUtf8("Określa na jaki czas zadanie ma zostać odroczone."));
    EXPECT_EQ(Remember(w)->toolTip(),
              QString::fromUtf8("Zaznacz, jeśli chcesz, by podczas następnego pojawienia się\n"
                                "okna z przypomieniem tego zadania automatycznie wpisany\n"
                                "był taki sam czas odroczenia."));
    EXPECT_EQ(w->findChild<QToolButton*>("BitBtn1")->toolTip(), "Zamyka to okno.");

    // "remember" follows the untrimmed text of the box.
    EXPECT_FALSE(Remember(w)->isEnabled());
    snooze->setEditText(" ");
    EXPECT_TRUE(Remember(w)->isEnabled());
    snooze->setEditText("");
    EXPECT_FALSE(Remember(w)->isEnabled());
    snooze->setCurrentIndex(2);
    EXPECT_TRUE(Remember(w)->isEnabled());

    // Only a repeating task can be ended from the window.
    EXPECT_FALSE(EndCycle(w)->isEnabled());
    EXPECT_TRUE(EndCycle(Raise(Hourly()))->isEnabled());
}

TEST_F(MsgFrm, HeadingShowsTheFiredOccurrenceStartAndRule) {
    Clock.Set(At(2024, 5, 15, 12, 40)); // the 12:30 occurrence of Standup has fired
    const QString start = FormatDateTime(At(2024, 5, 15, 9, 30), Locale) + " (Wed))";
    const QString single =
        FormatDateTime(Now, Locale) + " (Wed) (start: " + FormatDateTime(Now, Locale) + " (Wed)) ";
    EXPECT_EQ(Raise(Single())->Heading(), single);
    EXPECT_EQ(Raise(Hourly())->Heading(), FormatDateTime(At(2024, 5, 15, 12, 30), Locale) +
                                              " (Wed) (start: " + start + " every 1 hour");
}

TEST_F(MsgFrm, WindowClosesOnlyThroughItsButtons) {
    TMsgFrm* w = Raise(Single());
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));

    EXPECT_FALSE(w->close());
    QTest::keyClick(w, Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(ClosedRequests.empty());
    EXPECT_EQ(LiveWindows(), 1);
}

// Return postpones only from the snooze box: a reminder that appears while the user is typing
// elsewhere is never answered by accident.
TEST_F(MsgFrm, ReturnInTheSnoozeBoxPostpones) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        Single() = TTask("Call", "Ring Bob", Now);
        Single().ID = 0;
        ClosedRequests.clear();
        TMsgFrm* w = Raise(Single());
        QTest::keyClick(w->findChild<QTextEdit*>("Tekst"), key);
        QTest::keyClick(w->findChild<QToolButton*>("BitBtn1"), key);
        QTest::keyClick(w, key);
        Settle();
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(Single().Ended);
        EXPECT_TRUE(ClosedRequests.empty());

        QComboBox* snooze = Snooze(w);
        snooze->setFocus();
        QTest::keyClicks(snooze->lineEdit(), "1 m");
        QTest::keyClick(snooze->lineEdit(), key);
        Settle();
        EXPECT_TRUE(Single().Snoozed);
        EXPECT_FALSE(Single().Ended);
        EXPECT_EQ(Single().Activation, PlusMs(Now, Minute));
        EXPECT_EQ(ClosedRequests, std::vector<int>{NoEdit});
        EXPECT_EQ(LiveWindows(), 0);
    }
}

// The name blinks: every half second it is shown, red with a light edge, or not at all.
TEST_F(MsgFrm, TheNameBlinks) {
    TMsgFrm* w = Raise(Single());
    auto* name = w->findChild<QLabel*>("lblFading");
    auto count = [name](auto matches) {
        const QImage image = name->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += matches(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    const QColor light = w->palette().color(QPalette::Light);
    auto edge = [light](const QColor& c) { return c == light; };
    auto window = [w](const QColor& c) { return c == w->palette().color(QPalette::Window); };
    const int background = count(window);
    for (int blink = 0; blink < 4; ++blink) {
        SCOPED_TRACE(blink);
        EXPECT_GT(count(red), 20);
        if (light != w->palette().color(QPalette::Window)) {
            EXPECT_GT(count(edge), 5);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return count(red) == 0; }, 2000));
        EXPECT_GT(count(window), background);
        EXPECT_TRUE(QTest::qWaitFor([&] { return count(red) > 0; }, 2000));
    }
}

TEST_F(MsgFrm, AcceptingASingleTaskEndsItAndMayMoveItToTheTrash) {
    // What the Trash list follows.
    QSignalSpy trashed(Book.get(), &TaskBook::MovedToTrash);
    for (const bool moveToTrash : {false, true}) {
        SCOPED_TRACE(moveToTrash);
        Settings->WriteRegInteger(Keys::MoveFinishedToTrash, moveToTrash ? 1 : 0);
        Single() = TTask("Call", "", Now);
        Single().ID = 0;
        ClosedRequests.clear();
        trashed.clear();

        Raise(Single())->findChild<QToolButton*>("BitBtn1")->click();
        EXPECT_TRUE(Single().Ended);
        EXPECT_FALSE(Single().InUse);
        EXPECT_EQ(Single().Removed, moveToTrash);
        Settle();
        EXPECT_EQ(ClosedRequests, std::vector<int>{NoEdit});
        EXPECT_EQ(trashed.count(), moveToTrash ? 1 : 0);
        EXPECT_EQ(LiveWindows(), 0);
    }
}

TEST_F(MsgFrm, AcceptingARepeatingTaskMovesItOnAndConfirmsTheCycle) {
    Clock.Set(At(2024, 5, 15, 12, 40));
    Hourly().Accepted = At(2024, 5, 15, 11, 30);
    TMsgFrm* w = Raise(Hourly());
    w->okButtonClicked();
    EXPECT_EQ(Hourly().Activation, At(2024, 5, 15, 13, 30));
    EXPECT_EQ(Hourly().Accepted, At(2024, 5, 15, 13, 30));
    EXPECT_FALSE(Hourly().Ended);
    EXPECT_FALSE(Hourly().InUse);

    // Without confirmation of each cycle, Accepted keeps its "none".
    Clock.Set(At(2024, 5, 15, 13, 40));
    Hourly().Accepted = -1.0;
    Raise(Hourly())->okButtonClicked();
    EXPECT_EQ(Hourly().Activation, At(2024, 5, 15, 14, 30));
    EXPECT_EQ(Hourly().Accepted, -1.0);
}

TEST_F(MsgFrm, PostponementTexts) {
    struct Case {
        const char* text;
        bool remember;
        std::optional<int64_t> delayMs; // none: refused, the window stays open
        const char* remembered = "";
        const char* message = "";
    };
    const char* refused = "I don't know when to remaind it again...";
    const Case cases[] = {
        {"15 minutes", true, 15 * Minute, "15 minutes"},
        {" \t1 minutes\r\n", true, Minute, "1 minute"},
        {"10 m", true, 10 * Minute, "10 minutes"},
        {"5 months", false, 5 * Minute},
        {"2 hrs", true, 2 * Hour, "2 hours"},
        {"3 D", true, 3 * Day, "3 days"},
        {"1 Week", true, 7 * Day, "1 week"},
        {"soon", true, std::nullopt, "", refused},
        {"5", true, std::nullopt, "", refused},
        {"5 years", true, std::nullopt, "", refused},
        {"10  m", true, std::nullopt, "", refused},
        {"5x minutes", true, std::nullopt, "", "'5x' is not a valid integer value"},
        {"99999999999 days", true, std::nullopt, "", "'99999999999' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Single() = TTask("Call", "", Now);
        Single().ID = 0;
        Single().Snoozed = true;
        Single().SnoozeDesc = "old";
        ClosedRequests.clear();
        TMsgFrm* w = Raise(Single());
        Snooze(w)->setEditText(c.text);
        Remember(w)->setChecked(c.remember);

        ModalAnswerer answer(QMessageBox::Ok);
        w->okButtonClicked();
        Settle();
        EXPECT_EQ(Single().SnoozeDesc, c.remembered);
        if (c.delayMs) {
            EXPECT_FALSE(answer.Seen);
            EXPECT_TRUE(Single().Snoozed);
            EXPECT_FALSE(Single().Ended);
            EXPECT_EQ(Single().Activation, PlusMs(Now, *c.delayMs));
            EXPECT_EQ(ClosedRequests, std::vector<int>{NoEdit});
            EXPECT_EQ(LiveWindows(), 0);
        } else {
            EXPECT_TRUE(answer.Seen);
            EXPECT_EQ(answer.Text, c.message);
            EXPECT_EQ(answer.Title, "Mindlark 1.0 beta 1");
            EXPECT_FALSE(Single().Snoozed);
            EXPECT_TRUE(Single().InUse);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->focusWidget(), Snooze(w));
            EXPECT_TRUE(ClosedRequests.empty());
            delete w;
        }
    }
}

TEST_F(MsgFrm, RememberedPostponementIsOfferedByTheNextReminder) {
    TMsgFrm* w = Raise(Single());
    Snooze(w)->setEditText("15 minutes");
    Remember(w)->setChecked(true);
    w->okButtonClicked();

    // The postponed time has come: the next window offers the same postponement.
    Clock.Set(PlusMs(Now, 15 * Minute));
    TMsgFrm* next = Raise(Single());
    EXPECT_EQ(Snooze(next)->currentText(), "15 minutes");
    EXPECT_TRUE(Remember(next)->isChecked());
    EXPECT_TRUE(Remember(next)->isEnabled());
    EXPECT_TRUE(Single().Snoozed);
    EXPECT_EQ(Single().Activation, PlusMs(Now, 15 * Minute));

    // Postponed without "remember": the next window starts empty.
    Remember(next)->setChecked(false);
    next->okButtonClicked();
    TMsgFrm* third = Raise(Single());
    EXPECT_EQ(Snooze(third)->currentText(), "");
    EXPECT_FALSE(Remember(third)->isChecked());
}

TEST_F(MsgFrm, PostponementOfARepeatingTaskEndsAtItsNextOccurrence) {
    struct Case {
        const char* text;
        bool snoozed;
        TDateTime activation;
    };
    // Fired at noon; the regular course goes on at 12:30.
    const Case cases[] = {
        {"15 minutes", true, At(2024, 5, 15, 12, 15)},
        {"1 hour", false, At(2024, 5, 15, 12, 30)},
        {"30 minutes", false, At(2024, 5, 15, 12, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Hourly().Snoozed = false;
        TMsgFrm* w = Raise(Hourly());
        Snooze(w)->setEditText(c.text);
        w->okButtonClicked();
        EXPECT_EQ(Hourly().Snoozed, c.snoozed);
        EXPECT_EQ(Hourly().Activation, c.activation);
    }

    // A window opened on a postponement that the regular course has overtaken drops it.
    Hourly().Snoozed = true;
    Hourly().Activation = At(2024, 5, 15, 14);
    Raise(Hourly());
    EXPECT_FALSE(Hourly().Snoozed);
    EXPECT_EQ(Hourly().Activation, At(2024, 5, 15, 12, 30));
}

TEST_F(MsgFrm, EditTaskAnswersAndAsksForTheEditor) {
    Single().ID = 42;
    TMsgFrm* w = Raise(Single());

    // A refused text drops the request with it.
    Snooze(w)->setEditText("soon");
    {
        ModalAnswerer answer(QMessageBox::Ok);
        w->findChild<QAction*>("EditTask")->trigger();
        EXPECT_TRUE(answer.Seen);
    }
    Snooze(w)->setEditText("");
    w->okButtonClicked();
    Settle();
    EXPECT_EQ(ClosedRequests, std::vector<int>{NoEdit});

    ClosedRequests.clear();
    Single().Ended = false;
    Raise(Single())->findChild<QAction*>("EditTask")->trigger();
    EXPECT_TRUE(Single().Ended);
    // The main window opens the editor for the task it is asked to (tests/gui/AddFormTest.cpp).
    Settle();
    EXPECT_EQ(ClosedRequests, std::vector<int>{42});
}

TEST_F(MsgFrm, EndThisTaskEndsItAndStopsTheSmsWait) {
    Hourly().SendSMS = true;
    Hourly().WaitForSMS = 3;
    Hourly().Snoozed = true;
    Hourly().Activation = At(2024, 5, 15, 12, 15);
    TMsgFrm* w = Raise(Hourly());
    const QTimer& timer = w->Subject().SmsWait();
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 3 * 60000);

    EndCycle(w)->trigger();
    EXPECT_FALSE(timer.isActive());
    EXPECT_TRUE(Hourly().Ended);
    EXPECT_FALSE(Hourly().Snoozed);
    EXPECT_FALSE(Hourly().InUse);
    Settle();
    EXPECT_EQ(ClosedRequests, std::vector<int>{NoEdit});
    EXPECT_EQ(LiveWindows(), 0);
    EXPECT_EQ(FakeMail.Count(), 0u);
}

// Answered on another machine: the window goes, and the task stays as that machine left it.
TEST_F(MsgFrm, AReminderAnsweredElsewhereTakesItsWindowAway) {
    TMsgFrm* w = Raise(Single());
    QSignalSpy closed(w, &TMsgFrm::Closed);
    Reminders->Withdraw(Single().ID);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(w->isVisible());
    Settle();
    EXPECT_EQ(LiveWindows(), 0);
    EXPECT_EQ(ClosedRequests, std::vector<int>{NoEdit});
    EXPECT_FALSE(Single().Ended);
    EXPECT_FALSE(Single().InUse);
}

// A task without window is handled whole by its reminder: nothing is built to show it.
TEST_F(MsgFrm, ATaskWithoutWindowGetsNoWindow) {
    Single().NoWindow = true;
    EXPECT_EQ(Raise(Single()), nullptr);
    EXPECT_TRUE(Single().Ended);
    Settle();
    EXPECT_EQ(LiveWindows(), 0);
    EXPECT_EQ(ClosedRequests, std::vector<int>{NoEdit});
}

// An SMS without a wait goes out as the window opens; the window stays for the answer.
TEST_F(MsgFrm, ImmediateSmsKeepsTheWindowOpen) {
    Single().SendSMS = true;
    TMsgFrm* w = Raise(Single());
    EXPECT_EVENTUALLY(FakeMail.Count() == 1u);
    Settle();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(ClosedRequests.empty());
}

TEST_F(MsgFrm, UnansweredWaitSendsAndAnswersForTheUser) {
    Single().SendSMS = true;
    Single().WaitForSMS = 2;
    TMsgFrm* w = Raise(Single());
    Snooze(w)->setEditText("15 minutes");
    w->Subject().SmsWaitRanOut(); // the two minutes have run out
    EXPECT_EVENTUALLY(Single().Snoozed);
    EXPECT_EQ(FakeMail.Count(), 1u);
    EXPECT_FALSE(Single().InUse);
    EXPECT_EQ(Single().Activation, PlusMs(Now, 15 * Minute));
    Settle();
    EXPECT_EQ(ClosedRequests, std::vector<int>{NoEdit});
    EXPECT_EQ(LiveWindows(), 0);

    // With an empty postponement box the occurrence is accepted: the single task ends.
    Single().Snoozed = false;
    TMsgFrm* again = Raise(Single());
    again->Subject().SmsWaitRanOut();
    EXPECT_EVENTUALLY(Single().Ended);
    EXPECT_EQ(FakeMail.Count(), 2u);
    Settle();
    EXPECT_EQ(LiveWindows(), 0);
}

TEST_F(MsgFrm, FailedImmediateSmsIsShownAndTheWindowStaysForTheUser) {
    FakeMail.SetError("Connection refused");
    Single().SendSMS = true;
    ModalAnswerer answer(QMessageBox::Ok);
    TMsgFrm* w = Raise(Single());
    EXPECT_EVENTUALLY(answer.Seen);
    EXPECT_EQ(answer.Text, "Connection refused");
    // The occurrence is closed and the window still holds the task until it is answered.
    EXPECT_TRUE(Single().Ended);
    EXPECT_TRUE(Single().InUse);
    EXPECT_TRUE(w->isVisible());
    Settle();
    EXPECT_TRUE(ClosedRequests.empty());
    w->okButtonClicked();
    EXPECT_FALSE(Single().InUse);
    Settle();
    EXPECT_EQ(ClosedRequests, std::vector<int>{NoEdit});
    EXPECT_EQ(LiveWindows(), 0);
}

TEST_F(MsgFrm, AnsweredWithinTheWaitSendsNothing) {
    Single().SendSMS = true;
    Single().WaitForSMS = 5;
    TMsgFrm* w = Raise(Single());
    w->okButtonClicked();
    Settle();
    EXPECT_EQ(FakeMail.Count(), 0u);
    EXPECT_EQ(LiveWindows(), 0);
}

TEST_F(MsgFrm, ClosedWindowsAreReleased) {
    int closed = 0;
    for (int i = 0; i < 1000; ++i) {
        TMsgFrm* w = Raise(Hourly());
        QObject::connect(w, &TMsgFrm::Closed, [&] { ++closed; });
        if (i % 2 == 0)
            w->okButtonClicked();
        else
            EndCycle(w)->trigger();
        Hourly().Ended = false;
    }
    Settle();
    EXPECT_EQ(closed, 1000);
    EXPECT_EQ(ClosedRequests, std::vector<int>(1000, NoEdit));
    EXPECT_EQ(LiveWindows(), 0);
}

// A screen reader hears every control of the reminder by a name of its own, and Alt with the
// caption's letter reaches the postponement.
TEST_F(MsgFrm, EveryControlHasANameAndTheCaptionsReachTheirFields) {
    TMsgFrm* w = Raise(Single());
    EXPECT_EQ(AccessibilityAudit::Faults(w).join('\n').toStdString(), "");
    const std::pair<const char*, const char*> names[] = {{"Tekst", "Task text"},
                                                         {"Snooze", "Remind me again after"},
                                                         {"CheckBox1", "remember"},
                                                         {"BitBtn1", "OK"}};
    for (const auto& [objectName, name] : names)
        EXPECT_EQ(AccessibilityAudit::NameOf(w->findChild<QWidget*>(objectName)), name)
            << objectName;

    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Snooze(w)->hasFocus(); }, 2000));
    EXPECT_EQ(AccessibilityAudit::NameOf(Snooze(w)->lineEdit()), "Postponement");
}

// A screen reader reads a reminder out as it appears: the window is an alert and says so.
TEST_F(MsgFrm, AReminderAnnouncesItselfAsAnAlert) {
    // The offscreen platform has no accessibility bridge, so QAccessible delivers nothing
    // there, not even to an update handler: the test records what the window hands over.
    std::vector<std::pair<QObject*, QAccessible::Event>> events;
    ReminderContext context;
    context.Locale = Locale;
    context.Announce = [&events](QAccessibleEvent* event) {
        events.emplace_back(event->object(), event->type());
    };
    // A reminder of its own, so that its window is built here and shown later.
    SmsSender noSms(nullptr, nullptr);
    Reminder reminder(ReminderServices{*Commands, Clock, noSms}, SmsSettings{},
                      Book->Hold(Single().ID));
    reminder.Open();
    auto w = std::make_unique<TMsgFrm>(context, reminder);
    EXPECT_TRUE(events.empty()) << "announced before it is shown";
    w->show();
    const bool alerted =
        std::any_of(events.begin(), events.end(), [window = w.get()](const auto& event) {
            return event.first == window && event.second == QAccessible::Alert;
        });
    EXPECT_TRUE(alerted) << "no Alert event for the reminder among " << events.size();

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w.get());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::AlertMessage);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Do You remember...");
}

// The red name stays readable on a light and on a dark window: the colour most of its
// letters are drawn in reaches a contrast of 4.5 to the background and is still red.
TEST_F(MsgFrm, TheNameIsReadableRedOnLightAndDarkWindows) {
    for (const QColor background : {QColor(0xef, 0xef, 0xef), QColor(0x2a, 0x2a, 0x2a)}) {
        SCOPED_TRACE(background.name().toStdString());
        // Pure red would not do: that is what the name is kept from.
        EXPECT_LT(TextContrast::ContrastRatio(Qt::red, background), 4.5);
        TMsgFrm* w = Raise(Single());
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::Light, background);
        w->setPalette(palette);
        auto* name = w->findChild<QLabel*>("lblFading");
        const QImage image = name->grab().toImage();
        QMap<QRgb, int> reds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > c.green() + 60 && c.red() > c.blue() + 60)
                    ++reds[c.rgb()];
            }
        ASSERT_FALSE(reds.isEmpty()) << "no red letters drawn";
        QRgb letters = reds.firstKey();
        for (auto it = reds.cbegin(); it != reds.cend(); ++it)
            if (it.value() > reds.value(letters))
                letters = it.key();
        const QColor colour(letters);
        EXPECT_GE(TextContrast::ContrastRatio(colour, background), 4.5)
            << colour.name().toStdString();
        EXPECT_EQ(colour.hue(), 0) << colour.name().toStdString();
        EXPECT_GT(colour.saturation(), 100) << colour.name().toStdString();
    }
}

// Restores the desktop's animation switch as the test found it.
class AnimationSwitch {
public:
    AnimationSwitch(const char* desktop, bool animations)
        : FDesktop(qgetenv("XDG_CURRENT_DESKTOP")),
          FAnimations(QApplication::isEffectEnabled(Qt::UI_General)) {
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        QApplication::setEffectEnabled(Qt::UI_General, animations);
    }
    ~AnimationSwitch() {
        qputenv("XDG_CURRENT_DESKTOP", FDesktop);
        QApplication::setEffectEnabled(Qt::UI_General, FAnimations);
    }

private:
    QByteArray FDesktop;
    bool FAnimations;
};

// The name blinks unless the user has turned the desktop's animations off; then it stays
// shown, red. A desktop that reports no animation switch keeps the blink.
TEST_F(MsgFrm, TheNameBlinksOnlyWhileTheDesktopAnimates) {
    const struct {
        const char* desktop;
        bool animations;
        bool blinks;
    } cases[] = {{"KDE", false, false}, {"KDE", true, true}, {"GNOME", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.desktop) + (c.animations ? " animating" : " still"));
        AnimationSwitch desktop(c.desktop, c.animations);
        ASSERT_EQ(QApplication::isEffectEnabled(Qt::UI_General), c.animations);
        TMsgFrm* w = Raise(Single());
        auto* name = w->findChild<QLabel*>("lblFading");
        EXPECT_EQ(Windows->Blink().Timer().isActive(), c.blinks);
        if (c.blinks) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !static_cast<BlinkingNameLabel*>(name)->LettersShown(); }, 2000));
        } else {
            EXPECT_TRUE(static_cast<BlinkingNameLabel*>(name)->LettersShown());
            EXPECT_FALSE(name->grab().toImage().allGray());
        }
    }
}

} // namespace

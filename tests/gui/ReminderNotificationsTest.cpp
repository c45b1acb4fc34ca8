// Reminders shown as desktop notifications: the reminders of a task book with their views
// and a fixed clock, talking to python3-dbusmock's notification server on a private session
// bus.
#include "reminders/ReminderNotifications.h"
#include "AppTitle.h"
#include "DateTimeConversion.h"
#include "EscalationSettings.h"
#include "EventuallyTrue.h"
#include "FakeMailTransport.h"
#include "FreedesktopNotifications.h"
#include "NotificationServerMock.h"
#include "Reminder.h"
#include "ReminderWindowFixture.h"
#include "SettingsKeys.h"
#include "reminders/MsgFrm.h"
#include "reminders/ReminderViewSetting.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDBusMessage>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace {

using Notification = NotificationServerMock::Notification;

TDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return EncodeDateTime(year, month, day, hour, minute);
}

TDateTime PlusMinutes(TDateTime value, int64_t minutes) {
    return MsToDateTime(DateTimeToMs(value) + minutes * 60'000);
}

// Wednesday 15 May 2024, noon.
const TDateTime Now = At(2024, 5, 15, 12);
constexpr int CallId = 0;
constexpr int ClientTimeoutMs = 1000;
const QString AllCapabilities = "body body-markup actions persistence";

class ReminderNotificationsTest : public ReminderWindowFixture {
protected:
    ReminderNotificationsTest() : ReminderWindowFixture(Now) {
        Mail = &FakeMail;
        SettleAnswers = true;
    }

    // 0 "Call", a phone call due now, its text with characters that are markup.
    void SetUp() override {
        ReminderWindowFixture::SetUp();
        // The task types' pictures go to the runtime folder: a private one.
        ASSERT_TRUE(Runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Runtime.path()));
        const QString failure = Server.StartBus();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        Client = std::make_unique<FreedesktopNotifications>(Server.Connection(), ClientTimeoutMs);
        Notifications = Client.get();
        TTask call("Call", "Ring Bob\r\nabout <the> car & co", Now);
        call.Type = 4; // Phone
        Tasks0 = {call};
        SetView(ReminderView::Notification);
    }

    void TearDown() override {
        ReminderWindowFixture::TearDown();
        Client.reset();
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void StartServer(const QString& capabilities = AllCapabilities) {
        const QString failure = Server.StartServer(capabilities);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    void SetView(ReminderView view) { Settings->WriteRegInteger(Keys::ShowRemindersAs, int(view)); }

    // Writes the tasks, opens the book and its reminders, lets `prepare` change what the book
    // holds and raises "Call" as the tick does when it finds it due.
    void Fire(const std::function<void()>& prepare = {}) {
        Write(Tasks0);
        Open();
        if (prepare)
            prepare();
        Reminders->Raise(Book->Hold(CallId));
        EXPECT_EVENTUALLY(CallReminder() != nullptr);
    }

    // Fire(), then waits for the Notify call the reminder makes and for its id to reach the
    // program: the id, 0 when none came.
    uint FireAndNotify(const std::function<void()>& prepare = {}) {
        const size_t before = Server.Notifies().size();
        Fire(prepare);
        if (!QTest::qWaitFor(
                [&] {
                    return CallReminder() != nullptr &&
                           NotificationView->NotificationOf(CallReminder()) != 0;
                },
                5000)) {
            ADD_FAILURE() << "no notification was shown";
            return 0;
        }
        EXPECT_EQ(Server.Notifies().size(), before + 1);
        Last = Server.Notifies().back();
        return NotificationView->NotificationOf(CallReminder());
    }

    Reminder* CallReminder() const { return Reminders->Find(CallId); }
    // Null while the reminder has no window.
    TMsgFrm* Window() const { return Windows->WindowOf(CallId); }
    bool WindowShown() const { return Window() != nullptr && Window()->isVisible(); }
    TTask& Call() const { return *Tasks()[CallId]; }

    // tasks.dat as the next start will read it.
    std::shared_ptr<TTask> Saved() {
        TaskList list;
        File->LoadTasks(list, Now);
        return list.empty() ? nullptr : std::move(list.front());
    }

    QTemporaryDir Runtime;
    NotificationServerMock Server{QStringLiteral("mindlark-test-reminder-notifications")};
    std::unique_ptr<FreedesktopNotifications> Client;
    FakeMailTransport FakeMail;
    std::vector<TTask> Tasks0;
    Notification Last; // the latest Notify call
};

TEST(ReminderViewSetting, WaylandShowsBothElsewhereTheWindow) {
    const std::pair<const char*, ReminderView> cases[] = {
        {"xcb", ReminderView::Window},       {"offscreen", ReminderView::Window},
        {"", ReminderView::Window},          {"wayland", ReminderView::Both},
        {"wayland-egl", ReminderView::Both},
    };
    for (const auto& [platform, view] : cases) {
        SCOPED_TRACE(platform);
        EXPECT_EQ(DefaultReminderView(platform), view);
    }
}

TEST_F(ReminderNotificationsTest, NotificationCarriesTheReminder) {
    StartServer();
    ASSERT_NE(FireAndNotify(), 0u);
    Reminder* reminder = CallReminder();
    ASSERT_NE(reminder, nullptr);
    const Notification& shown = Last;
    EXPECT_EQ(shown.AppName, "Mindlark");
    EXPECT_EQ(shown.Summary, "Call");
    EXPECT_EQ(shown.Body,
              (TMsgFrm::HeadingOf(*reminder, Locale) + "\nRing Bob\nabout <the> car & co")
                  .toHtmlEscaped());
    EXPECT_EQ(shown.Actions, QStringList({"default", "Open", "accept", "Accept", "postpone",
                                          "Postpone 10 minutes", "open", "Open"}));
    EXPECT_EQ(shown.Hints.value("urgency").metaType(), QMetaType::fromType<uchar>());
    EXPECT_EQ(shown.Hints.value("urgency").toInt(), 2);
    EXPECT_EQ(shown.Hints.value("desktop-entry").toString(), QString::fromUtf8(AppId));
    EXPECT_EQ(shown.Hints.value("resident"), QVariant(true));
    EXPECT_EQ(shown.Hints.value("suppress-sound"), QVariant(true));
    EXPECT_EQ(shown.ExpireTimeout, 0);
    // The phone type's picture, as a file the server can read.
    const QUrl icon(shown.Hints.value("image-path").toString());
    EXPECT_TRUE(icon.isLocalFile());
    EXPECT_TRUE(icon.toLocalFile().startsWith(Runtime.path()));
    EXPECT_EQ(QImage(icon.toLocalFile()).size(), QSize(64, 64));
    EXPECT_EQ(shown.AppIcon, icon.toString());

    // Holding its task, waiting: but not on screen, and without a window until it needs one.
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(Call().InUse);
    EXPECT_EQ(Reminders->Waiting().size(), 1u);
}

// What the server lists decides the markup, the buttons and whether the bubble stays; a
// notification without buttons cannot answer, so the window shows beside it.
TEST_F(ReminderNotificationsTest, ServerCapabilitiesShapeTheNotification) {
    struct Case {
        const char* capabilities;
        bool markup;
        bool actions;
        bool resident;
    };
    const Case cases[] = {
        {"body actions", false, true, false},
        {"body body-markup persistence", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capabilities);
        StartServer(c.capabilities);
        ASSERT_NE(FireAndNotify(), 0u);
        EXPECT_EQ(Last.Body.contains("&lt;the&gt;"), c.markup);
        EXPECT_EQ(Last.Body.contains("<the>"), !c.markup);
        EXPECT_EQ(Last.Actions.isEmpty(), !c.actions);
        EXPECT_EQ(Last.Hints.contains("resident"), c.resident);
        EXPECT_EQ(WindowShown(), !c.actions);
        Close();
        Server.StopServer();
    }
}

TEST_F(ReminderNotificationsTest, TheSettingChoosesWindowNotificationOrBoth) {
    struct Case {
        int view; // -1: never chosen
        bool notified;
        bool windowShown;
    };
    const Case cases[] = {
        {-1, false, true}, // the offscreen platform is no Wayland
        {int(ReminderView::Window), false, true},
        {int(ReminderView::Notification), true, false},
        {int(ReminderView::Both), true, true},
    };
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        Settings->WriteRegInteger(Keys::ShowRemindersAs, c.view);
        Server.ClearCalls();
        if (c.notified) {
            FireAndNotify();
        } else {
            Fire();
            EXPECT_EVENTUALLY(WindowShown());
            // The server is not even asked.
            QTest::qWait(100);
            EXPECT_TRUE(Server.Server().Calls(NotificationServerMock::Path).empty());
        }
        EXPECT_EQ(WindowShown(), c.windowShown);
        Close();
    }
}

TEST_F(ReminderNotificationsTest, AcceptAnswersAsTheWindowsOkAndIsSaved) {
    StartServer();
    const uint id = FireAndNotify();
    Server.InvokeAction(id, "accept");
    EXPECT_EVENTUALLY(Call().Ended);
    EXPECT_FALSE(Call().InUse);
    EXPECT_EVENTUALLY(CallReminder() == nullptr);
    EXPECT_EVENTUALLY(ClosedRequests == std::vector<int>{Reminder::NoTaskToEdit});
    // The answer took the notification off the screen.
    EXPECT_EVENTUALLY(Server.Closes() == std::vector<uint>{id});
    // Saved once the reminder has closed, as after OK.
    EXPECT_EVENTUALLY(Saved() != nullptr && Saved()->Ended);
}

TEST_F(ReminderNotificationsTest, PostponeTakesTheRememberedOrTheUsualPostponement) {
    struct Case {
        const char* remembered;
        const char* usual; // null: the table's default
        const char* label;
        int minutes; // 0: refused, the window takes over
    };
    const Case cases[] = {
        {"15 minutes", nullptr, "Postpone 15 minutes", 15},
        {"", nullptr, "Postpone 10 minutes", 10},
        {"", "2 hours", "Postpone 2 hours", 120},
        {"", "soon", "Postpone soon", 0},
    };
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.usual)
            Settings->WriteRegString(Keys::NotificationPostponement, c.usual);
        // A remembered postponement that has come: the task fires with it.
        const uint id = FireAndNotify([&] {
            Call().Snoozed = *c.remembered != '\0';
            Call().SnoozeDesc = c.remembered;
        });
        EXPECT_EQ(Last.Actions.value(5), c.label);
        Server.InvokeAction(id, "postpone");
        if (c.minutes > 0) {
            EXPECT_EVENTUALLY(CallReminder() == nullptr);
            EXPECT_TRUE(Call().Snoozed);
            EXPECT_EQ(Call().Activation, PlusMinutes(Now, c.minutes));
            EXPECT_EQ(Call().SnoozeDesc, c.remembered);
            EXPECT_FALSE(Call().InUse);
            EXPECT_EVENTUALLY(Saved() != nullptr && Saved()->Snoozed);
        } else {
            EXPECT_EVENTUALLY(WindowShown());
            EXPECT_TRUE(Call().InUse);
            EXPECT_FALSE(Call().Ended);
        }
        Close();
    }
}

TEST_F(ReminderNotificationsTest, OpenAndAClickOnTheBubbleShowTheWindow) {
    StartServer();
    for (const char* key : {"open", "default"}) {
        SCOPED_TRACE(key);
        const uint id = FireAndNotify();
        ASSERT_FALSE(WindowShown());
        Server.InvokeAction(id, key);
        EXPECT_EVENTUALLY(WindowShown());
        // Still unanswered; the notification stays until the window is answered.
        EXPECT_TRUE(Call().InUse);
        EXPECT_TRUE(Server.Closes().empty());
        Window()->findChild<QToolButton*>("BitBtn1")->click();
        EXPECT_EVENTUALLY(Server.Closes() == std::vector<uint>{id});
        EXPECT_TRUE(Call().Ended);
        Close();
        Server.ClearCalls();
    }
}

// Dismissed, expired or dropped by the server: the reminder is not answered, so its window
// shows, and the SMS wait goes on as for any window nobody answers.
TEST_F(ReminderNotificationsTest, NotificationClosedUnansweredShowsTheWindowAndTheSmsStillGoes) {
    Tasks0[0].SendSMS = true;
    Tasks0[0].WaitForSMS = 2;
    StartServer();
    const uint id = FireAndNotify();
    Reminder* reminder = CallReminder();
    const QTimer& smsWait = reminder->SmsWait();
    EXPECT_TRUE(smsWait.isActive());
    EXPECT_EQ(smsWait.interval(), 2 * 60000);

    Server.EmitClosed(id, 2);
    EXPECT_EVENTUALLY(WindowShown());
    EXPECT_TRUE(Call().InUse);
    EXPECT_FALSE(Call().Ended);
    EXPECT_TRUE(smsWait.isActive());
    EXPECT_EQ(NotificationView->NotificationOf(reminder), 0u);

    reminder->SmsWaitRanOut(); // the two minutes have run out
    EXPECT_EVENTUALLY(FakeMail.Count() == 1u);
    EXPECT_EQ(FakeMail.Mails().at(0).Message.Subject, "Call");
    EXPECT_EVENTUALLY(Call().Ended);
    EXPECT_EVENTUALLY(Window() == nullptr);
    // What went by itself is not closed again.
    EXPECT_TRUE(Server.Closes().empty());
}

// A notification dismissed without an answer comes back at the next repeat, beside the window
// that took over, unless the settings say otherwise; one still on the screen is not doubled.
class DismissedNotificationTest : public ReminderNotificationsTest,
                                  public testing::WithParamInterface<bool> {};

TEST_P(DismissedNotificationTest, ComesBackAtTheNextRepeatWhenTheSettingsSaySo) {
    const bool returns = GetParam();
    Settings->WriteRegInteger(Keys::NotificationReturns, returns ? 1 : 0);
    StartServer();
    const uint id = FireAndNotify([&] { Reminders->Configure(ReadEscalationSettings(*Settings)); });
    Reminder* reminder = CallReminder();
    reminder->RepeatDue();
    QCoreApplication::processEvents();
    EXPECT_EQ(Server.Notifies().size(), 1u) << "still on the screen: not shown twice";

    Server.EmitClosed(id, 2);
    EXPECT_EVENTUALLY(WindowShown());
    reminder->RepeatDue();
    if (returns) {
        EXPECT_EVENTUALLY(NotificationView->NotificationOf(reminder) != 0);
        ASSERT_EQ(Server.Notifies().size(), 2u);
        EXPECT_EQ(Server.Notifies().back().Summary, "Call");
        EXPECT_NE(NotificationView->NotificationOf(reminder), id);
    } else {
        QCoreApplication::processEvents();
        EXPECT_EQ(Server.Notifies().size(), 1u);
        EXPECT_EQ(NotificationView->NotificationOf(reminder), 0u);
    }
    EXPECT_TRUE(WindowShown()) << "the window stays";

    // Answered in the window: a notification that came back goes with it.
    const uint back = NotificationView->NotificationOf(reminder);
    Window()->okButtonClicked();
    EXPECT_EVENTUALLY(Window() == nullptr);
    if (returns) {
        EXPECT_EVENTUALLY(!Server.Closes().empty() && Server.Closes().back() == back);
    }
}

INSTANTIATE_TEST_SUITE_P(ReminderNotifications, DismissedNotificationTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Returns" : "StaysAway";
                         });

TEST_F(ReminderNotificationsTest, WithoutAWorkingServerTheWindowShows) {
    struct Case {
        const char* name;
        std::function<void(NotificationServerMock&)> breakServer;
    };
    const Case cases[] = {
        {"no server on the bus", [](NotificationServerMock& server) { server.StopServer(); }},
        {"Notify fails",
         [](NotificationServerMock& server) {
             server.Server().AddMethod(NotificationServerMock::Path,
                                       NotificationServerMock::Interface, "Notify", "susssasa{sv}i",
                                       "u",
                                       "raise dbus.exceptions.DBusException('full', "
                                       "name='org.freedesktop.DBus.Error.Failed')");
         }},
        {"Notify is not answered in time",
         [](NotificationServerMock& server) {
             server.AnswerNotifyAfter(2 * ClientTimeoutMs / 1000.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartServer();
        c.breakServer(Server);
        Fire();
        EXPECT_EVENTUALLY(WindowShown());
        EXPECT_TRUE(Call().InUse);
        Window()->findChild<QToolButton*>("BitBtn1")->click();
        EXPECT_EVENTUALLY(Call().Ended);
        Close();
        Server.StopServer();
    }
}

TEST_F(ReminderNotificationsTest, TheProgramsEndClosesItsNotifications) {
    StartServer();
    const uint id = FireAndNotify();
    Close();
    EXPECT_EVENTUALLY(Server.Closes() == std::vector<uint>{id});
    // The reminder went unanswered: the next start fires it again.
    std::shared_ptr<TTask> saved = Saved();
    ASSERT_NE(saved, nullptr);
    EXPECT_FALSE(saved->Ended);
}

} // namespace

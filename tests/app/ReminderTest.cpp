// The reminders without any window: how a reminder opens, takes its answers (from a window, a
// notification or the bus alike), goes when it was answered elsewhere, asks again (sound,
// voice) and escalates to an SMS when nobody answers. Mail, sound and speech go to fakes; the
// clock stands still.
#include "Reminder.h"
#include "DateTimeConversion.h"
#include "EventuallyTrue.h"
#include "FakeMailTransport.h"
#include "FakeSoundPlayer.h"
#include "FakeSpeaker.h"
#include "FixedClock.h"
#include "KeptSettings.h"
#include "MemorySecretStore.h"
#include "ReminderSet.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "SmsSender.h"
#include "SmsSettings.h"
#include "TaskBook.h"
#include "TaskCommands.h"
#include "TaskFile.h"
#include "TaskSound.h"
#include "task/Task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

TDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return EncodeDateTime(year, month, day, hour, minute);
}

TDateTime PlusMinutes(TDateTime value, int64_t minutes) {
    return MsToDateTime(DateTimeToMs(value) + minutes * 60'000);
}

constexpr int NoEdit = Reminder::NoTaskToEdit;

// Wednesday 15 May 2024, noon.
const TDateTime Now = At(2024, 5, 15, 12);

class ReminderTest : public testing::Test {
protected:
    // 0 "Call": a single task due now; 1 "Standup": every hour from 09:30.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        TaskList list;
        list.push_back(std::make_unique<TTask>("Call", "Ring Bob\r\nabout the car", Now));
        list.push_back(std::make_unique<TTask>("Standup", "", At(2024, 5, 15, 9, 30), 0.0, false,
                                               "", 1, 1, 1, 1));
        ASSERT_TRUE(File.SaveTasks(list));
        ASSERT_TRUE(Book.Load().ok);
        QObject::connect(&Reminders, &ReminderSet::Closed, &Reminders,
                         [this](int editRequest, int) { ClosedRequests.push_back(editRequest); });
    }

    TTask& Single() { return *Book.Tasks()[0]; }
    TTask& Hourly() { return *Book.Tasks()[1]; }

    // The settings as the settings dialog leaves them, read again as it closes.
    void UseSettings() { Reminders.Configure(ReadSmsSettings(Settings)); }

    static void Settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir Dir;
    TaskFile File{Dir.path(), Dir.filePath("fallback")};
    FixedClock Clock{Now};
    TaskBook Book{File, Clock};
    SettingsStore Settings{Dir.filePath("settings.ini"), QSettings::IniFormat};
    TaskCommands Commands{Book, Clock, &Settings};
    FakeMailTransport Mail;
    MemorySecretStore Secrets;
    // The edit request of every reminder that closed, as the main window receives them.
    std::vector<int> ClosedRequests;
    ReminderSet Reminders{Commands, Clock, &Mail, &Secrets};
    // How reminders are heard again and spoken.
    FakeSoundPlayer Sounds;
    FakeSpeaker Voice;
    KeptSettings Kept;
    TaskSound Sound{&Sounds, Kept};
};

TEST_F(ReminderTest, ARaisedReminderOpensAfterTheTickAndHoldsItsTask) {
    Clock.Set(At(2024, 5, 15, 12, 40)); // the 12:30 occurrence of Standup has fired
    QSignalSpy opened(&Reminders, &ReminderSet::Opened);
    QSignalSpy held(&Reminders, &ReminderSet::Held);
    Reminders.Raise(Book.Hold(Hourly().ID));
    EXPECT_EQ(Reminders.Find(Hourly().ID), nullptr) << "opened inside the tick";
    EXPECT_FALSE(Hourly().InUse);

    EXPECT_EVENTUALLY(Reminders.Find(Hourly().ID) != nullptr);
    Reminder& reminder = *Reminders.Find(Hourly().ID);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(held.count(), 1);
    EXPECT_TRUE(Hourly().InUse);
    // The task has moved on to its next occurrence; the reminder keeps the one that fell due.
    EXPECT_EQ(Hourly().Activation, At(2024, 5, 15, 13, 30));
    EXPECT_EQ(reminder.Fired(), At(2024, 5, 15, 12, 30));
    EXPECT_TRUE(reminder.Draft().Text.isEmpty());
    EXPECT_FALSE(reminder.SmsWait().isActive()) << "no SMS, no wait";
}

// What a reminder offers: the postponement its task remembers, unless none is remembered or
// the task is not postponed any more.
TEST_F(ReminderTest, TheRememberedPostponementIsOfferedAgain) {
    struct Case {
        bool snoozed;
        const char* remembered;
        const char* offered;
    };
    const Case cases[] = {
        {true, "15 minutes", "15 minutes"}, {true, "", ""}, {false, "1 hour", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered);
        Single().Snoozed = c.snoozed;
        Single().SnoozeDesc = c.remembered;
        Reminder* reminder = Reminders.Open(Book.Hold(Single().ID));
        ASSERT_NE(reminder, nullptr);
        EXPECT_EQ(reminder->Draft().Text, c.offered);
        EXPECT_EQ(reminder->Draft().Remember, *c.offered != '\0');
        reminder->Withdraw();
    }
}

// A notification's buttons (and the bus) answer with a text of their own, by the OK rules.
TEST_F(ReminderTest, AnswersFromOutsideTakeTheOkRules) {
    struct Case {
        const char* postponement;
        bool remember;
        bool taken;
        const char* refusal;
        bool badCount;
    };
    const Case cases[] = {
        {"", false, true, "", false},
        {"15 minutes", true, true, "", false},
        {"soon", false, false, "I don't know when to remaind it again...", false},
        {"5x minutes", false, false, "'5x' is not a valid integer value", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.postponement);
        Single() = TTask("Call", "", Now);
        Single().ID = 0;
        ClosedRequests.clear();
        Reminder* reminder = Reminders.Open(Book.Hold(Single().ID));
        ASSERT_NE(reminder, nullptr);
        QSignalSpy answered(reminder, &Reminder::Answered);

        const Reminder::Outcome outcome = reminder->Answer(c.postponement, c.remember);
        EXPECT_EQ(outcome.Taken, c.taken);
        EXPECT_EQ(outcome.Refusal, c.refusal);
        EXPECT_EQ(outcome.BadCount, c.badCount);
        EXPECT_EQ(Single().InUse, !c.taken);
        if (c.taken) {
            const bool postponed = *c.postponement != '\0';
            EXPECT_EQ(Single().Ended, !postponed);
            EXPECT_EQ(Single().Snoozed, postponed);
            EXPECT_EQ(Single().Activation, postponed ? PlusMinutes(Now, 15) : Now);
            EXPECT_EQ(Single().SnoozeDesc, c.remember ? c.postponement : "");
            EXPECT_EQ(answered.count(), 1);
            EXPECT_EQ(Reminders.Find(Single().ID), nullptr);
            // A second answer finds it answered.
            const Reminder::Outcome again = reminder->Answer(QString(), false);
            EXPECT_FALSE(again.Taken);
            EXPECT_TRUE(again.Refusal.isEmpty());
            Settle();
            EXPECT_EQ(ClosedRequests, std::vector<int>{NoEdit});
        } else {
            EXPECT_EQ(answered.count(), 0);
            EXPECT_EQ(Reminders.Find(Single().ID), reminder);
            EXPECT_FALSE(Single().Ended);
            reminder->Withdraw();
        }
    }
}

// Answered on another machine: the reminder goes, its SMS wait with it, and the task keeps
// the fields that came from there.
TEST_F(ReminderTest, AReminderAnsweredElsewhereIsWithdrawn) {
    Single().SendSMS = true;
    Single().WaitForSMS = 5;
    Reminder* reminder = Reminders.Open(Book.Hold(Single().ID));
    ASSERT_NE(reminder, nullptr);
    QSignalSpy withdrawn(reminder, &Reminder::Withdrawn);
    QSignalSpy answered(reminder, &Reminder::Answered);
    ASSERT_TRUE(reminder->SmsWait().isActive());

    Reminders.Withdraw(Single().ID);
    EXPECT_EQ(withdrawn.count(), 1);
    EXPECT_EQ(answered.count(), 0);
    EXPECT_FALSE(reminder->SmsWait().isActive());
    EXPECT_FALSE(Single().InUse);
    EXPECT_FALSE(Single().Ended);
    EXPECT_EQ(Single().Activation, Now);
    EXPECT_EQ(Reminders.Find(Single().ID), nullptr);
    Settle();
    EXPECT_EQ(ClosedRequests, std::vector<int>{NoEdit});
    EXPECT_EQ(Mail.Count(), 0u);
}

TEST_F(ReminderTest, TaskWithoutWindowIsHandledAtOnce) {
    struct Case {
        bool sendSms;
        int waitForSms;
        int sent;
    };
    // A wait of a minute or more sends nothing for a task nobody sees.
    const Case cases[] = {{false, 0, 0}, {true, 0, 1}, {true, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sendSms << " " << c.waitForSms);
        Mail.Clear();
        ClosedRequests.clear();
        for (TTask* task : {&Single(), &Hourly()}) {
            task->Ended = false;
            task->NoWindow = true;
            task->SendSMS = c.sendSms;
            task->WaitForSMS = c.waitForSms;
            task->Snoozed = true;
            task->SnoozeDesc = "5 minutes";
            task->Activation = PlusMinutes(Now, 5);
            EXPECT_EQ(Reminders.Open(Book.Hold(task->ID)), nullptr);
            EXPECT_FALSE(task->InUse);
            EXPECT_FALSE(task->Snoozed);
            EXPECT_EQ(task->SnoozeDesc, "");
        }
        EXPECT_TRUE(Single().Ended);
        EXPECT_FALSE(Hourly().Ended);
        EXPECT_EQ(Hourly().Activation, At(2024, 5, 15, 12, 30));
        EXPECT_TRUE(Reminders.Waiting().empty());
        Settle();
        EXPECT_EVENTUALLY(Mail.Count() == 2u * c.sent);
        EXPECT_EQ(ClosedRequests, std::vector<int>({NoEdit, NoEdit}));
    }
}

TEST_F(ReminderTest, SmsSettingsLeaveTheServerOutWithoutSmtp) {
    struct Case {
        int useSmtp;
        const char* port;
        QString server;
        int readPort;
        QString user;
    };
    const Case cases[] = {
        {1, " 2525 ", "127.0.0.1", 2525, "desk@mail.example"},
        {1, "smtp", "127.0.0.1", 0, "desk@mail.example"},
        {0, "2525", "", 0, ""},
    };
    Settings.WriteRegString(Keys::SMSAddress, "48600100200@sms.example.invalid");
    Settings.WriteRegString(Keys::ServerIP, "127.0.0.1");
    Settings.WriteRegString(Keys::UserID, "mindlark.example.invalid");
    Settings.WriteRegString(Keys::SmtpUser, " desk@mail.example ");
    Settings.WriteRegString(Keys::SenderAddress, "me@example.invalid");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.useSmtp << " '" << c.port << "'");
        Settings.WriteRegInteger(Keys::UseSMTP, c.useSmtp);
        Settings.WriteRegString(Keys::Port, c.port);
        const SmsSettings sms = ReadSmsSettings(Settings);
        EXPECT_EQ(sms.Address, "48600100200@sms.example.invalid");
        EXPECT_EQ(sms.UseSmtp, c.useSmtp != 0);
        EXPECT_EQ(sms.ServerIP, c.server);
        EXPECT_EQ(sms.Port, c.readPort);
        EXPECT_EQ(sms.UserID, c.useSmtp != 0 ? "mindlark.example.invalid" : "");
        EXPECT_EQ(sms.SmtpUser, c.user);
        EXPECT_EQ(sms.SenderAddress, "me@example.invalid");
    }
}

TEST_F(ReminderTest, ImmediateSmsClosesTheOccurrenceAndKeepsWaiting) {
    Settings.WriteRegString(Keys::SMSAddress, "48600100200@sms.example.invalid");
    Settings.WriteRegInteger(Keys::UseSMTP, 1);
    Settings.WriteRegString(Keys::ServerIP, "127.0.0.1");
    Settings.WriteRegString(Keys::Port, "2525");
    Settings.WriteRegString(Keys::UserID, "mindlark.example.invalid");
    Settings.WriteRegString(Keys::SenderAddress, "me@example.invalid");
    UseSettings();
    Single().SendSMS = true;
    Reminder* reminder = Reminders.Open(Book.Hold(Single().ID));
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->SmsWait().interval(), 50) << "right after the reminder opens";
    EXPECT_EVENTUALLY(Mail.Count() == 1u);
    const FakeMailTransport::Sent mail = Mail.Mails().at(0);
    EXPECT_TRUE(mail.UseSmtp);
    EXPECT_EQ(mail.Server.Host, "127.0.0.1");
    EXPECT_EQ(mail.Server.Port, "2525");
    EXPECT_EQ(mail.Server.UserID, "mindlark.example.invalid");
    EXPECT_EQ(mail.Message.To, "48600100200@sms.example.invalid");
    EXPECT_EQ(mail.Message.Subject, "Call");
    EXPECT_EQ(mail.Message.Body, "Ring Bob+about the car");
    EXPECT_EQ(mail.Message.SenderName, "Nudgelet");
    EXPECT_EQ(mail.Message.SenderAddress, "me@example.invalid");
    // Dated by the program's clock, as every other moment of the reminder.
    EXPECT_EQ(mail.Message.Date, ToQDateTime(Now));
    EXPECT_TRUE(Single().Ended);
    EXPECT_TRUE(Single().InUse);
    Settle();
    EXPECT_EQ(Reminders.Find(Single().ID), reminder);
    EXPECT_TRUE(ClosedRequests.empty());
}

// The SMTP login: the user from the settings, the password from the secret store at send
// time; no user (or no SMTP) sends without one.
TEST_F(ReminderTest, SmsLoginComesFromTheSettingsAndTheSecretStore) {
    struct Case {
        QString user;
        bool useSmtp;
        QString sentUser, sentPassword;
    };
    const Case cases[] = {
        {"", true, "", ""},
        {" desk@mail.example ", true, "desk@mail.example", "s3cret"},
        {"desk@mail.example", false, "", ""},
    };
    bool stored = false;
    Secrets.Write(SecretKeys::SmtpPassword, "s3cret", [&](const QString&) { stored = true; });
    EXPECT_EVENTUALLY(stored);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.toStdString());
        Mail.Clear();
        Settings.WriteRegString(Keys::SmtpUser, c.user);
        Settings.WriteRegInteger(Keys::UseSMTP, c.useSmtp ? 1 : 0);
        UseSettings();
        Single().SendSMS = true;
        Reminder* reminder = Reminders.Open(Book.Hold(Single().ID));
        EXPECT_EVENTUALLY(Mail.Count() == 1u);
        const FakeMailTransport::Sent mail = Mail.Mails().at(0);
        EXPECT_EQ(mail.UseSmtp, c.useSmtp);
        EXPECT_EQ(mail.Server.User, c.sentUser);
        EXPECT_EQ(mail.Server.Password, c.sentPassword);
        reminder->Withdraw();
    }
}

// The mail goes out on a worker the application owns and waits for as it ends
// (QCoreApplication waits for its global thread pool), not on a thread left to itself.
TEST_F(ReminderTest, TheApplicationsEndWaitsForAMailInFlight) {
    class SlowTransport : public MailTransport {
    public:
        std::unique_ptr<MailSender> CreateSender(bool, const SmtpServer&) override {
            return std::make_unique<Sender>(*this);
        }
        std::atomic<bool> Started = false;
        std::atomic<bool> Returned = false;

    private:
        class Sender : public MailSender {
        public:
            explicit Sender(SlowTransport& owner) : FOwner(owner) {}
            QString Send(const MailMessage&) override {
                FOwner.Started = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                FOwner.Returned = true;
                return {};
            }
            void Cancel() override {}

        private:
            SlowTransport& FOwner;
        };
    } slow;
    ReminderSet reminders(Commands, Clock, &slow);
    Single().SendSMS = true;
    reminders.Open(Book.Hold(Single().ID));
    EXPECT_EVENTUALLY(slow.Started);
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
    EXPECT_TRUE(slow.Returned);
    Settle();
}

// Nobody answered in time: the SMS goes out, then OK is given for the user with what the
// reminder holds: the window's postponement, or, with no window ever shown, the remembered
// one; an empty one accepts.
TEST_F(ReminderTest, UnansweredWaitSendsAndAnswersForTheUser) {
    struct Case {
        const char* drafted; // null: what the reminder offered as it opened
        const char* remembered;
        bool postponed;
        const char* kept;
    };
    const Case cases[] = {
        {"15 minutes", "", true, ""},
        {nullptr, "15 minutes", true, "15 minutes"},
        {"", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drafted != nullptr ? c.drafted : "offered");
        Single() = TTask("Call", "", Now);
        Single().ID = 0;
        Single().SendSMS = true;
        Single().WaitForSMS = 2;
        Single().Snoozed = *c.remembered != '\0';
        Single().SnoozeDesc = c.remembered;
        Mail.Clear();
        ClosedRequests.clear();
        Reminder* reminder = Reminders.Open(Book.Hold(Single().ID));
        ASSERT_NE(reminder, nullptr);
        EXPECT_TRUE(reminder->SmsWait().isActive());
        EXPECT_EQ(reminder->SmsWait().interval(), 2 * 60000);
        if (c.drafted != nullptr)
            reminder->SetDraft(c.drafted, false);

        reminder->SmsWaitRanOut(); // the two minutes have run out
        EXPECT_EVENTUALLY(Reminders.Find(Single().ID) == nullptr);
        EXPECT_EQ(Mail.Count(), 1u);
        // No sender address of the user's own: the transport names the sender.
        EXPECT_EQ(Mail.Mails().at(0).Message.SenderAddress, "");
        EXPECT_FALSE(Single().InUse);
        EXPECT_EQ(Single().Snoozed, c.postponed);
        EXPECT_EQ(Single().Ended, !c.postponed);
        if (c.postponed) {
            EXPECT_EQ(Single().Activation, PlusMinutes(Now, 15));
        }
        EXPECT_EQ(Single().SnoozeDesc, c.kept);
        Settle();
        EXPECT_EQ(ClosedRequests, std::vector<int>{NoEdit});
    }
}

// A postponement the user typed wrong stays wrong when the wait runs out: the SMS goes, the
// reminder stays open and says why it could not answer.
TEST_F(ReminderTest, AnUnreadableDraftKeepsTheReminderOpenAfterTheSms) {
    Single().SendSMS = true;
    Single().WaitForSMS = 2;
    Reminder* reminder = Reminders.Open(Book.Hold(Single().ID));
    ASSERT_NE(reminder, nullptr);
    QSignalSpy refused(reminder, &Reminder::DraftRefused);
    reminder->SetDraft("soon", false);
    reminder->SmsWaitRanOut();
    ASSERT_TRUE(refused.wait(5000));
    EXPECT_EQ(refused.at(0).at(0).toString(), "I don't know when to remaind it again...");
    EXPECT_FALSE(refused.at(0).at(1).toBool());
    EXPECT_EQ(Mail.Count(), 1u);
    EXPECT_TRUE(reminder->IsOpen());
    EXPECT_TRUE(Single().InUse);
}

TEST_F(ReminderTest, AnswerWithinTheWaitSendsNothing) {
    Single().SendSMS = true;
    Single().WaitForSMS = 5;
    Reminder* reminder = Reminders.Open(Book.Hold(Single().ID));
    ASSERT_NE(reminder, nullptr);
    reminder->AnswerAsDrafted();
    EXPECT_FALSE(reminder->SmsWait().isActive());
    Settle();
    EXPECT_EQ(Mail.Count(), 0u);
}

// A mail that cannot go out is announced for the user with the transport's text; the
// reminder sent at once stays open for the answer.
TEST_F(ReminderTest, AFailedSmsIsAnnounced) {
    Mail.SetError("Connection refused");
    QSignalSpy failed(&Reminders, &ReminderSet::SmsFailed);
    Single().SendSMS = true;
    Reminder* reminder = Reminders.Open(Book.Hold(Single().ID));
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(failed.at(0).at(0).toString(), "Connection refused");
    EXPECT_EQ(Reminders.Find(Single().ID), reminder);
    EXPECT_TRUE(Single().InUse);
}

} // namespace

// While nobody answers, the reminder asks again at the set interval by the steps the settings
// and the task choose; the task's own choice wins over the settings, and a task without a
// sound has none to repeat.
TEST_F(ReminderTest, AnUnansweredReminderRepeatsItsSoundAndSpeaksAtTheSetInterval) {
    struct Case {
        const char* name;
        bool settingsSound, settingsSpeak, returns;
        int32_t taskSound, taskSpeak;
        const char* sound;
        bool repeats, speaks, timer;
    };
    const Case cases[] = {
        {"all off", false, false, false, -1, -1, "<< Default >>", false, false, false},
        {"settings on", true, true, true, -1, -1, "<< Default >>", true, true, true},
        {"task on, settings off", false, false, false, 1, 1, "<< Default >>", true, true, true},
        {"task off, settings on", true, true, false, 0, 0, "<< Default >>", false, false, false},
        {"no sound to repeat", true, false, false, -1, -1, "", false, false, false},
        {"only the notification", false, false, true, -1, -1, "<< Default >>", false, false, true},
    };
    Reminders.SetVoices(&Sound, &Voice, QLocale(QLocale::Polish, QLocale::Poland));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings.WriteRegInteger(Keys::RepeatMinutes, 7);
        Settings.WriteRegInteger(Keys::RepeatSound, c.settingsSound ? 1 : 0);
        Settings.WriteRegInteger(Keys::SpeakReminders, c.settingsSpeak ? 1 : 0);
        Settings.WriteRegInteger(Keys::NotificationReturns, c.returns ? 1 : 0);
        Reminders.Configure(ReadEscalationSettings(Settings));
        Single() = TTask("Call", "Ring Bob\r\nabout the car", Now);
        Single().ID = 0;
        Single().Sound = c.sound;
        Single().RepeatSound = c.taskSound;
        Single().Speak = c.taskSpeak;
        Sounds.Played.clear();
        Voice.Said.clear();

        Reminder* reminder = Reminders.Open(Book.Hold(Single().ID));
        ASSERT_NE(reminder, nullptr);
        const QStringList spoken{"pl_PL: Call.\nRing Bob\nabout the car"};
        // Spoken as it opens; the first sound is the scheduler's, as the task falls due.
        EXPECT_EQ(Voice.Said, c.speaks ? spoken : QStringList());
        EXPECT_TRUE(Sounds.Played.isEmpty());
        EXPECT_EQ(reminder->RepeatTimer().isActive(), c.timer);
        if (c.timer) {
            EXPECT_EQ(reminder->RepeatTimer().interval(), 7 * 60000);
        }

        QSignalSpy repeated(reminder, &Reminder::Repeated);
        reminder->RepeatDue();
        reminder->RepeatDue();
        EXPECT_EQ(Sounds.Played, c.repeats ? QStringList({"event", "event"}) : QStringList());
        EXPECT_EQ(Voice.Said, c.speaks ? spoken + spoken + spoken : QStringList());
        ASSERT_EQ(repeated.count(), 2);
        EXPECT_EQ(repeated.at(0).at(0).toBool(), c.returns);

        // Answered: the repeats end, and so does the voice.
        const int stops = Voice.Stops;
        ASSERT_TRUE(reminder->Answer("", false).Taken);
        EXPECT_FALSE(reminder->RepeatTimer().isActive());
        EXPECT_EQ(Voice.Stops, stops + (c.speaks ? 1 : 0));
        reminder->RepeatDue();
        EXPECT_EQ(repeated.count(), 2);
        Settle();
    }
}

// The repeats are a ladder below the SMS, not instead of it: the SMS wait runs as before and
// the SMS goes at its time, answering for the user as it always did.
TEST_F(ReminderTest, TheSmsStillGoesAtItsTimeWhileTheReminderRepeats) {
    Settings.WriteRegInteger(Keys::RepeatSound, 1);
    Settings.WriteRegInteger(Keys::SpeakReminders, 1);
    Reminders.Configure(ReadEscalationSettings(Settings));
    Reminders.SetVoices(&Sound, &Voice, QLocale::c());
    Single().Sound = "<< Default >>";
    Single().SendSMS = true;
    Single().WaitForSMS = 12;
    Reminder* reminder = Reminders.Open(Book.Hold(Single().ID));
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->SmsWait().interval(), 12 * 60000);
    EXPECT_EQ(reminder->RepeatTimer().interval(), 5 * 60000); // the settings' default
    reminder->RepeatDue();
    reminder->RepeatDue();
    EXPECT_TRUE(reminder->SmsWait().isActive()) << "the repeats leave the SMS wait alone";
    EXPECT_EQ(Mail.Count(), 0u);
    reminder->SmsWaitRanOut();
    EXPECT_EVENTUALLY(Reminders.Find(Single().ID) == nullptr);
    EXPECT_EQ(Mail.Count(), 1u);
    EXPECT_EQ(Sounds.Played, (QStringList{"event", "event"}));
    Settle();
}

// The interval is kept within a minute and a day, whatever the settings file holds.
TEST_F(ReminderTest, TheRepeatIntervalIsReadWithinItsBounds) {
    const std::pair<int, int> cases[] = {{5, 5}, {0, 1}, {-3, 1}, {90, 90}, {100000, 1440}};
    for (const auto& [stored, read] : cases) {
        Settings.WriteRegInteger(Keys::RepeatMinutes, stored);
        EXPECT_EQ(ReadEscalationSettings(Settings).RepeatMinutes, read) << stored;
    }
}

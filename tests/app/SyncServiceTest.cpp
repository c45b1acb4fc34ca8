// Two data folders kept in step through one collection of a real CalDAV server (Radicale, and
// Xandikos as a second, independent one), each by its own task book and sync service, as two
// machines would be; and a real CalDAV client (python3-caldav) as a phone beside them.
#include "sync/SyncService.h"
#include "CalDavClient.h"
#include "FakeReminderHost.h"
#include "FakeSchedulerView.h"
#include "KeptSettings.h"
#include "RadicaleServer.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "SyncMachine.h"
#include "XandikosServer.h"
#include "DateTimeConversion.h"
#include "task/DateTime.h"
#include "task/ReminderRules.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// TDateTime counts in days, so in the tests below Now + 1 is 09:00 the next day and Now + 1.0 / 24
// is 10:00 the same day.
const TDateTime Now = EncodeDateTime(2026, 12, 16, 9, 0);
const QString User = QStringLiteral("ann");
const QString Password = QStringLiteral("s3cret pass");
constexpr int RoundWaitMs = SyncMachine::RoundWaitMs;

using Machine = SyncMachine;

// make is a factory rather than a server, since the table is built once while each test starts a
// server of its own.
struct Peer {
    const char* name;
    std::function<std::unique_ptr<CalDavTestServer>()> make;
};

const Peer Peers[] = {
    {"Radicale", [] { return std::make_unique<RadicaleServer>(User, Password); }},
    {"Xandikos", [] { return std::make_unique<XandikosServer>(User); }},
};

SyncSettings SettingsFor(const QUrl& collection) {
    SyncSettings settings;
    settings.enabled = true;
    settings.url = collection.toString();
    settings.user = User;
    return settings;
}

// Each test gets a fresh server with one calendar and two machines, A and B, that use the same
// address, user and password but have a task book each. A change travels by rounds: SyncNow on one
// sends it and SyncNow on the other fetches it, so the order of those calls matters. SyncNow
// returns an empty string on success and otherwise the reason for the failure.
class TwoMachines : public testing::TestWithParam<Peer> {
protected:
    // CreateCalendar fills in Collection, so the machines can be made only after it. A failed
    // assertion here keeps the test body from running.
    void SetUp() override {
        Server = GetParam().make();
        const QString started = Server->Start();
        ASSERT_TRUE(started.isEmpty()) << started.toStdString();
        const QString made = Server->CreateCalendar(QStringLiteral("tasks"), Collection);
        ASSERT_TRUE(made.isEmpty()) << made.toStdString();
        A = std::make_unique<Machine>(SettingsFor(Collection), Password, Now);
        B = std::make_unique<Machine>(SettingsFor(Collection), Password, Now);
    }

    // The phone's steps (see caldav_phone.py) through python3-caldav; "" or why they failed.
    QString Phone(const QJsonArray& steps, QByteArray* printed = nullptr) {
        // The folder deletes itself on return. phone is declared later and so is destroyed first,
        // which ends a process still running before its steps file goes.
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("steps.json")));
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(steps).toJson()) < 0)
            return QStringLiteral("cannot write the steps");
        // Flushes the JSON to the file before the other process opens it.
        file.close();
        QProcess phone;
        phone.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(MINDLARK_CALDAV_PHONE), Collection.toString(), User, Password,
                     file.fileName()});
        // False after 60 seconds, and also when python3 could not be started; errorString tells
        // which.
        if (!phone.waitForFinished(60000))
            return QStringLiteral("the phone did not end: ") + phone.errorString();
        // Handed over before the exit code is looked at, so a caller gets what was printed even
        // from a failed run.
        if (printed != nullptr)
            *printed = phone.readAllStandardOutput();
        if (phone.exitStatus() != QProcess::NormalExit || phone.exitCode() != 0)
            return QString::fromLocal8Bit(phone.readAllStandardError());
        return {};
    }

    // Members are destroyed in reverse order, so both machines go before the server they talk to.
    std::unique_ptr<CalDavTestServer> Server;
    QUrl Collection;
    std::unique_ptr<Machine> A;
    std::unique_ptr<Machine> B;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Peer;
// without it a failure would show the parameter as raw bytes.
void PrintTo(const Peer& peer, std::ostream* out) {
    *out << peer.name;
}

// Becomes the end of the test's name, where GoogleTest takes only letters, digits and underscores
// and wants each name once.
std::string PeerName(const testing::TestParamInfo<Peer>& info) {
    return info.param.name;
}

} // namespace

// Runs each TEST_P below once per row of Peers, with names such as
// Peers/TwoMachines.APulledChangeIsNotSentBack/Radicale.
INSTANTIATE_TEST_SUITE_P(Peers, TwoMachines, testing::ValuesIn(Peers), PeerName);

TEST_P(TwoMachines, WhatOneAddsMovesToTheTrashOrDeletesForGoodTheOtherDoesToo) {
    TTask& added = A->Add("Call Ann", Now + 1.0 / 24);
    // Letters outside ASCII and a CRLF, both of which must come through the iCalendar text
    // unchanged.
    added.Text = "Zażółć gęślą jaźń\r\nsecond line";
    ASSERT_TRUE(A->Book.Save());
    // Copied, because the task itself is deleted further down while its UID is still looked up.
    const std::string uid = added.UID;
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(B->SyncNow(), QString());
    TTask* there = B->Find(uid);
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(there->Name, "Call Ann");
    EXPECT_EQ(there->Text, added.Text);
    // One second, 1/86400 of a day: iCalendar times carry no fractions of a second.
    EXPECT_NEAR(there->Activation, added.Activation, 1.0 / 86400);
    EXPECT_EQ(B->Stored().size(), 1u) << "the task reached tasks.dat";

    QSignalSpy trashed(&B->Book, &TaskBook::MovedToTrash);
    A->Book.MoveToTrash(added);
    ASSERT_TRUE(A->Book.Save());
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(B->SyncNow(), QString());
    ASSERT_NE(B->Find(uid), nullptr);
    EXPECT_TRUE(B->Find(uid)->Removed);
    EXPECT_EQ(trashed.count(), 1) << "the Trash list is told";

    // Deleted for good on A: gone from the server, and in B's Trash (never deleted for good
    // by a server), where it stays without being sent back.
    A->Book.DeleteForGood(added.ID);
    ASSERT_TRUE(A->Book.Save());
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(B->SyncNow(), QString());
    ASSERT_NE(B->Find(uid), nullptr);
    EXPECT_TRUE(B->Find(uid)->Removed);
    ASSERT_EQ(B->Stored().size(), 1u);
    // B goes first: had it sent its trashed task back, A's round right after would bring it in and
    // the Find below would not be null.
    EXPECT_EQ(B->SyncNow(), QString());
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(A->Find(uid), nullptr) << "the Trash of B sent nothing back";

    // Taken out of B's Trash, it is sent again.
    B->Book.Restore(*B->Find(uid));
    ASSERT_TRUE(B->Book.Save());
    EXPECT_EQ(B->SyncNow(), QString());
    EXPECT_EQ(A->SyncNow(), QString());
    // A deleted this task for good, so what it has now is a new task made from B's copy.
    ASSERT_NE(A->Find(uid), nullptr);
    EXPECT_FALSE(A->Find(uid)->Removed);
}

TEST_P(TwoMachines, AnAcceptOnOneEndsTheReminderOnTheOther) {
    TTask& standUp = A->Add("Stand-up", Now - 1);
    standUp.Activation = Now - 1.0 / 24 / 60; // fell due a minute ago
    ASSERT_TRUE(A->Book.Save());
    const std::string uid = standUp.UID;
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(B->SyncNow(), QString());
    TTask* onA = A->Find(uid);
    TTask* onB = B->Find(uid);
    ASSERT_NE(onB, nullptr);
    // Both raised it; B's user accepts.
    onA->InUse = true;
    // InUse is set by hand on both sides, as no scheduler has run to raise the reminder. The test
    // clears it on B only; on A the round has to do it.
    onB->InUse = true;
    AnswerReminder(*onB, "", false, B->Clock.Now());
    onB->InUse = false;
    // The answer has to move the task past Now: one left at 08:59 would still be due at the tick
    // that ends this test.
    ASSERT_GT(onB->Activation, Now);
    ASSERT_TRUE(B->Book.Save());
    EXPECT_EQ(B->SyncNow(), QString());

    QSignalSpy answered(&A->Sync, &SyncService::AnsweredElsewhere);
    EXPECT_EQ(A->SyncNow(), QString());
    ASSERT_EQ(answered.count(), 1);
    EXPECT_EQ(answered.at(0).at(0).value<int32_t>(), onA->ID);
    EXPECT_FALSE(onA->InUse);
    EXPECT_NEAR(onA->Activation, onB->Activation, 1.0 / 86400);

    // A's next tick raises nothing.
    SettingsStore settings(A->Dir.filePath("settings.ini"), QSettings::IniFormat);
    KeptSettings kept;
    kept.Read(settings);
    FakeReminderHost host;
    FakeSchedulerView view;
    Scheduler tick({A->Book, A->Clock, settings, kept, host, nullptr, nullptr});
    tick.Attach(view);
    tick.TimerTimer();
    EXPECT_TRUE(host.Raised.empty());
}

TEST_P(TwoMachines, ChangesMadeOnBothSidesAtOnceAreMergedFieldByField) {
    const std::string uid = A->Add("Report", Now + 1).UID;
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(B->SyncNow(), QString());
    // Both machines now hold the same text, the common base a merge needs to tell which side
    // changed which field.
    A->Find(uid)->Name = "Quarterly report";
    ASSERT_TRUE(A->Book.Save());
    B->Find(uid)->Text = "Bring the figures";
    B->Find(uid)->Sound = "bell.wav";
    ASSERT_TRUE(B->Book.Save());

    // A's name reaches the server first. B's round joins it with its own two fields and sends the
    // result, which A fetches in its second round.
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(B->SyncNow(), QString()); // finds A's change on the server and merges
    EXPECT_EQ(A->SyncNow(), QString());
    for (Machine* machine : {A.get(), B.get()}) {
        const TTask* task = machine->Find(uid);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->Name, "Quarterly report");
        EXPECT_EQ(task->Text, "Bring the figures");
        EXPECT_EQ(task->Sound, "bell.wav");
    }
}

TEST_P(TwoMachines, WhileTheServerIsDownChangesWaitAndNothingIsLost) {
    const std::string uid = A->Add("Dentist", Now + 2).UID;
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(B->SyncNow(), QString());

    Server->Stop();
    // Both failures below give the same status text, so the signal may come only once.
    QSignalSpy status(&A->Sync, &SyncService::StatusChanged);
    A->Find(uid)->Name = "Dentist at 10";
    ASSERT_TRUE(A->Book.Save());
    const std::string added = A->Add("Buy bread", Now + 0.5).UID;
    EXPECT_NE(A->SyncNow(), QString());
    EXPECT_NE(A->SyncNow(), QString());
    EXPECT_TRUE(A->Sync.StatusText().startsWith("Sync failed: cannot reach"))
        << A->Sync.StatusText().toStdString();
    EXPECT_EQ(status.count(), 1) << "one line, not one per failure";
    EXPECT_EQ(A->Stored().size(), 2u);

    const QString restarted = Server->Start();
    ASSERT_TRUE(restarted.isEmpty()) << restarted.toStdString();
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(A->Sync.StatusText(), QString());
    EXPECT_EQ(B->SyncNow(), QString());
    ASSERT_NE(B->Find(uid), nullptr);
    EXPECT_EQ(B->Find(uid)->Name, "Dentist at 10");
    EXPECT_NE(B->Find(added), nullptr);
}

TEST_P(TwoMachines, AWrongPasswordIsOneClearLineAndSendsNothing) {
    // GTEST_SKIP returns from the test, so nothing below runs on a server that would let the wrong
    // machine in.
    if (!Server->ChecksPasswords())
        GTEST_SKIP() << "the server takes every password";
    Machine wrong(SettingsFor(Collection), QStringLiteral("not the password"), Now);
    wrong.Add("Secret plans", Now + 1);
    const QString error = wrong.SyncNow();
    EXPECT_TRUE(error.contains("refused the user name or password")) << error.toStdString();
    // The reason ends up in the status text, so the password that was tried must not be part of
    // it.
    EXPECT_FALSE(error.contains("not the password"));
    EXPECT_TRUE(wrong.Sync.StatusText().contains(error));
    // B has the right password; an empty book after its round shows that nothing of the refused
    // machine reached the server.
    EXPECT_EQ(B->SyncNow(), QString());
    EXPECT_TRUE(B->Book.Tasks().empty());
}

TEST_P(TwoMachines, ABookThatLostItsFileGetsTheTasksBackRatherThanDeletingThem) {
    A->Add("Keep me", Now + 1);
    EXPECT_EQ(A->SyncNow(), QString());
    // tasks.dat gone, the sync state left: an empty book must not empty the server.
    QTemporaryDir folder;
    // Only the state is copied, so the new folder claims one synced task while its book loads
    // empty.
    ASSERT_TRUE(
        QFile::copy(A->Dir.filePath("sync-state.json"), folder.filePath("sync-state.json")));
    TaskFile file(folder.path(), folder.filePath("fallback"));
    TaskBook book(file, A->Clock);
    ASSERT_TRUE(book.Load().ok);
    MemorySecretStore secrets;
    // Stored ahead of the round that follows Configure, as the service is given the password in no
    // other way.
    secrets.Write(SecretKeys::SyncPassword, Password, [](QString) {});
    TaskCommands commands(book, A->Clock);
    SyncService sync(commands, A->Clock, &secrets);
    sync.Configure(SettingsFor(Collection));
    // Nothing here calls SyncNow: the wait runs the event loop until the round that follows
    // Configure ends. The signal's first argument tells whether it succeeded.
    QSignalSpy round(&sync, &SyncService::RoundFinished);
    ASSERT_TRUE(round.wait(RoundWaitMs));
    EXPECT_TRUE(round.at(0).at(0).toBool()) << sync.StatusText().toStdString();
    ASSERT_EQ(book.Tasks().size(), 1u);
    // B has not synced before, so its one task can only come from the server, which therefore
    // still has it.
    EXPECT_EQ(B->SyncNow(), QString());
    EXPECT_EQ(B->Book.Tasks().size(), 1u);
    EXPECT_EQ(book.Tasks()[0]->Name, "Keep me");
}

// A phone's client creates a task, renames one Mindlark wrote and deletes another: the next
// round takes each as the phone meant, and the deleted one waits in the Trash.
TEST_P(TwoMachines, WhatAPhoneCreatesRenamesAndDeletesArrivesAsMeant) {
    const std::string written = A->Add("Written here", Now + 1).UID;
    const std::string doomed = A->Add("Deleted on the phone", Now + 2).UID;
    EXPECT_EQ(A->SyncNow(), QString());

    const QString phoneUid = QStringLiteral("phone-task-1@example.org");
    const QString failed =
        Phone({QJsonObject{{"do", "create"},
                           {"uid", phoneUid},
                           {"summary", "Made on the phone"},
                           {"due", "20261217T100000Z"}},
               QJsonObject{{"do", "rename"},
                           {"uid", QString::fromStdString(written)},
                           {"summary", "Renamed on the phone"}},
               QJsonObject{{"do", "delete"}, {"uid", QString::fromStdString(doomed)}}});
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();

    EXPECT_EQ(A->SyncNow(), QString());
    const TTask* made = A->Find(phoneUid.toStdString());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name, "Made on the phone");
    EXPECT_FALSE(made->Removed);
    ASSERT_NE(A->Find(written), nullptr);
    EXPECT_EQ(A->Find(written)->Name, "Renamed on the phone");
    ASSERT_NE(A->Find(doomed), nullptr) << "a deletion from elsewhere goes to the Trash";
    EXPECT_TRUE(A->Find(doomed)->Removed);
    // Three: the phone's own task, the renamed one and the one in the Trash.
    EXPECT_EQ(A->Stored().size(), 3u);

    // The next round sends nothing back: the phone's tasks stay as it wrote them.
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(A->Sync.LastRequests(), 1) << "only the listing";
    QByteArray printed;
    // Asked of the server itself, not of A's book: the name there must still be the phone's.
    const QString read =
        Phone({QJsonObject{{"do", "read"}, {"uid", QString::fromStdString(written)}}}, &printed);
    ASSERT_TRUE(read.isEmpty()) << read.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(printed).object()["summary"].toString(),
              "Renamed on the phone");
}

// What a phone's task app does to the due moment, the status and fields of its own arrives as
// the phone meant it, and what this program writes back keeps the phone's fields and never
// a date before 1900.
TEST_P(TwoMachines, APhonesDueMomentCompletionSnoozeAndOwnFieldsComeThroughAsMeant) {
    // Overwrites the cycle fields that Add set and puts Activation at the start itself. These
    // edits come after Add, so the book is saved once all the tasks are made.
    const auto oneTime = [&](const char* name, TDateTime start) -> TTask& {
        TTask& task = A->Add(name, start);
        task.CycleMode = 0;
        task.Cycle_1 = -1;
        task.Cycle_2 = 0;
        task.Activation = start;
        return task;
    };
    // To the second, readable when it differs.
    const auto At = [](TDateTime t) { return ToQDateTime(t).toString(Qt::ISODate).toStdString(); };
    // The trailing Z marks UTC, so the phone's lines mean the same moment in whatever time zone
    // the test runs.
    const auto utc = [](TDateTime local) {
        return ToQDateTime(local).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    };
    const std::string moved = oneTime("Moved on the phone", Now + 1).UID;
    const std::string done = oneTime("Done on the phone", Now + 2).UID;
    const std::string snoozed = oneTime("Snoozed on the phone", Now + 1.0 / 24).UID;
    // Made without oneTime, so its cycle fields stay as Add set them, and CycleMode is expected to
    // be 1 after the phone drops DTSTART.
    const std::string noStart = A->Add("Start dropped on the phone", Now + 1).UID;
    ASSERT_TRUE(A->Book.Save());
    EXPECT_EQ(A->SyncNow(), QString());

    // The due moment moves from 17 to 20 December, 09:00 both times. The snooze goes from 10:00 to
    // 12:00 on the 16th.
    const TDateTime newDue = Now + 4;
    const TDateTime snoozedTo = Now + 3.0 / 24;
    const auto uid = [](const std::string& u) { return QString::fromStdString(u); };
    // The second step takes both dates off the completed task, so the Start checked later can only
    // come from what A already had.
    const QString failed = Phone(
        {QJsonObject{{"do", "change"},
                     {"uid", uid(moved)},
                     {"lines", QJsonArray{"DUE:" + utc(newDue), "CATEGORIES:home", "PRIORITY:1"}}},
         QJsonObject{{"do", "change"},
                     {"uid", uid(done)},
                     {"lines", QJsonArray{"STATUS:COMPLETED", "COMPLETED:" + utc(Now),
                                          "PERCENT-COMPLETE:100"}},
                     {"remove", QJsonArray{"DUE", "DTSTART"}}},
         QJsonObject{{"do", "change"}, {"uid", uid(noStart)}, {"remove", QJsonArray{"DTSTART"}}},
         QJsonObject{{"do", "change"},
                     {"uid", uid(snoozed)},
                     {"lines", QJsonArray{"X-MOZ-SNOOZE-TIME:" + utc(snoozedTo)}}}});
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();

    EXPECT_EQ(A->SyncNow(), QString());
    const TTask* movedTask = A->Find(moved);
    ASSERT_NE(movedTask, nullptr);
    EXPECT_EQ(At(movedTask->Activation), At(newDue));
    EXPECT_FALSE(movedTask->Ended);
    const TTask* doneTask = A->Find(done);
    ASSERT_NE(doneTask, nullptr);
    EXPECT_TRUE(doneTask->Ended);
    EXPECT_EQ(At(doneTask->Start), At(Now + 2)) << "its date is kept";
    const TTask* noStartTask = A->Find(noStart);
    ASSERT_NE(noStartTask, nullptr);
    // Still 17 December 09:00, though the phone's copy has lost its DTSTART.
    EXPECT_EQ(At(noStartTask->Start), At(Now + 1));
    EXPECT_EQ(noStartTask->CycleMode, 1);
    EXPECT_EQ(At(noStartTask->Activation), At(Now + 1));
    const TTask* snoozedTask = A->Find(snoozed);
    ASSERT_NE(snoozedTask, nullptr);
    EXPECT_EQ(At(snoozedTask->Activation), At(snoozedTo));

    // A change here goes over the phone's copy: its own fields stay.
    A->Find(moved)->Name = "Moved and renamed here";
    ASSERT_TRUE(A->Book.Save());
    EXPECT_EQ(A->SyncNow(), QString());
    QByteArray printed;
    QJsonArray dumps;
    for (const std::string& u : {moved, done, snoozed, noStart})
        dumps.append(QJsonObject{{"do", "dump"}, {"uid", uid(u)}});
    const QString read = Phone(dumps, &printed);
    ASSERT_TRUE(read.isEmpty()) << read.toStdString();
    QByteArray unfolded = printed;
    // iCalendar folds long lines with a line break and a space, which could split a text searched
    // for below. CRLF goes first: replacing the bare LF first would leave a stray CR behind.
    unfolded.replace("\r\n ", "").replace("\n ", "");
    EXPECT_TRUE(unfolded.contains("SUMMARY:Moved and renamed here")) << printed.toStdString();
    EXPECT_TRUE(unfolded.contains("CATEGORIES:home")) << printed.toStdString();
    EXPECT_TRUE(unfolded.contains("PRIORITY:1")) << printed.toStdString();
    // A TDateTime of zero is 30 December 1899, so an unset moment written out as a date would show
    // up here.
    EXPECT_FALSE(unfolded.contains(":1899")) << printed.toStdString();
    EXPECT_FALSE(unfolded.contains(":0000")) << printed.toStdString();

    // Both sides agree now: the next round only lists.
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(A->Sync.LastRequests(), 1);
}

// A change that came from the server is what both sides share: the next round sends nothing.
TEST_P(TwoMachines, APulledChangeIsNotSentBack) {
    const std::string uid = A->Add("Plan", Now + 1).UID;
    // A second task that the change leaves alone; it must not cause requests either.
    A->Add("Untouched", Now + 2);
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(B->SyncNow(), QString());
    A->Find(uid)->Name = "Plan the trip";
    A->Find(uid)->Text = "with the map";
    ASSERT_TRUE(A->Book.Save());
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(B->SyncNow(), QString());
    ASSERT_NE(B->Find(uid), nullptr);
    EXPECT_EQ(B->Find(uid)->Name, "Plan the trip");
    for (Machine* machine : {B.get(), A.get()}) {
        EXPECT_EQ(machine->SyncNow(), QString());
        EXPECT_EQ(machine->Sync.LastRequests(), 1) << "only the listing, no PUT";
    }
}

// A failed round against a mistyped address leaves the state of the right one alone: a task
// deleted on the server meanwhile stays deleted rather than coming back from this book.
TEST_P(TwoMachines, AFailedRoundAgainstAnotherAddressKeepsTheState) {
    const std::string uid = A->Add("Shared", Now + 1).UID;
    A->Add("Other", Now + 2);
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(B->SyncNow(), QString());
    const QJsonObject before = A->StateFile();
    // Makes sure the comparison below is not between two states without entries.
    ASSERT_EQ(before["entries"].toObject().size(), 2);

    SyncSettings mistyped = SettingsFor(Collection);
    // Only the path differs, so the server is still reached but the calendar made in SetUp is not
    // at that address.
    mistyped.url =
        Collection.toString().replace(QStringLiteral("/tasks/"), QStringLiteral("/taskz/"));
    A->Sync.Configure(mistyped);
    EXPECT_NE(A->SyncNow(), QString());
    EXPECT_EQ(A->StateFile(), before);

    B->Book.DeleteForGood(B->Find(uid)->ID);
    ASSERT_TRUE(B->Book.Save());
    EXPECT_EQ(B->SyncNow(), QString());
    // Back at the right address, A must still know that the task was synced before. With its state
    // lost it would take the task for a new one and send it, and B would get it back.
    A->Sync.Configure(SettingsFor(Collection));
    EXPECT_EQ(A->SyncNow(), QString());
    ASSERT_NE(A->Find(uid), nullptr);
    EXPECT_TRUE(A->Find(uid)->Removed);
    EXPECT_EQ(B->SyncNow(), QString());
    EXPECT_EQ(B->Find(uid), nullptr) << "the deleted task came back";
}

// A server that suddenly lists nothing does not empty the book: the round refuses, says so,
// and moves the tasks to the Trash only when told to.
TEST_P(TwoMachines, AServerThatLostEverythingDoesNotEmptyTheBook) {
    for (const char* name : {"One", "Two", "Three", "Four", "Five"})
        A->Add(name, Now + 1);
    EXPECT_EQ(A->SyncNow(), QString());
    // A bare client with no book or state: it deletes the resources directly, so to A the server
    // looks as if it had lost them.
    CalDavClient wiper(CalDavOptions{Collection, User, Password});
    const auto listed = wiper.Changes({});
    ASSERT_TRUE(std::holds_alternative<CalDavListing>(listed));
    ASSERT_EQ(std::get<CalDavListing>(listed).changed.size(), 5u);
    for (const auto& [href, etag] : std::get<CalDavListing>(listed).changed)
        ASSERT_TRUE(std::holds_alternative<CalDavWrite>(wiper.Delete(href, {})));

    // With all five gone at once the round does not take the absence for deletions: it ends with a
    // message and changes no task.
    const QString refused = A->SyncNow();
    EXPECT_TRUE(refused.contains("no longer has 5 of the 5 synced tasks")) << refused.toStdString();
    EXPECT_TRUE(A->Sync.StatusText().contains("--allow-removals"))
        << A->Sync.StatusText().toStdString();
    EXPECT_EQ(A->Stored().size(), 5u);
    for (const auto& task : A->Book.Tasks())
        EXPECT_FALSE(task->Removed) << task->Name;
    // Asked again, the round refuses again: the removals were not forgotten.
    EXPECT_FALSE(A->SyncNow().isEmpty());

    // true gives the consent the status line asked for, and the same removals now go through.
    EXPECT_EQ(A->SyncNow(true), QString());
    EXPECT_EQ(A->Sync.StatusText(), QString());
    ASSERT_EQ(A->Stored().size(), 5u) << "in the Trash, not deleted for good";
    // Reads the stored tasks rather than the book in memory, so the move to the Trash is known to
    // be saved.
    for (const auto& task : A->Stored())
        EXPECT_TRUE(task->Removed) << task->Name;
    // One more round, in which trashed tasks would have their chance to be sent.
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_TRUE(std::get<CalDavListing>(wiper.Changes({})).changed.empty())
        << "the Trash sent nothing back";
}

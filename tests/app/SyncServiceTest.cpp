// Two data folders kept in step through one collection of a real Radicale server, each by its
// own task book and sync service, as two machines would be.
#include "sync/SyncService.h"
#include "FakeReminderHost.h"
#include "FakeSchedulerView.h"
#include "FixedClock.h"
#include "KeptSettings.h"
#include "MemorySecretStore.h"
#include "RadicaleServer.h"
#include "Scheduler.h"
#include "SecretStore.h"
#include "SettingsStore.h"
#include "TaskBook.h"
#include "TaskCommands.h"
#include "TaskFile.h"
#include "task/CycleArithmetic.h"
#include "task/ReminderRules.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const TDateTime Now = EncodeDateTime(2026, 12, 16, 9, 0);
const QString User = QStringLiteral("ann");
const QString Password = QStringLiteral("s3cret pass");
constexpr int RoundWaitMs = 60000;

// One machine: its data folder, book, clock, password and sync.
class Machine {
public:
    Machine(const QUrl& collection, const QString& password) {
        Secrets.Write(SecretKeys::SyncPassword, password, [](QString) {});
        EXPECT_TRUE(Book.Load().ok);
        Sync.Configure({true, collection.toString(), User, false});
    }

    // A round started now; "" or why it failed.
    QString SyncNow() {
        bool done = false;
        QString error;
        Sync.SyncNow([&](QString why) {
            done = true;
            error = std::move(why);
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, RoundWaitMs)) << "no round ended";
        return error;
    }

    TTask* Find(const std::string& uid) const {
        for (const auto& task : Book.Tasks())
            if (task->UID == uid && task->ID >= 0)
                return task.get();
        return nullptr;
    }

    TTask& Add(const char* name, TDateTime start) {
        auto task = std::make_unique<TTask>(name, "", start);
        task->CycleMode = 1;
        task->Cycle_1 = 2; // days
        task->Cycle_2 = 1; // every one
        ComputeActivation(*task, Clock.Now());
        TTask& added = Book.Append(std::move(task));
        EXPECT_TRUE(Book.Save());
        return added;
    }

    // What tasks.dat holds now.
    TaskList Stored() {
        TaskList tasks;
        EXPECT_TRUE(File.LoadTasks(tasks, Clock.Now()).ok);
        return tasks;
    }

    QTemporaryDir Dir;
    TaskFile File{Dir.path(), Dir.filePath("fallback")};
    FixedClock Clock{Now};
    TaskBook Book{File, Clock};
    TaskCommands Commands{Book, Clock};
    MemorySecretStore Secrets;
    SyncService Sync{Commands, Clock, &Secrets};
};

class TwoMachines : public testing::Test {
protected:
    void SetUp() override {
        const QString started = Server.Start();
        ASSERT_TRUE(started.isEmpty()) << started.toStdString();
        const QString made = Server.CreateCalendar(QStringLiteral("tasks"), Collection);
        ASSERT_TRUE(made.isEmpty()) << made.toStdString();
        A = std::make_unique<Machine>(Collection, Password);
        B = std::make_unique<Machine>(Collection, Password);
    }

    RadicaleServer Server{User, Password};
    QUrl Collection;
    std::unique_ptr<Machine> A;
    std::unique_ptr<Machine> B;
};

} // namespace

TEST_F(TwoMachines, WhatOneAddsMovesToTheTrashOrDeletesForGoodTheOtherDoesToo) {
    TTask& added = A->Add("Call Ann", Now + 1.0 / 24);
    added.Text = "Zażółć gęślą jaźń\r\nsecond line";
    ASSERT_TRUE(A->Book.Save());
    const std::string uid = added.UID;
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(B->SyncNow(), QString());
    TTask* there = B->Find(uid);
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(there->Name, "Call Ann");
    EXPECT_EQ(there->Text, added.Text);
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

    A->Book.DeleteForGood(added.ID);
    ASSERT_TRUE(A->Book.Save());
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(B->SyncNow(), QString());
    EXPECT_EQ(B->Find(uid), nullptr);
    EXPECT_TRUE(B->Stored().empty());
}

TEST_F(TwoMachines, AnAcceptOnOneEndsTheReminderOnTheOther) {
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
    onB->InUse = true;
    AnswerReminder(*onB, "", false, B->Clock.Now());
    onB->InUse = false;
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

TEST_F(TwoMachines, ChangesMadeOnBothSidesAtOnceAreMergedFieldByField) {
    const std::string uid = A->Add("Report", Now + 1).UID;
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(B->SyncNow(), QString());
    A->Find(uid)->Name = "Quarterly report";
    ASSERT_TRUE(A->Book.Save());
    B->Find(uid)->Text = "Bring the figures";
    B->Find(uid)->Sound = "bell.wav";
    ASSERT_TRUE(B->Book.Save());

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

TEST_F(TwoMachines, WhileTheServerIsDownChangesWaitAndNothingIsLost) {
    const std::string uid = A->Add("Dentist", Now + 2).UID;
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(B->SyncNow(), QString());

    Server.Stop();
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

    const QString restarted = Server.Start();
    ASSERT_TRUE(restarted.isEmpty()) << restarted.toStdString();
    EXPECT_EQ(A->SyncNow(), QString());
    EXPECT_EQ(A->Sync.StatusText(), QString());
    EXPECT_EQ(B->SyncNow(), QString());
    ASSERT_NE(B->Find(uid), nullptr);
    EXPECT_EQ(B->Find(uid)->Name, "Dentist at 10");
    EXPECT_NE(B->Find(added), nullptr);
}

TEST_F(TwoMachines, AWrongPasswordIsOneClearLineAndSendsNothing) {
    Machine wrong(Collection, QStringLiteral("not the password"));
    wrong.Add("Secret plans", Now + 1);
    const QString error = wrong.SyncNow();
    EXPECT_TRUE(error.contains("refused the user name or password")) << error.toStdString();
    EXPECT_FALSE(error.contains("not the password"));
    EXPECT_TRUE(wrong.Sync.StatusText().contains(error));
    EXPECT_EQ(B->SyncNow(), QString());
    EXPECT_TRUE(B->Book.Tasks().empty());
}

TEST_F(TwoMachines, ABookThatLostItsFileGetsTheTasksBackRatherThanDeletingThem) {
    A->Add("Keep me", Now + 1);
    EXPECT_EQ(A->SyncNow(), QString());
    // tasks.dat gone, the sync state left: an empty book must not empty the server.
    QTemporaryDir folder;
    ASSERT_TRUE(
        QFile::copy(A->Dir.filePath("sync-state.json"), folder.filePath("sync-state.json")));
    TaskFile file(folder.path(), folder.filePath("fallback"));
    TaskBook book(file, A->Clock);
    ASSERT_TRUE(book.Load().ok);
    MemorySecretStore secrets;
    secrets.Write(SecretKeys::SyncPassword, Password, [](QString) {});
    TaskCommands commands(book, A->Clock);
    SyncService sync(commands, A->Clock, &secrets);
    sync.Configure({true, Collection.toString(), User, false});
    QSignalSpy round(&sync, &SyncService::RoundFinished);
    ASSERT_TRUE(round.wait(RoundWaitMs));
    EXPECT_TRUE(round.at(0).at(0).toBool()) << sync.StatusText().toStdString();
    ASSERT_EQ(book.Tasks().size(), 1u);
    EXPECT_EQ(B->SyncNow(), QString());
    EXPECT_EQ(B->Book.Tasks().size(), 1u);
    EXPECT_EQ(book.Tasks()[0]->Name, "Keep me");
}

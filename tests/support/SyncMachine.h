#pragma once

// One machine of a sync test: its data folder, task book, fixed clock, password and sync
// service, as a second computer (or a second start) would have them.
#include "FixedClock.h"
#include "MemorySecretStore.h"
#include "SecretStore.h"
#include "TaskBook.h"
#include "TaskCommands.h"
#include "TaskFile.h"
#include "sync/SyncService.h"
#include "task/CycleArithmetic.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class SyncMachine {
public:
    static constexpr int RoundWaitMs = 60000;

    SyncMachine(const SyncSettings& settings, const QString& password, TDateTime now) : Clock(now) {
        Secrets.Write(SecretKeys::SyncPassword, password, [](QString) {});
        EXPECT_TRUE(Book.Load().ok);
        Sync.Configure(settings);
    }

    // A round started now; "" or why it failed.
    QString SyncNow(bool allowRemovals = false) {
        bool done = false;
        QString error;
        Sync.SyncNow(
            [&](QString why) {
                done = true;
                error = std::move(why);
            },
            allowRemovals);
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

    // sync-state.json as it is on disk ({} when there is none).
    QJsonObject StateFile() const {
        QFile file(Dir.filePath(QStringLiteral("sync-state.json")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QTemporaryDir Dir;
    TaskFile File{Dir.path(), Dir.filePath("fallback")};
    FixedClock Clock;
    TaskBook Book{File, Clock};
    TaskCommands Commands{Book, Clock};
    MemorySecretStore Secrets;
    SyncService Sync{Commands, Clock, &Secrets};
};

#pragma once

#include "FixedClock.h"
#include "SettingsStore.h"
#include "TaskFile.h"
#include "task/Task.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// What a test of the program's parts runs over: a temporary data folder with its task file, a
// settings file of its own, the locale the windows speak and a clock that stands at the
// moment the test gives.
class DataFolderFixture : public testing::Test {
protected:
    explicit DataFolderFixture(TDateTime now) : Clock(now) {}

    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Settings =
            std::make_unique<SettingsStore>(Dir.filePath("settings.ini"), QSettings::IniFormat);
        File = std::make_unique<TaskFile>(Dir.path());
    }

    // Writes tasks.dat as the program would.
    void Write(const std::vector<TTask>& tasks) {
        TaskList list;
        for (const TTask& task : tasks)
            list.push_back(std::make_unique<TTask>(task));
        ASSERT_TRUE(File->SaveTasks(list));
    }

    QTemporaryDir Dir;
    std::unique_ptr<SettingsStore> Settings;
    std::unique_ptr<TaskFile> File;
    FixedClock Clock;
    QLocale Locale{QLocale::English, QLocale::UnitedKingdom};
};

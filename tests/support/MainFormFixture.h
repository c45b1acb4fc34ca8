/*
 * Prepares a temporary folder with settings and a task file, and leaves the window to the test. A
 * test first writes its tasks and sets the service fields, then calls Open, which passes them to
 * the window it constructs.
 */
#pragma once

#include "FixedClock.h"
#include "SettingsStore.h"
#include "TaskFile.h"
#include "main/MindlarkMainForm.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class SoundPlayer;
class TaskCommandServices;
class MailTransport;

// A real main window over a temporary data folder, a settings file of its own and a clock
// that stands at the moment the test gives.
class MainFormFixture : public testing::Test {
protected:
    explicit MainFormFixture(TDateTime now) : Clock(now) {}

    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Settings =
            std::make_unique<SettingsStore>(Dir.filePath("settings.ini"), QSettings::IniFormat);
        File = std::make_unique<TaskFile>(Dir.path());
    }

    // Members of a derived fixture are destroyed before those of this class, so the window goes
    // here, while services held by such a fixture still exist.
    void TearDown() override { Form.reset(); }

    // Writes tasks.dat as the program would.
    void Write(const std::vector<TTask>& tasks) {
        TaskList list;
        for (const TTask& task : tasks)
            list.push_back(std::make_unique<TTask>(task));
        ASSERT_TRUE(File->SaveTasks(list));
    }

    void Open() {
        // The tray answer is read from the field at each call, so it can change after Open; the
        // service pointers are copied here and must be set before.
        MainFormServices services{*Settings, Clock, *File, Locale,
                                  [this] { return TrayAvailable; }};
        services.Sounds = Sounds;
        services.Commands = Commands;
        services.Mail = Mail;
        Form = std::make_unique<TMindlarkMainForm>(services);
    }

    // An unreadable file gives an empty array, which differs from the 32 bytes of a real hash.
    QByteArray FileHash() const {
        QFile file(File->FilePath());
        return file.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    }

    QTemporaryDir Dir;
    std::unique_ptr<SettingsStore> Settings;
    std::unique_ptr<TaskFile> File;
    FixedClock Clock;
    QLocale Locale{QLocale::English, QLocale::UnitedKingdom};
    bool TrayAvailable = true;
    // The fixture does not delete these three; their owner must keep them alive while the window
    // uses them.
    SoundPlayer* Sounds = nullptr;
    TaskCommandServices* Commands = nullptr;
    MailTransport* Mail = nullptr;
    std::unique_ptr<TMindlarkMainForm> Form;
};

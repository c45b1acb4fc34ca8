#pragma once

#include "DataFolderFixture.h"
#include "FixedClock.h"
#include "KeptSettings.h"
#include "MindlarkMainForm.h"
#include "ProgramTray.h"
#include "ReminderSet.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "TaskBook.h"
#include "TaskFile.h"
#include "TrayProgram.h"
#include "TrayStatus.h"
#include "common/OpenDialogs.h"
#include "reminders/MsgFrm.h"
#include "reminders/ReminderWindowHost.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class DesktopNotifications;
class SoundPlayer;
class TaskCommandServices;
class MailTransport;
class WakeAlarm;

// The real tray program (task book, reminder windows, scheduler, tray, main window) over a
// temporary data folder, a settings file of its own and a clock that stands at the moment the
// test gives.
class TrayProgramFixture : public DataFolderFixture {
protected:
    explicit TrayProgramFixture(TDateTime now) : DataFolderFixture(now) {}

    void TearDown() override { Close(); }

    void Open() {
        OpenWithoutWindow();
        Form = &Program->Window();
    }

    // The program as it starts into the tray: everything but the main window.
    void OpenWithoutWindow() {
        TrayProgramServices services{*Settings, Clock, *File, Locale,
                                     [this] { return TrayAvailable; }};
        services.Sounds = Sounds;
        services.Commands = Commands;
        services.Mail = Mail;
        services.Notifications = Notifications;
        services.Wake = Wake;
        if (!WebHost.isEmpty())
            services.WebHost = WebHost;
        services.UpdateCheck = UpdateCheck;
        Program = std::make_unique<TrayProgram>(services);
    }

    // Ends the program as its end does: the task file is saved once more.
    void Close() {
        Form = nullptr;
        Program.reset();
    }

    TaskBook& Book() const { return Program->Book(); }
    const TaskList& Tasks() const { return Program->Book().Tasks(); }
    Scheduler& Tick() const { return Program->Tick(); }
    bool IsOpen(OpenDialogs::Kind kind) const { return Program->Dialogs().IsOpen(kind); }
    // As if that many reminders had been raised and not answered yet.
    void SetOpenReminders(int count) {
        while (Tick().OpenReminders() < count)
            Tick().ReminderRaised();
        while (Tick().OpenReminders() > count)
            Tick().ReminderHandled();
    }

    // Opens the reminder of the task with this ID now, as the reminders do once the tick that
    // fired it is over, and gives its window (shown).
    TMsgFrm* OpenReminderWindow(int32_t id) {
        Reminder* reminder = Program->Reminders().Open(Book().Hold(id));
        return reminder != nullptr ? Program->ReminderWindows().WindowOf(*reminder) : nullptr;
    }

    QByteArray FileHash() const {
        QFile file(File->FilePath());
        return file.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    }

    bool TrayAvailable = true;
    SoundPlayer* Sounds = nullptr;
    TaskCommandServices* Commands = nullptr;
    MailTransport* Mail = nullptr;
    DesktopNotifications* Notifications = nullptr;
    WakeAlarm* Wake = nullptr;
    QString WebHost;         // empty: the built-in one
    bool UpdateCheck = true; // as a build with the version check, whatever this build is
    std::unique_ptr<TrayProgram> Program;
    TMindlarkMainForm* Form = nullptr;
};

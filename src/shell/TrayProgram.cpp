#include "TrayProgram.h"

#include "KeptSettings.h"
#include "MindlarkMainForm.h"
#include "ProgramTray.h"
#include "ReminderSet.h"
#include "Scheduler.h"
#include "SmsSettings.h"
#include "TaskBook.h"
#include "TaskCommands.h"
#include "common/OpenDialogs.h"
#include "reminders/ReminderNotifications.h"
#include "reminders/ReminderWindowHost.h"
#include "sync/SyncService.h"
#include "sync/SyncSettings.h"

TrayProgram::TrayProgram(TrayProgramServices services)
    : FKept(std::make_unique<KeptSettings>()), FDialogs(std::make_unique<OpenDialogs>()) {
    FKept->Read(services.Settings);
    FBook = std::make_unique<TaskBook>(services.Tasks, services.Now);
    FBook->Load();
    FCommands = std::make_unique<TaskCommands>(*FBook, services.Now, &services.Settings);
    FSync = std::make_unique<SyncService>(*FCommands, services.Now, services.Secrets);
    QObject::connect(FBook.get(), &TaskBook::Saved, FSync.get(), &SyncService::BookChanged);
    FReminders =
        std::make_unique<ReminderSet>(*FCommands, services.Now, services.Mail, services.Secrets);
    FReminders->Configure(ReadSmsSettings(services.Settings));
    ReminderContext windows;
    windows.Locale = services.Locale;
    FReminderWindows = std::make_unique<ReminderWindowHost>(*FReminders, std::move(windows));
    if (services.Notifications != nullptr) {
        FNotifications = std::make_unique<ReminderNotifications>(
            *services.Notifications,
            [host = FReminderWindows.get()](Reminder& reminder) { host->ShowWindow(reminder); },
            services.Settings, services.Locale);
        FReminderWindows->SetNotifications(FNotifications.get());
    }
    FScheduler = std::make_unique<Scheduler>(
        Scheduler::Services{*FBook, services.Now, services.Settings, *FKept, *FReminders,
                            services.Sounds, services.Commands});
    FTray = std::make_unique<ProgramTray>(*FDialogs, *FScheduler, services.UpdateCheck);
    MainFormServices window{
        services.Settings, services.Now,          *FBook, *FCommands, *FScheduler,
        *FReminders,       *FReminderWindows,     *FKept, *FDialogs,  *FTray,
        services.Locale,   services.TrayAvailable};
    window.Autostart = services.Autostart;
    window.Secrets = services.Secrets;
    window.WebHost = services.WebHost;
    window.UpdateCheck = services.UpdateCheck;
    window.Sync = FSync.get();
    FWindow = std::make_unique<TMindlarkMainForm>(window);
    QObject::connect(FSync.get(), &SyncService::AnsweredElsewhere, FReminders.get(),
                     &ReminderSet::Withdraw);
    FScheduler->Start();
    // The first round once the window is up: the start does not wait for the network.
    QMetaObject::invokeMethod(
        FSync.get(),
        [sync = FSync.get(), &settings = services.Settings] {
            sync->Configure(ReadSyncSettings(settings));
        },
        Qt::QueuedConnection);
}

TrayProgram::~TrayProgram() {
    FScheduler->Stop();
    FSync->Configure(SyncSettings{}); // no round starts while the program ends
    // Nobody may be left to answer a message now (the session is ending): a failure goes to
    // the side file and the log.
    FCommands->SaveAtExit();
    // Reminder windows still open go with the main window, and the reminders before the
    // records they hold.
    FWindow.reset();
    FReminders->CloseAll();
    FReminderWindows->SetNotifications(nullptr);
}

#include "TrayProgram.h"

#include "KeptSettings.h"
#include "MindlarkMainForm.h"
#include "ProgramTray.h"
#include "Scheduler.h"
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
    ReminderContext reminders{services.Now,
                              services.Locale,
                              services.Settings,
                              services.Mail,
                              *FCommands,
                              nullptr,
                              {},
                              {}};
    reminders.Secrets = services.Secrets;
    FReminders = std::make_unique<ReminderWindowHost>(std::move(reminders));
    if (services.Notifications != nullptr) {
        FNotifications = std::make_unique<ReminderNotifications>(
            *services.Notifications,
            [host = FReminders.get()](TMsgFrm* window) { host->ShowWindow(window); },
            services.Settings);
        FReminders->SetNotifications(FNotifications.get());
    }
    FScheduler = std::make_unique<Scheduler>(
        Scheduler::Services{*FBook, services.Now, services.Settings, *FKept, *FReminders,
                            services.Sounds, services.Commands});
    FTray = std::make_unique<ProgramTray>(*FDialogs, *FScheduler, services.UpdateCheck);
    MainFormServices window{
        services.Settings,     services.Now, *FBook,    *FCommands, *FScheduler,
        *FReminders,           *FKept,       *FDialogs, *FTray,     services.Locale,
        services.TrayAvailable};
    window.Autostart = services.Autostart;
    window.Secrets = services.Secrets;
    window.WebHost = services.WebHost;
    window.UpdateCheck = services.UpdateCheck;
    window.Sync = FSync.get();
    FWindow = std::make_unique<TMindlarkMainForm>(window);
    QObject::connect(FSync.get(), &SyncService::AnsweredElsewhere, FReminders.get(),
                     &ReminderWindowHost::Withdraw);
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
    // Reminder windows still open go with the main window, before the records they show.
    FWindow.reset();
    FReminders->CloseAll();
    FReminders->SetNotifications(nullptr);
}

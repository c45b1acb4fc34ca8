#include "TrayProgram.h"

#include "Clock.h"
#include "EscalationSettings.h"
#include "ExitQuestion.h"
#include "KeptSettings.h"
#include "ListCommands.h"
#include "MindlarkMainForm.h"
#include "ProgramTray.h"
#include "Reminder.h"
#include "ReminderSet.h"
#include "Scheduler.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "SmsSettings.h"
#include "TaskBook.h"
#include "TaskCommands.h"
#include "TaskSound.h"
#include "TrayStatus.h"
#include "WakeAlarm.h"
#include "WakePlanner.h"
#include "common/OpenDialogs.h"
#include "reminders/ReminderNotifications.h"
#include "reminders/ReminderWindowHost.h"
#include "settings/OthersF.h"
#include "settings/SettingsForm.h"
#include "settings/StartupF.h"
#include "sync/SyncService.h"
#include "sync/SyncSettings.h"
#include "update/AutomaticVersionCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSystemTrayIcon>

TrayProgram::TrayProgram(TrayProgramServices services, QObject* parent)
    : QObject(parent), FServices(std::move(services)), FKept(std::make_unique<KeptSettings>()),
      FDialogs(std::make_unique<OpenDialogs>()) {
    // What fell due before this moment fell due while the program was not running.
    const TDateTime start = FServices.Now.Now();
    SettingsStore& settings = FServices.Settings;
    FKept->Read(settings);
    // The icon first: it docks in the tray while the rest is put together.
    FTray = std::make_unique<ProgramTray>(FServices.UpdateCheck);
    connect(FTray.get(), &ProgramTray::ShowRequested, this, &TrayProgram::ShowFromTray);
    connect(FTray.get(), &ProgramTray::SettingsRequested, this, &TrayProgram::OpenSettings);
    connect(FTray.get(), &ProgramTray::VersionCheckRequested, this, &TrayProgram::OpenVersionCheck);
    connect(FTray.get(), &ProgramTray::AboutRequested, this, &TrayProgram::OpenAbout);
    connect(FTray.get(), &ProgramTray::ExitRequested, this, &TrayProgram::Exit);
    // The dialogs are offered only while no dialog and no reminder is open.
    connect(FTray.get(), &ProgramTray::MenuOpening, this,
            [this] { FTray->OfferDialogs(!FDialogs->Any() && FScheduler->OpenReminders() == 0); });
    FBook = std::make_unique<TaskBook>(FServices.Tasks, FServices.Now);
    FBook->Load();
    FCommands = std::make_unique<TaskCommands>(*FBook, FServices.Now, &settings);
    FSync = std::make_unique<SyncService>(*FCommands, FServices.Now, FServices.Secrets);
    connect(FBook.get(), &TaskBook::Saved, FSync.get(), &SyncService::BookChanged);
    connect(FBook.get(), &TaskBook::SaveFailed, this, &TrayProgram::ShowSaveError);
    FReminders =
        std::make_unique<ReminderSet>(*FCommands, FServices.Now, FServices.Mail, FServices.Secrets);
    FReminders->Configure(ReadSmsSettings(settings));
    FReminders->Configure(ReadEscalationSettings(settings));
    FSound = std::make_unique<TaskSound>(FServices.Sounds, *FKept);
    FReminders->SetVoices(FSound.get(), FServices.Voice, FServices.Locale);
    ReminderContext windows;
    windows.Locale = FServices.Locale;
    FReminderWindows = std::make_unique<ReminderWindowHost>(*FReminders, std::move(windows));
    if (FServices.Notifications != nullptr) {
        FNotifications = std::make_unique<ReminderNotifications>(
            *FServices.Notifications,
            [host = FReminderWindows.get()](Reminder& reminder) { host->ShowWindow(reminder); },
            settings, FServices.Locale);
        FReminderWindows->SetNotifications(FNotifications.get());
    }
    FScheduler = std::make_unique<Scheduler>(
        Scheduler::Services{*FBook, FServices.Now, settings, *FKept, *FReminders, FServices.Sounds,
                            FServices.Commands});
    FStatus = std::make_unique<TrayStatus>(
        TrayStatus::Services{*FBook, *FCommands, *FScheduler, *FReminders, *FKept, *FTray,
                             FServices.Now, FServices.Locale, FSync.get()});
    FScheduler->Attach(*FStatus);
    // A task added or changed to fall due within the tick is met on its second.
    connect(FCommands.get(), &TaskCommands::TaskChanged, FScheduler.get(), &Scheduler::Rearm);
    connect(FReminders.get(), &ReminderSet::Closed, this, &TrayProgram::ReminderClosed);
    if (FServices.Wake != nullptr) {
        FWake = std::make_unique<WakePlanner>(*FBook, *FServices.Wake, settings, FServices.Now);
        connect(FCommands.get(), &TaskCommands::TaskChanged, FWake.get(), &WakePlanner::Rearm);
        // The first alarm once the event loop runs: the start does not wait for the helper.
        FWake->Rearm();
    }
    connect(FSync.get(), &SyncService::AnsweredElsewhere, FReminders.get(), &ReminderSet::Withdraw);

    ShowLoadProblems();
    FStatus->ShowMissed(start);
    FScheduler->Start();
    // The first round once the event loop runs: the start does not wait for the network.
    QMetaObject::invokeMethod(
        FSync.get(),
        [sync = FSync.get(), &settings] { sync->Configure(ReadSyncSettings(settings)); },
        Qt::QueuedConnection);
    if (FServices.UpdateCheck && settings.ReadRegInteger(Keys::CheckForNewerVersion) != 0)
        (new AutomaticVersionCheck(UpdateDialogContext(), this))->Start();
}

TrayProgram::~TrayProgram() {
    FScheduler->Stop();
    FSync->Configure(SyncSettings{}); // no round starts while the program ends
    // Nobody may be left to answer a message now (the session is ending): a failure goes to
    // the side file and the log.
    FCommands->SaveAtExit();
    // Reminder windows still open go with the main window, and the reminders before the
    // records they hold.
    FReminderWindows->SetMainWindow(nullptr);
    FWindow.reset();
    FReminders->CloseAll();
    FReminderWindows->SetNotifications(nullptr);
}

bool TrayProgram::TrayAvailable() const {
    return FServices.TrayAvailable ? FServices.TrayAvailable()
                                   : QSystemTrayIcon::isSystemTrayAvailable();
}

TMindlarkMainForm& TrayProgram::Window() {
    if (FWindow)
        return *FWindow;
    MainFormServices window{
        FServices.Settings,     FServices.Now, *FBook,    *FCommands, *FScheduler,
        *FReminderWindows,      *FKept,        *FDialogs, *FStatus,   FServices.Locale,
        FServices.TrayAvailable};
    window.UpdateCheck = FServices.UpdateCheck;
    FWindow = std::make_unique<TMindlarkMainForm>(window);
    TMindlarkMainForm* form = FWindow.get();
    // Reminders opened from now on belong to the window.
    FReminderWindows->SetMainWindow(form);
    connect(form, &TMindlarkMainForm::Closed, this, &TrayProgram::Ended);
    connect(form, &TMindlarkMainForm::SettingsRequested, this, &TrayProgram::OpenSettings);
    connect(form, &TMindlarkMainForm::NewVersionRequested, this, &TrayProgram::OpenVersionCheck);
    connect(form, &TMindlarkMainForm::AboutRequested, this, &TrayProgram::OpenAbout);
    return *form;
}

void TrayProgram::ShowAtStart() {
    SettingsStore& settings = FServices.Settings;
    if (settings.ReadRegInteger(Keys::RunMinimized) == 0) {
        Window().show();
        return;
    }
    if (settings.ReadRegInteger(Keys::MinimizeToTray) == 0) {
        Window().showMinimized();
        return;
    }
    // Into the tray, as a minimized window would have gone. Whether the desktop has a tray is
    // asked once the icon is on its way there, so that the question does not hold it up;
    // without one the window waits on the taskbar, the only way back.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!FWindow && !TrayAvailable())
                Window().showMinimized();
        },
        Qt::QueuedConnection);
}

void TrayProgram::ShowFromTray() {
    Window().MnuItmShowClick(TMindlarkMainForm::ShowOrigin::Tray);
}

void TrayProgram::BringBack() {
    Window().MnuItmShowClick(TMindlarkMainForm::ShowOrigin::SecondCopy);
}

void TrayProgram::OpenSettings() {
    SettingsStore& settings = FServices.Settings;
    // Whatever way the dialog ends, even by an error, the kept values are read again.
    auto done = qScopeGuard([this, &settings] {
        FKept->Read(settings);
        FStatus->UpdateTooltip();
        FReminders->Configure(ReadSmsSettings(settings));
        FReminders->Configure(ReadEscalationSettings(settings));
        FSync->Configure(ReadSyncSettings(settings));
        if (FWake)
            FWake->Rearm();
    });
    // The settings dialog takes the data folder with its separator.
    QString appDir = QFileInfo(FBook->File().FilePath()).absolutePath();
    if (!appDir.endsWith(QLatin1Char('/')))
        appDir += QLatin1Char('/');
    TMindlarkSettingsForm dialog(settings, appDir, FServices.Autostart, FWindow.get(),
                                 FServices.Secrets, FServices.Voice);
    dialog.FStartup->OfferVersionCheck(FServices.UpdateCheck);
    dialog.FOthers->OfferWake(FServices.Wake != nullptr && FServices.Wake->IsAvailable());
    OpenDialogs::Hold open(*FDialogs, OpenDialogs::Kind::Settings, &dialog);
    dialog.exec();
}

void TrayProgram::OpenAbout() {
    ActionAboutExecute(UpdateDialogContext());
}

void TrayProgram::OpenVersionCheck() {
    if (FServices.UpdateCheck)
        ActionNewVersionExecute(UpdateDialogContext());
}

UpdateContext TrayProgram::UpdateDialogContext() {
    return UpdateContext{FServices.Settings, FServices.WebHost, FWindow.get(), *FDialogs,
                         [this]() -> QWidget* {
                             BringBack();
                             return FWindow.get();
                         }};
}

void TrayProgram::Exit() {
    // The window asks, keeps its look and ends the program as it closes.
    if (FWindow) {
        FWindow->close();
        return;
    }
    if (AskToExit(FServices.Settings, nullptr))
        emit Ended();
}

void TrayProgram::EndWithoutQuestion() {
    if (FWindow)
        FWindow->EndWithoutQuestion();
    else
        emit Ended();
}

void TrayProgram::ReminderClosed(int wParam, int /*lParam*/) {
    if (wParam != Reminder::NoTaskToEdit)
        Window().Commands().EditTask(wParam);
    FCommands->SettleAnsweredReminder();
    FScheduler->ReminderHandled();
    if (FStatus->Hot().IsEmpty())
        FStatus->StopFlashing();
}

void TrayProgram::ShowLoadProblems() {
    const TaskFile::LoadResult& loaded = FBook->LastLoad();
    if (loaded.ok)
        return; // an earlier run's side file is named in the window's status bar
    QString message = tr("Tasks loading ERROR.\n%1\n%2\n\nChanges will be saved to %3, so "
                         "that the task file is not overwritten.")
                          .arg(QDir::toNativeSeparators(FBook->File().FilePath()), loaded.error,
                               QDir::toNativeSeparators(FBook->AsidePath()));
    if (const QString earlier = FStatus->EarlierRunNotice(); !earlier.isEmpty())
        message += QStringLiteral("\n\n") + earlier;
    QMessageBox::critical(nullptr, QString::fromUtf8(ApplicationTitle), message);
}

void TrayProgram::PrepareForSleep() {
    FPreparingForSleep = true;
    auto done = qScopeGuard([this] { FPreparingForSleep = false; });
    FCommands->SaveBeforeSleep();
    if (FWake)
        FWake->PrepareForSleep();
}

void TrayProgram::ShowSaveError() {
    // A message box now would hold the sleep up until logind gives up waiting.
    if (FPreparingForSleep) {
        QMetaObject::invokeMethod(this, &TrayProgram::ShowSaveError, Qt::QueuedConnection);
        return;
    }
    QWidget* parent = FWindow && FWindow->isVisible() ? FWindow.get() : nullptr;
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ApplicationTitle),
                    tr("Tasks saving ERROR."), QMessageBox::Ok, parent);
    box.setObjectName("TasksSavingError");
    box.exec();
}

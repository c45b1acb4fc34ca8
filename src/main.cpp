// The composition root: picks the command line or the tray program and hands each the
// platform services it runs on.
#include "AppTitle.h"
#include "ClockJumpWatcher.h"
#include "CommandLine.h"
#include "DataFolder.h"
#include "FreedesktopNotifications.h"
#include "KeychainSecretStore.h"
#include "LogindSessionControl.h"
#include "LogindSleepWatcher.h"
#include "ModuleMailTransport.h"
#include "ModuleSoundPlayer.h"
#include "ModuleSpeaker.h"
#include "ProgramControl.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "SingleInstance.h"
#include "SystemClock.h"
#include "TaskActions.h"
#include "TaskFile.h"
#include "TrayProgram.h"
#include "UnixSignalWatcher.h"
#include "WakeHelperAlarm.h"
#include "X11WindowMinimizer.h"
#include "XdgAutostart.h"
#include "XdgDocumentOpener.h"
#include "common/GuardedApplication.h"
#include "common/UserLanguage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFileInfo>
#include <QPointer>
#include <QTextStream>
#include <QWidget>

#include <exception>
#include <memory>

namespace {

int RunTrayProgram(int argc, char* argv[], const QStringList& arguments) {
    GuardedApplication app(argc, argv);
    // Watch for termination from the start. A request that comes before the program is
    // ready is kept: it closes a message box that the start-up may be showing (a logout
    // must not wait for a click) and ends the program as soon as it exists.
    UnixSignalWatcher signalWatcher;
    QPointer<TrayProgram> running;
    bool terminationRequested = false;
    QObject::connect(&signalWatcher, &UnixSignalWatcher::TerminationRequested, &app, [&] {
        if (running) {
            running->EndWithoutQuestion();
            return;
        }
        terminationRequested = true;
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    try {
        UserLanguage::Install(app, QLocale::system());
        QCoreApplication::setOrganizationName(SettingsStore::OrganizationName);
        QCoreApplication::setApplicationName(SettingsStore::ApplicationName);
        // The Wayland app id, by which the desktop finds our desktop entry and icon.
        QGuiApplication::setDesktopFileName(QString::fromUtf8(AppId));
        // Hiding into the tray closes no window; the program ends only by Exit.
        QGuiApplication::setQuitOnLastWindowClosed(false);

        QString dataDir;
        if (const qsizetype i = arguments.indexOf(QStringLiteral("--data-dir"));
            i >= 0 && i + 1 < arguments.size())
            dataDir = arguments[i + 1];

        SingleInstance instance;
        if (!instance.Acquire())
            return 0; // the running copy has been asked to show itself

        SettingsStore settings;
        SystemClock clock;
        TaskFile taskFile(GetAppDir(dataDir));
        ModuleSoundPlayer sounds;
        ModuleSpeaker voice;
        TaskActions commands(CommandLauncher(std::make_shared<XdgDocumentOpener>(),
                                             std::make_shared<X11WindowMinimizer>()),
                             std::make_shared<LogindSessionControl>());
        ModuleMailTransport mail;
        // Asks the desktop's secret service only when a password is first needed.
        KeychainSecretStore secrets;
        // Outlives the program below, so that the notifications it closes as it ends go.
        FreedesktopNotifications notifications;
        // The session starts the program on the same tasks as this run.
        XdgAutostart autostart(
            dataDir.isEmpty()
                ? QStringList()
                : QStringList{QStringLiteral("--data-dir"), QFileInfo(dataDir).absoluteFilePath()});
        // Wakes the computer for the next reminder through its helper; ends the alarm when the
        // program ends, after the program below.
        WakeHelperAlarm wake;
        TrayProgramServices services{settings, clock, taskFile, QLocale::system(), {}};
        services.Sounds = &sounds;
        services.Voice = &voice;
        services.Commands = &commands;
        services.Mail = &mail;
        services.Secrets = &secrets;
        services.Autostart = &autostart;
        services.Notifications = &notifications;
        services.Wake = &wake;
        TrayProgram program(services);
        // Scripts and the command line reach the running copy over the session bus; without
        // a bus the program runs as before. The bus is joined once the program is up, so the
        // start does not wait for it (an `add` meanwhile waits for the name or the lock).
        ProgramControl control(program);
        QMetaObject::invokeMethod(
            &control, [&control] { control.Register(QDBusConnection::sessionBus()); },
            Qt::QueuedConnection);

        QObject::connect(&program, &TrayProgram::Ended, &control,
                         [&control] { control.Withdraw(); });
        QObject::connect(&program, &TrayProgram::Ended, &app, &QCoreApplication::quit);
        // A reminder due while the computer slept shows as it wakes, not at the next tick;
        // before it sleeps, the tasks are saved and the wake alarm set (the watcher holds
        // the sleep until then).
        LogindSleepWatcher sleep;
        QObject::connect(&sleep, &LogindSleepWatcher::Resumed, &program.Tick(),
                         &Scheduler::TickSoon);
        QObject::connect(&sleep, &LogindSleepWatcher::Sleeping, &program,
                         &TrayProgram::PrepareForSleep);
        QMetaObject::invokeMethod(&sleep, &LogindSleepWatcher::Start, Qt::QueuedConnection);
        // A set of the clock moves every due moment: the timer is armed again at once.
        ClockJumpWatcher clockJumps;
        QObject::connect(&clockJumps, &ClockJumpWatcher::Jumped, &program.Tick(),
                         &Scheduler::TickSoon);
        clockJumps.Start();
        QObject::connect(&instance, &SingleInstance::ShowRequested, &program,
                         &TrayProgram::BringBack);
        // The end of the desktop session and a request to terminate end the program as
        // Exit does, so the task file is saved.
        running = &program;
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &program,
                         &TrayProgram::EndWithoutQuestion);
        if (terminationRequested) {
            QMetaObject::invokeMethod(&program, &TrayProgram::EndWithoutQuestion,
                                      Qt::QueuedConnection);
            return app.exec();
        }

        program.ShowAtStart();
        return app.exec();
    } catch (const std::exception& error) {
        GuardedApplication::ShowErrorBox(QString::fromUtf8(error.what()));
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    if (IsSubcommand(arguments)) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        // `sync` reads its password from the desktop's secret service, when one runs.
        KeychainSecretStore secrets;
        return RunCommandLine(arguments, out, err, secrets);
    }
    return RunTrayProgram(argc, argv, arguments);
}

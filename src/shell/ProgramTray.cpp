#include "ProgramTray.h"

#include "AnimatedTrayIcon.h"
#include "MainFormActions.h"
#include "Scheduler.h"
#include "common/Icons.h"
#include "common/OpenDialogs.h"

#include <QCoreApplication>
#include <QMenu>

ProgramTray::ProgramTray(const OpenDialogs& dialogs, const Scheduler& tick, bool updateCheck,
                         QObject* parent)
    : QObject(parent), FDialogs(dialogs), FTick(tick), FMenu(std::make_unique<QMenu>()) {
    FMenu->setObjectName("TrayPUMenu");
    QAction* show = FMenu->addAction(QCoreApplication::translate("TMindlarkMainForm", "&Show"));
    show->setObjectName("MnuItmShow");
    FMenu->setDefaultAction(show);
    connect(show, &QAction::triggered, this, &ProgramTray::ShowRequested);
    FMenu->addSeparator();
    // Items of their own, with the pictures and captions of the window's commands, so that
    // disabling them leaves the tool bar's buttons alone.
    auto item = [this](const char* name, QAction* MainFormActions::*command, auto request) {
        const MainFormActions::Look look = MainFormActions::LookOf(command);
        QAction* menuItem = FMenu->addAction(look.Icon, look.Caption);
        menuItem->setObjectName(name);
        connect(menuItem, &QAction::triggered, this, request);
        return menuItem;
    };
    FSettingsItem =
        item("MnuItmSettings", &MainFormActions::Settings, &ProgramTray::SettingsRequested);
    if (updateCheck)
        FVersionItem = item("MnuItmCheckVersion", &MainFormActions::NewVersion,
                            &ProgramTray::VersionCheckRequested);
    FAboutItem = item("MnuItmAbout", &MainFormActions::About, &ProgramTray::AboutRequested);
    FMenu->addSeparator();
    item("MnuItmExit", &MainFormActions::Exit, &ProgramTray::ExitRequested);
    connect(FMenu.get(), &QMenu::aboutToShow, this, &ProgramTray::MenuAboutToShow);

    FIcon = new AnimatedTrayIcon(Icons::Program(), Icons::TrayFlashFrames(), this);
    FIcon->SetMenu(FMenu.get());
    connect(FIcon, &AnimatedTrayIcon::ShowRequested, this, &ProgramTray::ShowRequested);
    FIcon->Show();
}

ProgramTray::~ProgramTray() {
    // The icon goes before the menu it shows.
    delete FIcon;
}

void ProgramTray::MenuAboutToShow() {
    const bool free = !FDialogs.Any() && FTick.OpenReminders() == 0;
    FAboutItem->setEnabled(free);
    if (FVersionItem != nullptr)
        FVersionItem->setEnabled(free);
    FSettingsItem->setEnabled(free);
}

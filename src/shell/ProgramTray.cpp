#include "ProgramTray.h"

#include "AnimatedTrayIcon.h"
#include "MainFormActions.h"
#include "common/Icons.h"

#include <QMenu>

ProgramTray::ProgramTray(bool updateCheck, QObject* parent)
    : QObject(parent), FMenu(std::make_unique<QMenu>()) {
    FMenu->setObjectName("TrayPUMenu");
    QAction* show = FMenu->addAction(tr("&Show"));
    show->setObjectName("MnuItmShow");
    FMenu->setDefaultAction(show);
    connect(show, &QAction::triggered, this, &ProgramTray::ShowRequested);
    FMenu->addSeparator();
    // Items of their own, with the pictures and captions of the window's commands, so that
    // disabling them leaves the tool bar's buttons alone. The pictures come when the menu is
    // first opened: drawing them is the costliest part of a start into the tray.
    auto item = [this](const char* name, QAction* MainFormActions::*command, auto request) {
        QAction* menuItem = FMenu->addAction(MainFormActions::CaptionOf(command));
        menuItem->setObjectName(name);
        connect(menuItem, &QAction::triggered, this, request);
        FPictured.push_back({menuItem, command});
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

    FIcon = new AnimatedTrayIcon(Icons::TrayProgram(), &Icons::TrayFlashFrames, this);
    FIcon->SetMenu(FMenu.get());
    connect(FIcon, &AnimatedTrayIcon::ShowRequested, this, &ProgramTray::ShowRequested);
    FIcon->Show();
}

ProgramTray::~ProgramTray() {
    // The icon goes before the menu it shows.
    delete FIcon;
}

void ProgramTray::MenuAboutToShow() {
    for (const auto& [menuItem, command] : FPictured)
        menuItem->setIcon(MainFormActions::PictureOf(command));
    FPictured.clear();
    emit MenuOpening();
}

void ProgramTray::OfferDialogs(bool offered) {
    FAboutItem->setEnabled(offered);
    if (FVersionItem != nullptr)
        FVersionItem->setEnabled(offered);
    FSettingsItem->setEnabled(offered);
}

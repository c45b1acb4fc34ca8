#pragma once

#include <QObject>

#include <memory>
#include <utility>
#include <vector>

struct MainFormActions;
class AnimatedTrayIcon;
class OpenDialogs;
class QAction;
class QMenu;
class Scheduler;

// The program in the tray: its icon (which flashes for a newly Hot task and carries the
// tooltip) and its menu: Show, Settings..., Get newer version... (where the build offers it),
// About... and Exit. It belongs to the program rather than to the main window, and only asks:
// whoever builds it decides what each request does.
class ProgramTray : public QObject {
    Q_OBJECT

public:
    // The settings, version and about items are offered only while no dialog and no reminder
    // is open: `dialogs` and `tick` say so when the menu opens.
    ProgramTray(const OpenDialogs& dialogs, const Scheduler& tick, bool updateCheck,
                QObject* parent = nullptr);
    ~ProgramTray() override;

    AnimatedTrayIcon& Icon() const { return *FIcon; }
    QMenu* Menu() const { return FMenu.get(); }

    // Enables the menu's items for the moment it opens (and gives them their pictures the
    // first time).
    void MenuAboutToShow();

signals:
    // A click on the icon, or the menu's Show.
    void ShowRequested();
    void SettingsRequested();
    void VersionCheckRequested();
    void AboutRequested();
    void ExitRequested();

private:
    const OpenDialogs& FDialogs;
    const Scheduler& FTick;
    std::unique_ptr<QMenu> FMenu;
    AnimatedTrayIcon* FIcon = nullptr;
    QAction* FSettingsItem = nullptr;
    QAction* FVersionItem = nullptr;
    QAction* FAboutItem = nullptr;
    // The items still without their pictures, with the commands they take them from.
    std::vector<std::pair<QAction*, QAction* MainFormActions::*>> FPictured;
};

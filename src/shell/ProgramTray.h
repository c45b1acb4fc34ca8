#pragma once

#include <QObject>

#include <memory>
#include <utility>
#include <vector>

struct MainFormActions;
class AnimatedTrayIcon;
class QAction;
class QMenu;

// The program in the tray: its icon (which flashes for a newly Hot task and carries the
// tooltip) and its menu: Show, Settings..., Get newer version... (where the build offers it),
// About... and Exit. It belongs to the program rather than to the main window, and only asks:
// whoever builds it decides what each request does, and which items are offered.
class ProgramTray : public QObject {
    Q_OBJECT

public:
    explicit ProgramTray(bool updateCheck, QObject* parent = nullptr);
    ~ProgramTray() override;

    AnimatedTrayIcon& Icon() const { return *FIcon; }
    QMenu* Menu() const { return FMenu.get(); }

    // Offers or withholds the items that open a dialog (settings, version, about).
    void OfferDialogs(bool offered);
    // Gives the menu's items their pictures the first time, then asks who built it which
    // items to offer: the menu opens.
    void MenuAboutToShow();

signals:
    // The menu opens: its dialog items are to be offered or withheld now.
    void MenuOpening();
    // A click on the icon, or the menu's Show.
    void ShowRequested();
    void SettingsRequested();
    void VersionCheckRequested();
    void AboutRequested();
    void ExitRequested();

private:
    std::unique_ptr<QMenu> FMenu;
    AnimatedTrayIcon* FIcon = nullptr;
    QAction* FSettingsItem = nullptr;
    QAction* FVersionItem = nullptr;
    QAction* FAboutItem = nullptr;
    // The items still without their pictures, with the commands they take them from.
    std::vector<std::pair<QAction*, QAction * MainFormActions::*>> FPictured;
};

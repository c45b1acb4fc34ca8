#pragma once

#include <QColor>
#include <QFont>
#include <QObject>

#include <array>
#include <functional>
#include <optional>

class CoolBand;
class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QTabWidget;
class SettingsStore;
class TaskListPage;

// The parts of the main window the user can shape.
struct AppearanceParts {
    QMainWindow* Window = nullptr;
    QTabWidget* Tabs = nullptr;
    // Hot, All, Trash: the pages of the tabs in that order.
    std::array<TaskListPage*, 3> Lists{};
    // "Task", "Clipboard", "Others", in their laid-out order.
    std::array<CoolBand*, 3> Bands{};
    // The lists' popups: the appearance submenus are added at their ends.
    QMenu* HotAndAllMenu = nullptr;
    QMenu* TrashMenu = nullptr;
};

// The main window's appearance preferences: the popup menus that change them, and their
// restoring when the window is created and saving when it closes. Every choice takes effect at
// once and is written only at the close.
class MainWindowAppearance : public QObject {
    Q_OBJECT

public:
    MainWindowAppearance(const AppearanceParts& parts, SettingsStore& settings,
                         QObject* parent = nullptr);

    // Column widths, the active tab, the lists' styles, grid lines, colours and fonts, the
    // tabs' position and font, the tool-bar bands. The window's position and size separately:
    // they must be in place before the window is first shown.
    void Restore();
    void RestorePlacement();
    void Save();
    void SavePlacement();

    // The popup of the tabs: position and font.
    QMenu* TabsMenu() const { return FTabsMenu; }

    // The menu handlers, the sender being the clicked item.
    void TabsPosChangeClick(QAction* item);
    void ChangeListViewStyle(QAction* item);
    void MnuItmColorDefaultClick();
    void MnuItmColorChooseClick();
    void MnuItmShowGridLinesClick(QAction* item);
    void MnuItmHeaderFontChooseClick();
    void MnuItmHeaderFontDefaultClick();
    void MnuItmTabsFontDefaultClick();
    void MnuItmTabsFontChooseClick();
    void mnuLVHotAndAllPopup(QMenu* popup);

    TaskListPage* ActiveList() const;

    // The bands in the strip's order now, and whether each starts a new row.
    std::array<CoolBand*, 3> BandOrder() const;
    bool StartsNewRow(CoolBand* band) const;

private:
    // One "Appearance" submenu: the Hot/All popup's or the Trash popup's.
    struct AppearanceMenu {
        QMenu* Menu = nullptr;
        std::array<QAction*, 4> ShowAs{}; // by tag: Icons, List, Report, Small icons
        QAction* ColorDefault = nullptr;
        QAction* FontDefault = nullptr;
        QAction* GridLines = nullptr;
    };
    AppearanceMenu CreateAppearanceMenu(QMenu* popup, bool trash);
    void CreateTabsMenu();
    AppearanceMenu& MenuOf(const TaskListPage* list);
    void SetTabImages(int position);
    void PlaceBands(const std::array<CoolBand*, 3>& order, const std::array<int, 3>& widths,
                    const std::array<bool, 3>& newRows);
    std::optional<QColor> ChooseColor(const QColor& initial);
    std::optional<QFont> ChooseFont(const QFont& initial);

    AppearanceParts FParts;
    SettingsStore& FSettings;
    AppearanceMenu FHotAndAll;
    AppearanceMenu FTrash;
    QMenu* FTabsMenu = nullptr;
    std::array<QAction*, 4> FTabsPosition{};
    QAction* FTabsFontDefault = nullptr;
};

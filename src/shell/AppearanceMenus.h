#pragma once

#include "AppearanceParts.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QTabWidget>

#include <array>
#include <optional>

class QAction;
class QMenu;
class TaskListPage;

// The popup menus that shape the main window: each list popup's "Appearance" submenu (style,
// background, font, grid lines) and the tabs' popup (position, font). Every choice takes effect
// at once; KeptAppearance writes them when the window closes.
class AppearanceMenus : public QObject {
    Q_OBJECT

public:
    AppearanceMenus(const AppearanceParts& parts, QObject* parent = nullptr);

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

    // The tabs' position by the tag of its item (top, bottom, left, right), set as if chosen.
    void SetTabsPosition(int tag);
    static int TabsPositionTag(QTabWidget::TabPosition position);
    // Whether the tabs keep the default font, as the tabs' popup marks it.
    bool TabsFontIsDefault() const;
    void SetTabsFontDefault(bool isDefault);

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
    std::optional<QColor> ChooseColor(const QColor& initial);
    std::optional<QFont> ChooseFont(const QFont& initial);

    AppearanceParts FParts;
    AppearanceMenu FHotAndAll;
    AppearanceMenu FTrash;
    QMenu* FTabsMenu = nullptr;
    std::array<QAction*, 4> FTabsPosition{};
    QAction* FTabsFontDefault = nullptr;
};

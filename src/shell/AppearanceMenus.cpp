/*
 * Builds the appearance menus of the three task lists and the context menu of the tab bar, and
 * carries out their items. One menu serves lists 0 and 1, another list 2; the handlers act on the
 * list of the current tab, not on the menu that was clicked. Since a mark may therefore show
 * another list's state, it is refreshed from the current list each time the popup opens. Positions
 * and styles travel as tags 0 to 3, stored in the actions and used as indexes into the tables
 * below.
 */
#include "AppearanceMenus.h"

#include "AppearanceValues.h"
#include "CoolBand.h"
#include "TaskListPage.h"
#include "common/Icons.h"

#include <QActionGroup>
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>

#include <algorithm>

namespace {

// The "Show as" items by tag, and the view style each stands for.
constexpr std::array<TaskListPage::ViewStyle, 4> StyleOfTag{
    TaskListPage::vsIcon, TaskListPage::vsList, TaskListPage::vsReport, TaskListPage::vsSmallIcon};

// Indexed by the tag of a Position item, so its order must follow the captions in CreateTabsMenu;
// TabsPositionTag searches it the other way round.
constexpr std::array<QTabWidget::TabPosition, 4> TabPositionOfTag{
    QTabWidget::North, QTabWidget::South, QTabWidget::West, QTabWidget::East};

// Marks set from code through setChecked do not emit triggered, so setting one here or in a
// handler does not run the item's action.
QAction* AddItem(QMenu* menu, const QString& caption, const QString& objectName,
                 bool checkable = false, bool checked = false) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(objectName);
    item->setCheckable(checkable);
    item->setChecked(checked);
    return item;
}

} // namespace

AppearanceMenus::AppearanceMenus(const AppearanceParts& parts, QObject* parent)
    : QObject(parent), FParts(parts) {
    FHotAndAll = CreateAppearanceMenu(FParts.HotAndAllMenu, false);
    FTrash = CreateAppearanceMenu(FParts.TrashMenu, true);
    CreateTabsMenu();
    // Tag 2, on the left, is also the item CreateTabsMenu marks at first, so pictures and mark
    // start out in agreement.
    SetTabImages(2);
}

// Adds the submenu to an existing popup. The trash flag chooses the object name prefix, the
// captions without access keys, and the lists that receive the shortcuts; the structure is the
// same for both.
AppearanceMenus::AppearanceMenu AppearanceMenus::CreateAppearanceMenu(QMenu* popup, bool trash) {
    const QString prefix = trash ? QStringLiteral("MnuItmTrash") : QStringLiteral("MnuItmHotAll");
    AppearanceMenu menu;
    popup->addSeparator();
    menu.Menu = popup->addMenu(trash ? tr("Appearance") : tr("Appeara&nce"));
    menu.Menu->setObjectName(prefix + tr("Appearance"));

    QMenu* showAs = menu.Menu->addMenu(trash ? tr("Show as") : tr("&Show as"));
    auto* styles = new QActionGroup(showAs);
    // Only marked for translation here; tr() looks them up in the loop. Their order must match
    // StyleOfTag.
    const char* captions[] = {QT_TR_NOOP("Icons"), QT_TR_NOOP("List"), QT_TR_NOOP("Report"),
                              QT_TR_NOOP("Small icons")};
    for (int tag = 0; tag < 4; ++tag) {
        QAction* item = AddItem(showAs, tr(captions[tag]),
                                prefix + QStringLiteral("Style%1").arg(tag), true, tag == 2);
        item->setData(tag);
        // The function keys have consecutive codes, so tags 0 to 3 give Ctrl+F1 to Ctrl+F4; the
        // report style, tag 2, is on Ctrl+F3.
        item->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_F1 + tag)));
        styles->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { ChangeListViewStyle(item); });
        menu.ShowAs[tag] = item;
    }

    QMenu* color = menu.Menu->addMenu(trash ? tr("Set background color") : tr("&Background color"));
    menu.ColorDefault =
        AddItem(color, tr("Default"), prefix + QStringLiteral("ColorDefault"), true, true);
    connect(menu.ColorDefault, &QAction::triggered, this,
            &AppearanceMenus::MnuItmColorDefaultClick);
    color->addSeparator();
    connect(AddItem(color, tr("Other..."), prefix + QStringLiteral("ColorChoose")),
            &QAction::triggered, this, &AppearanceMenus::MnuItmColorChooseClick);

    QMenu* font = menu.Menu->addMenu(trash ? tr("Font style") : tr("&Font style"));
    menu.FontDefault = AddItem(font, trash ? tr("Default") : tr("&Default"),
                               prefix + QStringLiteral("FontDefault"), true, true);
    connect(menu.FontDefault, &QAction::triggered, this,
            &AppearanceMenus::MnuItmHeaderFontDefaultClick);
    font->addSeparator();
    connect(AddItem(font, trash ? tr("Other...") : tr("&Other..."),
                    prefix + QStringLiteral("FontChoose")),
            &QAction::triggered, this, &AppearanceMenus::MnuItmHeaderFontChooseClick);

    menu.GridLines = AddItem(menu.Menu, trash ? tr("Show grid lines") : tr("&Grid lines"),
                             prefix + QStringLiteral("GridLines"), true, true);
    menu.GridLines->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    // The handler captures the action pointer and not the struct, which is a local that ends with
    // this method.
    QAction* gridLines = menu.GridLines;
    connect(gridLines, &QAction::triggered, this,
            [this, gridLines] { MnuItmShowGridLinesClick(gridLines); });

    connect(popup, &QMenu::aboutToShow, this, [this, popup] { mnuLVHotAndAllPopup(popup); });

    // The shortcuts work while the popup's lists have the focus, as the popup is theirs.
    QList<QAction*> shortcuts(menu.ShowAs.begin(), menu.ShowAs.end());
    shortcuts.append(menu.GridLines);
    // Both menus use the same keys. Limited to the widgets they are added to, the two sets do not
    // compete for one key press.
    for (QAction* item : shortcuts)
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    if (trash) {
        FParts.Lists[2]->addActions(shortcuts);
    } else {
        // The same actions go to both lists, and ActiveList decides at the time of the key press
        // which one is meant.
        FParts.Lists[0]->addActions(shortcuts);
        FParts.Lists[1]->addActions(shortcuts);
    }
    return menu;
}

void AppearanceMenus::CreateTabsMenu() {
    // Owned by the window, as it hangs in no other menu; it opens only through the tab bar's
    // request below.
    FTabsMenu = new QMenu(FParts.Window);
    FTabsMenu->setObjectName("TabsPUMenu");
    QMenu* position = FTabsMenu->addMenu(tr("Position"));
    auto* group = new QActionGroup(position);
    const char* captions[] = {QT_TR_NOOP("at the top"), QT_TR_NOOP("at the bottom"),
                              QT_TR_NOOP("on the left"), QT_TR_NOOP("on the right")};
    for (int tag = 0; tag < 4; ++tag) {
        QAction* item = AddItem(position, tr(captions[tag]),
                                QStringLiteral("MnuItmTabsPos%1").arg(tag), true, tag == 2);
        item->setData(tag);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { TabsPosChangeClick(item); });
        FTabsPosition[tag] = item;
    }
    QMenu* font = FTabsMenu->addMenu(tr("Font style"));
    FTabsFontDefault =
        AddItem(font, tr("Default"), QStringLiteral("MnuItmTabsFontDefault"), true, true);
    connect(FTabsFontDefault, &QAction::triggered, this,
            &AppearanceMenus::MnuItmTabsFontDefaultClick);
    font->addSeparator();
    connect(AddItem(font, tr("Choose..."), QStringLiteral("MnuItmTabsFontChoose")),
            &QAction::triggered, this, &AppearanceMenus::MnuItmTabsFontChooseClick);

    QTabBar* bar = FParts.Tabs->tabBar();
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request gives the position in the bar's own coordinates, while popup() wants it on the
    // screen.
    connect(bar, &QWidget::customContextMenuRequested, this,
            [this, bar](const QPoint& pos) { FTabsMenu->popup(bar->mapToGlobal(pos)); });
}

// Tab index and list index are the same. With no current tab the index is -1 and the result null,
// which each handler must check before using it.
TaskListPage* AppearanceMenus::ActiveList() const {
    const int index = FParts.Tabs->currentIndex();
    return index >= 0 && index < 3 ? FParts.Lists[index] : nullptr;
}

AppearanceMenus::AppearanceMenu& AppearanceMenus::MenuOf(const TaskListPage* list) {
    return list == FParts.Lists[2] ? FTrash : FHotAndAll;
}

// --- handlers ---

void AppearanceMenus::SetTabImages(int position) {
    // The All tab has no picture.
    const int turn = position == 2 ? 1 : position == 3 ? 2 : 0;
    // Each of the two tabs has three pictures, upright and for either side: 0 to 2 for the first,
    // 3 to 5 for the last. Position 3, on the right, gives turn 2 and so pictures 2 and 5; top and
    // bottom share turn 0. The tab data records the number of the picture shown.
    QTabBar* bar = FParts.Tabs->tabBar();
    FParts.Tabs->setTabIcon(0, Icons::TabImage(turn));
    bar->setTabData(0, turn);
    FParts.Tabs->setTabIcon(2, Icons::TabImage(3 + turn));
    bar->setTabData(2, 3 + turn);
}

void AppearanceMenus::TabsPosChangeClick(QAction* item) {
    const int tag = std::clamp(item->data().toInt(), 0, 3);
    FParts.Tabs->setTabPosition(TabPositionOfTag[tag]);
    SetTabImages(tag);
    // Needed when SetTabsPosition calls this without a click; the group then clears the mark of
    // the former position.
    item->setChecked(true);
}

void AppearanceMenus::ChangeListViewStyle(QAction* item) {
    TaskListPage* list = ActiveList();
    if (list == nullptr)
        return;
    list->SetStyle(StyleOfTag[std::clamp(item->data().toInt(), 0, 3)]);
    item->setChecked(true);
}

void AppearanceMenus::MnuItmColorDefaultClick() {
    TaskListPage* list = ActiveList();
    if (list == nullptr)
        return;
    // An invalid colour asks for the default background.
    list->SetBackground(QColor());
    // A click turns a checkable item over by itself, so choosing Default twice would clear its
    // mark; setting it here keeps it on.
    MenuOf(list).ColorDefault->setChecked(true);
}

void AppearanceMenus::MnuItmColorChooseClick() {
    TaskListPage* list = ActiveList();
    if (list == nullptr)
        return;
    // The dialog opens on the colour now seen: a list on the default background has none of its
    // own, so the view's palette supplies it.
    const QColor current = list->HasDefaultBackground()
                               ? list->Report()->palette().color(QPalette::Base)
                               : list->Background();
    const std::optional<QColor> chosen = ChooseColor(current);
    // Cancelling leaves both the background and the mark as they were.
    if (!chosen)
        return;
    list->SetBackground(*chosen);
    MenuOf(list).ColorDefault->setChecked(false);
}

void AppearanceMenus::MnuItmShowGridLinesClick(QAction* item) {
    TaskListPage* list = ActiveList();
    if (list == nullptr)
        return;
    // The mark shows the list's state when its popup opens; a shortcut may come without the
    // popup, so the list's own state is what is turned over.
    const bool on = !list->GridLines();
    // The click has already turned the mark over, perhaps from another list's state. If the list
    // shows no lines but the mark was on, the click clears it, and this sets it again together
    // with the lines.
    item->setChecked(on);
    list->SetGridLines(on);
}

void AppearanceMenus::MnuItmHeaderFontChooseClick() {
    TaskListPage* list = ActiveList();
    if (list == nullptr)
        return;
    const std::optional<QFont> chosen = ChooseFont(list->ListFont());
    if (!chosen)
        return;
    list->SetListFont(*chosen);
    // Kept by hand next to the font, because the popup takes its mark from this flag; a change of
    // one without the other would show a wrong mark.
    list->DefFont = false;
    MenuOf(list).FontDefault->setChecked(false);
}

void AppearanceMenus::MnuItmHeaderFontDefaultClick() {
    TaskListPage* list = ActiveList();
    if (list == nullptr)
        return;
    // Asks for the application font of the view's class, which can differ from the general
    // application font.
    list->SetListFont(QApplication::font(list->Report()));
    list->DefFont = true;
    MenuOf(list).FontDefault->setChecked(true);
}

void AppearanceMenus::MnuItmTabsFontDefaultClick() {
    // Only the tabs carry the page control's font: the lists keep theirs.
    QTabBar* bar = FParts.Tabs->tabBar();
    bar->setFont(QApplication::font(bar));
    // Set again because the click may just have cleared it, as with the other Default items.
    FTabsFontDefault->setChecked(true);
}

void AppearanceMenus::MnuItmTabsFontChooseClick() {
    QTabBar* bar = FParts.Tabs->tabBar();
    // TabsFontIsDefault answers from this mark, so cancelling the dialog must leave it as it was.
    const bool wasDefault = FTabsFontDefault->isChecked();
    const std::optional<QFont> chosen = ChooseFont(bar->font());
    if (!chosen) {
        FTabsFontDefault->setChecked(wasDefault);
        return;
    }
    bar->setFont(*chosen);
    FTabsFontDefault->setChecked(false);
}

void AppearanceMenus::mnuLVHotAndAllPopup(QMenu* popup) {
    TaskListPage* list = ActiveList();
    if (list == nullptr)
        return;
    // Lists 0 and 1 share a menu, so its marks may still be those of the other one until the lines
    // below renew them.
    AppearanceMenu& menu = popup == FParts.TrashMenu ? FTrash : FHotAndAll;
    menu.GridLines->setChecked(list->GridLines());
    menu.ColorDefault->setChecked(list->HasDefaultBackground());
    menu.FontDefault->setChecked(list->DefFont);
    // Only the matching style is marked; the exclusive group takes the mark off the one before.
    for (int tag = 0; tag < 4; ++tag)
        if (StyleOfTag[tag] == list->Style())
            menu.ShowAs[tag]->setChecked(true);
}

// Blocks in a modal dialog until the user is done. No value means cancelled or no valid colour,
// and the caller then changes nothing.
std::optional<QColor> AppearanceMenus::ChooseColor(const QColor& initial) {
    QColorDialog dialog(initial, FParts.Window);
    dialog.setObjectName("ColorDialog");
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QFont> AppearanceMenus::ChooseFont(const QFont& initial) {
    QFontDialog dialog(initial, FParts.Window);
    dialog.setObjectName("FontDialog");
    // Offers scalable fonts only, in Qt's own dialog instead of the platform's.
    dialog.setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

// Takes the same way as a click, so that tabs, pictures and mark change together. A tag out of
// range goes to the nearest end: 7 gives 3, on the right.
void AppearanceMenus::SetTabsPosition(int tag) {
    TabsPosChangeClick(FTabsPosition[std::clamp(tag, 0, 3)]);
}

int AppearanceMenus::TabsPositionTag(QTabWidget::TabPosition position) {
    // The place in the table is the tag: West gives 2. The table holds all four positions, so the
    // search finds each of them.
    return static_cast<int>(std::find(TabPositionOfTag.begin(), TabPositionOfTag.end(), position) -
                            TabPositionOfTag.begin());
}

bool AppearanceMenus::TabsFontIsDefault() const {
    return FTabsFontDefault->isChecked();
}

// Changes the mark only; the font of the tab bar is not touched.
void AppearanceMenus::SetTabsFontDefault(bool isDefault) {
    FTabsFontDefault->setChecked(isDefault);
}

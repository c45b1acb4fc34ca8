/*
 * Lets the user change how the lists, tabs and tool bars look, and carries that look to and from
 * the settings. The constructor builds the menus in their default state; Restore then applies the
 * stored values, and Save writes the current ones back under the same keys. Menu handlers act on
 * the list of the active tab and set the menu marks themselves, since the Hot and All lists share
 * one menu. The window's position and size travel separately through RestorePlacement and
 * SavePlacement.
 */
#include "MainWindowAppearance.h"

#include "AppearanceValues.h"
#include "CoolBand.h"
#include "SettingsStore.h"
#include "TaskListPage.h"
#include "common/Icons.h"
#include "layout/WindowPlacement.h"

#include <QActionGroup>
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QLayout>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>

#include <algorithm>

using namespace AppearanceValues;

namespace {

// Follows the order of the tabs and of the lists: 0 is Hot, 1 is All and 2 is Trash. Loops below
// use one index for all of these, so they must change together.
const std::array<const ListKeys*, 3> ListKeysInOrder{&Keys::HotList, &Keys::AllList,
                                                     &Keys::TrashList};
// These are the values stored for the active tab. They are left untranslated so that a change of
// language does not invalidate the setting.
const std::array<QString, 3> PageCaptions{QStringLiteral("Hot"), QStringLiteral("All"),
                                          QStringLiteral("Trash")};

// The "Show as" items by tag, and the view style each stands for.
constexpr std::array<TaskListPage::ViewStyle, 4> StyleOfTag{
    TaskListPage::vsIcon, TaskListPage::vsList, TaskListPage::vsReport, TaskListPage::vsSmallIcon};

// The index is the menu item's tag and also the number stored in the settings, so reordering the
// entries would change the meaning of saved values.
constexpr std::array<QTabWidget::TabPosition, 4> TabPositionOfTag{
    QTabWidget::North, QTabWidget::South, QTabWidget::West, QTabWidget::East};

// Handlers are connected to triggered, which setChecked does not emit, so code can set a mark here
// or later without running a command.
QAction* AddItem(QMenu* menu, const QString& caption, const QString& objectName,
                 bool checkable = false, bool checked = false) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(objectName);
    item->setCheckable(checkable);
    item->setChecked(checked);
    return item;
}

// Right and bottom lie one past the last pixel, unlike those of QRect: a left edge of 100 and a
// width of 800 give 900, where QRect::right() would give 899.
ScreenRect ToScreenRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

} // namespace

MainWindowAppearance::MainWindowAppearance(const AppearanceParts& parts, SettingsStore& settings,
                                           QObject* parent)
    : QObject(parent), FParts(parts), FSettings(settings) {
    // Both menus must exist before Restore or any handler runs, as those set marks on their items.
    // Nothing is read from the settings here.
    FHotAndAll = CreateAppearanceMenu(FParts.HotAndAllMenu, false);
    FTrash = CreateAppearanceMenu(FParts.TrashMenu, true);
    CreateTabsMenu();
    SetTabImages(2);
}

// Appends an Appearance submenu to one popup and returns the items whose marks are updated later.
// The two menus have the same structure but differ in object name prefix and in which texts carry
// a mnemonic.
MainWindowAppearance::AppearanceMenu MainWindowAppearance::CreateAppearanceMenu(QMenu* popup,
                                                                                bool trash) {
    const QString prefix = trash ? QStringLiteral("MnuItmTrash") : QStringLiteral("MnuItmHotAll");
    AppearanceMenu menu;
    popup->addSeparator();
    menu.Menu = popup->addMenu(trash ? tr("Appearance") : tr("Appeara&nce"));
    menu.Menu->setObjectName(prefix + tr("Appearance"));

    QMenu* showAs = menu.Menu->addMenu(trash ? tr("Show as") : tr("&Show as"));
    // The group is exclusive, so checking one style clears the mark on the previous one.
    auto* styles = new QActionGroup(showAs);
    const char* captions[] = {QT_TR_NOOP("Icons"), QT_TR_NOOP("List"), QT_TR_NOOP("Report"),
                              QT_TR_NOOP("Small icons")};
    // The tag selects the caption, the shortcut and the style. Tag 2, for example, is Report with
    // Ctrl+F3 and is the one checked at the start.
    for (int tag = 0; tag < 4; ++tag) {
        QAction* item = AddItem(showAs, tr(captions[tag]),
                                prefix + QStringLiteral("Style%1").arg(tag), true, tag == 2);
        item->setData(tag);
        item->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_F1 + tag)));
        styles->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { ChangeListViewStyle(item); });
        menu.ShowAs[tag] = item;
    }

    QMenu* color = menu.Menu->addMenu(trash ? tr("Set background color") : tr("&Background color"));
    menu.ColorDefault =
        AddItem(color, tr("Default"), prefix + QStringLiteral("ColorDefault"), true, true);
    connect(menu.ColorDefault, &QAction::triggered, this,
            &MainWindowAppearance::MnuItmColorDefaultClick);
    color->addSeparator();
    // This item has no mark; a chosen colour shows only as the missing mark on Default.
    connect(AddItem(color, tr("Other..."), prefix + QStringLiteral("ColorChoose")),
            &QAction::triggered, this, &MainWindowAppearance::MnuItmColorChooseClick);

    QMenu* font = menu.Menu->addMenu(trash ? tr("Font style") : tr("&Font style"));
    menu.FontDefault = AddItem(font, trash ? tr("Default") : tr("&Default"),
                               prefix + QStringLiteral("FontDefault"), true, true);
    connect(menu.FontDefault, &QAction::triggered, this,
            &MainWindowAppearance::MnuItmHeaderFontDefaultClick);
    font->addSeparator();
    connect(AddItem(font, trash ? tr("Other...") : tr("&Other..."),
                    prefix + QStringLiteral("FontChoose")),
            &QAction::triggered, this, &MainWindowAppearance::MnuItmHeaderFontChooseClick);

    menu.GridLines = AddItem(menu.Menu, trash ? tr("Show grid lines") : tr("&Grid lines"),
                             prefix + QStringLiteral("GridLines"), true, true);
    menu.GridLines->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    // The lambda keeps this copy of the pointer, because the menu structure is a local that is
    // handed back to the caller.
    QAction* gridLines = menu.GridLines;
    connect(gridLines, &QAction::triggered, this,
            [this, gridLines] { MnuItmShowGridLinesClick(gridLines); });

    // The marks are refreshed just before the popup opens, since it may have last been used for
    // another list.
    connect(popup, &QMenu::aboutToShow, this, [this, popup] { mnuLVHotAndAllPopup(popup); });

    // The shortcuts work while the popup's lists have the focus, as the popup is theirs.
    QList<QAction*> shortcuts(menu.ShowAs.begin(), menu.ShowAs.end());
    shortcuts.append(menu.GridLines);
    // The same keys exist in both menus. Limiting them to the focused list and its children keeps
    // them from becoming ambiguous.
    for (QAction* item : shortcuts)
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    if (trash) {
        FParts.Lists[2]->addActions(shortcuts);
    } else {
        // Hot and All receive the very same actions, and the handlers find out from the active tab
        // which list is meant.
        FParts.Lists[0]->addActions(shortcuts);
        FParts.Lists[1]->addActions(shortcuts);
    }
    return menu;
}

// Builds the menu for the tab bar in the manner of the list menus, with positions as an exclusive
// group and tags that index TabPositionOfTag.
void MainWindowAppearance::CreateTabsMenu() {
    FTabsMenu = new QMenu(FParts.Window);
    FTabsMenu->setObjectName("TabsPUMenu");
    QMenu* position = FTabsMenu->addMenu(tr("Position"));
    auto* group = new QActionGroup(position);
    const char* captions[] = {QT_TR_NOOP("at the top"), QT_TR_NOOP("at the bottom"),
                              QT_TR_NOOP("on the left"), QT_TR_NOOP("on the right")};
    for (int tag = 0; tag < 4; ++tag) {
        // Tag 2, on the left, starts checked and matches the picture position set in the
        // constructor.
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
            &MainWindowAppearance::MnuItmTabsFontDefaultClick);
    font->addSeparator();
    connect(AddItem(font, tr("Choose..."), QStringLiteral("MnuItmTabsFontChoose")),
            &QAction::triggered, this, &MainWindowAppearance::MnuItmTabsFontChooseClick);

    QTabBar* bar = FParts.Tabs->tabBar();
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is relative to the bar and has to be turned into screen coordinates
    // for the popup.
    connect(bar, &QWidget::customContextMenuRequested, this,
            [this, bar](const QPoint& pos) { FTabsMenu->popup(bar->mapToGlobal(pos)); });
}

// Gives null when no tab is current, where the index is -1, so each handler checks the result
// before using it.
TaskListPage* MainWindowAppearance::ActiveList() const {
    const int index = FParts.Tabs->currentIndex();
    return index >= 0 && index < 3 ? FParts.Lists[index] : nullptr;
}

// Returns the menu whose marks describe the list. Anything but the Trash list maps to the shared
// menu.
MainWindowAppearance::AppearanceMenu& MainWindowAppearance::MenuOf(const TaskListPage* list) {
    return list == FParts.Lists[2] ? FTrash : FHotAndAll;
}

// --- handlers ---

void MainWindowAppearance::SetTabImages(int position) {
    // The All tab has no picture.
    const int turn = position == 2 ? 1 : position == 3 ? 2 : 0;
    // Top and bottom use turn 0, left uses 1 and right uses 2. The Trash pictures come three
    // further on, so tabs on the left show pictures 1 and 4. The number is also kept as tab data
    // beside the icon.
    QTabBar* bar = FParts.Tabs->tabBar();
    FParts.Tabs->setTabIcon(0, Icons::TabImage(turn));
    bar->setTabData(0, turn);
    FParts.Tabs->setTabIcon(2, Icons::TabImage(3 + turn));
    bar->setTabData(2, 3 + turn);
}

// Serves both the menu click and Restore. Restore calls it without a click, which is why the mark
// is set here explicitly. The pictures change along with the position so that they suit the
// direction of the tabs.
void MainWindowAppearance::TabsPosChangeClick(QAction* item) {
    const int tag = std::clamp(item->data().toInt(), 0, 3);
    FParts.Tabs->setTabPosition(TabPositionOfTag[tag]);
    SetTabImages(tag);
    item->setChecked(true);
}

void MainWindowAppearance::ChangeListViewStyle(QAction* item) {
    TaskListPage* list = ActiveList();
    if (list == nullptr)
        return;
    // The tag is translated through the table because the menu's order is separate from the values
    // of the style enumeration.
    list->SetStyle(StyleOfTag[std::clamp(item->data().toInt(), 0, 3)]);
    item->setChecked(true);
}

void MainWindowAppearance::MnuItmColorDefaultClick() {
    TaskListPage* list = ActiveList();
    if (list == nullptr)
        return;
    // An invalid colour asks for the default background; Restore uses the same convention.
    list->SetBackground(QColor());
    MenuOf(list).ColorDefault->setChecked(true);
}

void MainWindowAppearance::MnuItmColorChooseClick() {
    TaskListPage* list = ActiveList();
    if (list == nullptr)
        return;
    // A list with the default background has no colour of its own to start from, so the dialog
    // opens on the one its palette really shows.
    const QColor current = list->HasDefaultBackground()
                               ? list->Report()->palette().color(QPalette::Base)
                               : list->Background();
    const std::optional<QColor> chosen = ChooseColor(current);
    if (!chosen)
        return;
    list->SetBackground(*chosen);
    // Only reached when a colour was chosen; cancelling leaves both the list and the mark as they
    // were.
    MenuOf(list).ColorDefault->setChecked(false);
}

void MainWindowAppearance::MnuItmShowGridLinesClick(QAction* item) {
    TaskListPage* list = ActiveList();
    if (list == nullptr)
        return;
    // The mark shows the list's state when its popup opens; a shortcut may come without the
    // popup, so the list's own state is what is turned over.
    const bool on = !list->GridLines();
    // A click has already flipped the mark by itself, so it is set from the new state and not
    // flipped again.
    item->setChecked(on);
    list->SetGridLines(on);
}

void MainWindowAppearance::MnuItmHeaderFontChooseClick() {
    TaskListPage* list = ActiveList();
    if (list == nullptr)
        return;
    const std::optional<QFont> chosen = ChooseFont(list->ListFont());
    if (!chosen)
        return;
    list->SetListFont(*chosen);
    // Recorded on the list because Save stores this flag beside the font, and Restore reads the
    // font only when the flag is off.
    list->DefFont = false;
    MenuOf(list).FontDefault->setChecked(false);
}

void MainWindowAppearance::MnuItmHeaderFontDefaultClick() {
    TaskListPage* list = ActiveList();
    if (list == nullptr)
        return;
    // Takes the application's font for this kind of widget, which can differ from the general
    // application font.
    list->SetListFont(QApplication::font(list->Report()));
    list->DefFont = true;
    MenuOf(list).FontDefault->setChecked(true);
}

void MainWindowAppearance::MnuItmTabsFontDefaultClick() {
    // Only the tabs carry the page control's font: the lists keep theirs.
    QTabBar* bar = FParts.Tabs->tabBar();
    // Uses the font the application assigns to tab bars. The checked mark below is the only record
    // that the tabs have their default font, and Save reads it from there.
    bar->setFont(QApplication::font(bar));
    FTabsFontDefault->setChecked(true);
}

void MainWindowAppearance::MnuItmTabsFontChooseClick() {
    QTabBar* bar = FParts.Tabs->tabBar();
    const bool wasDefault = FTabsFontDefault->isChecked();
    // Opens on the bar's present font, whether default or chosen, so accepting at once keeps the
    // look but counts as a chosen font.
    const std::optional<QFont> chosen = ChooseFont(bar->font());
    if (!chosen) {
        FTabsFontDefault->setChecked(wasDefault);
        return;
    }
    bar->setFont(*chosen);
    FTabsFontDefault->setChecked(false);
}

// Copies the active list's state into the marks of the popup about to open. This is needed because
// Hot and All can differ while sharing the menu.
void MainWindowAppearance::mnuLVHotAndAllPopup(QMenu* popup) {
    TaskListPage* list = ActiveList();
    if (list == nullptr)
        return;
    AppearanceMenu& menu = popup == FParts.TrashMenu ? FTrash : FHotAndAll;
    menu.GridLines->setChecked(list->GridLines());
    menu.ColorDefault->setChecked(list->HasDefaultBackground());
    menu.FontDefault->setChecked(list->DefFont);
    // Checking the matching item is enough, as the group clears the others.
    for (int tag = 0; tag < 4; ++tag)
        if (StyleOfTag[tag] == list->Style())
            menu.ShowAs[tag]->setChecked(true);
}

// Blocks until the dialog closes. An empty result means cancelled or no valid colour, and callers
// then change nothing.
std::optional<QColor> MainWindowAppearance::ChooseColor(const QColor& initial) {
    QColorDialog dialog(initial, FParts.Window);
    dialog.setObjectName("ColorDialog");
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return std::nullopt;
    return dialog.selectedColor();
}

// Works like ChooseColor, with an empty result for a cancelled dialog, and offers scalable fonts
// only.
std::optional<QFont> MainWindowAppearance::ChooseFont(const QFont& initial) {
    QFontDialog dialog(initial, FParts.Window);
    dialog.setObjectName("FontDialog");
    dialog.setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

// --- restoring and saving ---

void MainWindowAppearance::Restore() {
    // Column widths, per column caption and list.
    for (int i = 0; i < 3; ++i)
        for (std::size_t column = 0; column < 5; ++column)
            FParts.Lists[i]->Report()->setColumnWidth(
                static_cast<int>(column),
                FSettings.ReadRegInteger(Keys::ColumnWidthKey(*ListKeysInOrder[i], column)));

    // The active tab: any caption but the three leaves the Hot tab active.
    const QString page = FSettings.ReadRegString(Keys::ActivePage);
    // The comparison is exact, so the stored caption must match one of the untranslated names.
    const auto found = std::find(PageCaptions.begin(), PageCaptions.end(), page);
    FParts.Tabs->setCurrentIndex(
        found == PageCaptions.end() ? 0 : static_cast<int>(found - PageCaptions.begin()));

    for (int i = 0; i < 3; ++i) {
        // What is stored is the value of the style enumeration, not a menu tag, so it is cast
        // directly. A number outside 0 to 3, such as 7, falls back to the report view.
        const int style = FSettings.ReadRegInteger(ListKeysInOrder[i]->Style);
        FParts.Lists[i]->SetStyle(style >= 0 && style <= 3
                                      ? static_cast<TaskListPage::ViewStyle>(style)
                                      : TaskListPage::vsReport);
    }
    for (int i = 0; i < 3; ++i)
        FParts.Lists[i]->SetGridLines(FSettings.ReadRegInteger(ListKeysInOrder[i]->GridLines) != 0);
    // Text that yields no colour becomes an invalid one, which leaves the list with its default
    // background.
    for (int i = 0; i < 3; ++i) {
        const std::optional<QColor> color =
            TextToColor(FSettings.ReadRegString(ListKeysInOrder[i]->BgColor), WindowColorName);
        FParts.Lists[i]->SetBackground(color.value_or(QColor()));
    }
    for (int i = 0; i < 3; ++i) {
        TaskListPage* list = FParts.Lists[i];
        list->DefFont = FSettings.ReadRegInteger(ListKeysInOrder[i]->DefFont) != 0;
        // The default font is already in place, so the stored font is not read at all.
        if (list->DefFont)
            continue;
        if (const auto font = TextToFont(FSettings.ReadRegString(ListKeysInOrder[i]->Font))) {
            list->SetListFont(font->Font);
            // The text colour is set on both views of the list, so it stays the same when the user
            // switches between report and picture styles.
            if (font->Color.isValid())
                for (QWidget* view : {static_cast<QWidget*>(list->Report()),
                                      static_cast<QWidget*>(list->Pictures())}) {
                    QPalette palette = view->palette();
                    palette.setColor(QPalette::Text, font->Color);
                    view->setPalette(palette);
                }
        }
    }

    // Tabs on the left are the laid-out state; the other places are set as if chosen.
    const int position = FSettings.ReadRegInteger(Keys::TabsPos);
    // Position 2 is skipped because the constructor has already set its mark and pictures. Values
    // outside the range are ignored, which also protects the array index.
    if (position >= 0 && position <= 3 && position != 2)
        TabsPosChangeClick(FTabsPosition[position]);
    const bool defaultTabsFont = FSettings.ReadRegInteger(Keys::DefTabsFont) != 0;
    FTabsFontDefault->setChecked(defaultTabsFont);
    if (!defaultTabsFont)
        if (const auto font = TextToFont(FSettings.ReadRegString(Keys::TabsFont)))
            FParts.Tabs->tabBar()->setFont(font->Font);

    // The bands: each position names the tool bar to show there. A caption that names none of
    // them, or one already placed, leaves its position to the remaining bands in their
    // laid-out order.
    std::array<CoolBand*, 3> order{};
    // Fills the positions whose caption names a band not yet placed. With bands A, B and C and the
    // stored captions B, B and an unknown one, this gives B and two empty places, which the next
    // loop fills with A and C.
    for (int position = 0; position < 3; ++position) {
        const QString caption = FSettings.ReadRegString(Keys::BandKey(position));
        for (CoolBand* band : FParts.Bands)
            if (band->windowTitle() == caption &&
                std::find(order.begin(), order.end(), band) == order.end())
                order[position] = band;
    }
    // Moves only forward through the bands. An empty slot implies a band not yet placed, so the
    // inner search stops before the end, provided the three bands are distinct and not null.
    auto next = FParts.Bands.begin();
    for (CoolBand*& slot : order) {
        if (slot != nullptr)
            continue;
        while (std::find(order.begin(), order.end(), *next) != order.end())
            ++next;
        slot = *next;
    }
    // Widths and row starts are stored per position and not per band, so they must be read in the
    // order just worked out.
    std::array<int, 3> widths{};
    std::array<bool, 3> newRows{};
    for (int position = 0; position < 3; ++position) {
        widths[position] = FSettings.ReadRegInteger(Keys::BandWidthKey(position));
        newRows[position] = FSettings.ReadRegInteger(Keys::BandNewLineKey(position)) != 0;
    }
    PlaceBands(order, widths, newRows);
}

// Takes all bands out before adding any, so that each lands in the new order. The break has to be
// added before the band it precedes.
void MainWindowAppearance::PlaceBands(const std::array<CoolBand*, 3>& order,
                                      const std::array<int, 3>& widths,
                                      const std::array<bool, 3>& newRows) {
    QMainWindow* window = FParts.Window;
    for (CoolBand* band : order)
        window->removeToolBar(band);
    for (int position = 0; position < 3; ++position) {
        CoolBand* band = order[position];
        // A break before the first band is ignored, as it has no row above it; Save likewise
        // stores none for it.
        if (position > 0 && newRows[position])
            window->addToolBarBreak(Qt::TopToolBarArea);
        window->addToolBar(Qt::TopToolBarArea, band);
        band->SetBandWidth(widths[position]);
        // Removing a tool bar from the window also hides it, so it has to be shown again.
        band->show();
    }
}

// Activating the layout first brings pending geometry up to date, since the order is read from
// where the bands really are. Bands at (left 300, top 0), (0, 0) and (0, 30) come out as second,
// first, third.
std::array<CoolBand*, 3> MainWindowAppearance::BandOrder() const {
    // Where the user dragged them: by row, then from the left.
    if (QLayout* layout = FParts.Window->layout())
        layout->activate();
    std::array<CoolBand*, 3> order = FParts.Bands;
    std::stable_sort(order.begin(), order.end(), [](const CoolBand* a, const CoolBand* b) {
        const QRect ra = a->geometry();
        const QRect rb = b->geometry();
        if (ra.top() != rb.top())
            return ra.top() < rb.top();
        return ra.left() < rb.left();
    });
    return order;
}

// Qt reports whether a break comes directly before this tool bar.
bool MainWindowAppearance::StartsNewRow(CoolBand* band) const {
    return FParts.Window->toolBarBreak(band);
}

// Writes what Restore reads, under the same keys and with the same number forms, so a change to
// one of them needs the matching change in the other.
void MainWindowAppearance::Save() {
    for (int i = 0; i < 3; ++i)
        for (std::size_t column = 0; column < 5; ++column)
            FSettings.WriteRegInteger(
                Keys::ColumnWidthKey(*ListKeysInOrder[i], column),
                FParts.Lists[i]->Report()->columnWidth(static_cast<int>(column)));

    // An index outside the three tabs stores no caption, and Restore then opens the Hot tab.
    const int active = FParts.Tabs->currentIndex();
    FSettings.WriteRegString(Keys::ActivePage,
                             active >= 0 && active < 3 ? PageCaptions[active] : QString());

    for (int i = 0; i < 3; ++i)
        FSettings.WriteRegInteger(ListKeysInOrder[i]->Style, FParts.Lists[i]->Style());
    for (int i = 0; i < 3; ++i)
        FSettings.WriteRegInteger(ListKeysInOrder[i]->GridLines, FParts.Lists[i]->GridLines());
    for (int i = 0; i < 3; ++i)
        FSettings.WriteRegString(ListKeysInOrder[i]->BgColor,
                                 ColorToText(FParts.Lists[i]->Background(), WindowColorName));

    for (int i = 0; i < 3; ++i)
        FSettings.WriteRegInteger(ListKeysInOrder[i]->DefFont, FParts.Lists[i]->DefFont);
    // A text colour equal to the application's own is saved as none. Restore then leaves the
    // palette alone, so the list goes on following the system colour.
    for (int i = 0; i < 3; ++i) {
        const TaskListPage* list = FParts.Lists[i];
        const QColor text = list->Report()->palette().color(QPalette::Text);
        const QColor system = QApplication::palette(list->Report()).color(QPalette::Text);
        FSettings.WriteRegString(ListKeysInOrder[i]->Font,
                                 FontToText(list->ListFont(), text == system ? QColor() : text));
    }

    // Turns the position back into its index in the table, so tabs on the left are stored as 2,
    // the value Restore treats as already laid out.
    const int position = static_cast<int>(
        std::find(TabPositionOfTag.begin(), TabPositionOfTag.end(), FParts.Tabs->tabPosition()) -
        TabPositionOfTag.begin());
    FSettings.WriteRegInteger(Keys::TabsPos, position);
    FSettings.WriteRegInteger(Keys::DefTabsFont, FTabsFontDefault->isChecked());
    // Written even when the tabs have their default font; Restore ignores it as long as the flag
    // above is set.
    FSettings.WriteRegString(Keys::TabsFont, FontToText(FParts.Tabs->tabBar()->font(), QColor()));

    // Taken once, so that caption, width and row start stored under one index all describe the
    // same band.
    const std::array<CoolBand*, 3> order = BandOrder();
    for (int i = 0; i < 3; ++i)
        FSettings.WriteRegString(Keys::BandKey(i), order[i]->windowTitle());
    for (int i = 0; i < 3; ++i)
        FSettings.WriteRegInteger(Keys::BandWidthKey(i), order[i]->width());
    for (int i = 0; i < 3; ++i)
        FSettings.WriteRegInteger(Keys::BandNewLineKey(i), i > 0 && StartsNewRow(order[i]));
}

void MainWindowAppearance::RestorePlacement() {
    // Text that cannot be parsed leaves the window where it is. Only a rectangle comes back from
    // the parser, so the show state stored with it is not applied here.
    const std::optional<ScreenRect> stored =
        ParseWindowPlacement(FSettings.ReadRegString(Keys::MainWindow).toStdString());
    if (!stored)
        return;
    std::vector<ScreenRect> screens;
    // The available area leaves out space reserved by the desktop, such as a task bar.
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(ToScreenRect(screen->availableGeometry()));
    const ScreenRect rect = MoveOntoScreens(*stored, screens);
    QMainWindow* window = FParts.Window;
    // A stored size below the window's minimum is raised to it: a width of 200 with a minimum of
    // 400 gives 400.
    window->resize(std::max(rect.Width(), window->minimumWidth()),
                   std::max(rect.Height(), window->minimumHeight()));
    window->move(rect.Left, rect.Top);
}

// For a window in its normal state the stored values are pos() and size(), the counterparts of the
// move() and resize() used in RestorePlacement.
void MainWindowAppearance::SavePlacement() {
    const QMainWindow* window = FParts.Window;
    // The normal rectangle, whatever the state: a maximized or minimized window comes back
    // at its normal position and size.
    const QRect normal = window->isMaximized() || window->isMinimized() || window->isFullScreen()
                             ? window->normalGeometry()
                             : QRect(window->pos(), window->size());
    // Without a valid rectangle nothing is written, so the placement stored earlier remains.
    if (!normal.isValid())
        return;
    // Minimized is tested first because a window can be minimized and maximized at once. A
    // full-screen window that is neither is stored as normal.
    const int show = window->isMinimized()   ? ShowMinimized
                     : window->isMaximized() ? ShowMaximized
                                             : ShowNormal;
    FSettings.WriteRegString(Keys::MainWindow, QString::fromStdString(FormatWindowPlacement(
                                                   ToScreenRect(normal), show)));
}

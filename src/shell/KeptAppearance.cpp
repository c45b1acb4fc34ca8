/*
 * Copies the main window's look between the widgets and the settings store. Restore reads the
 * values and applies them, and Save reads the widgets back and writes the same keys, so a change
 * to one usually needs its match in the other. Lists are addressed by page index and bands by
 * their position in the strip, not by identity. The window's rectangle has its own pair,
 * RestorePlacement and SavePlacement, which can be called apart from the rest.
 */
#include "KeptAppearance.h"

#include "AppearanceMenus.h"
#include "AppearanceValues.h"
#include "CoolBand.h"
#include "SettingsStore.h"
#include "TaskListPage.h"
#include "layout/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QListView>
#include <QMainWindow>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>

#include <algorithm>

using namespace AppearanceValues;

namespace {

// Indexed like FParts.Lists: a different order here would give one list the settings of another.
const std::array<const ListKeys*, 3> ListKeysInOrder{&Keys::HotList, &Keys::AllList,
                                                     &Keys::TrashList};
// The active tab is stored as one of these texts, not as a number, and the comparison in Restore
// is exact, including case.
const std::array<QString, 3> PageCaptions{QStringLiteral("Hot"), QStringLiteral("All"),
                                          QStringLiteral("Trash")};

// The right and bottom edges are one past the last pixel, which QRect::right() and bottom() are
// not: a rectangle at 10,20 sized 100 by 50 becomes 10,20,110,70.
ScreenRect ToScreenRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

} // namespace

KeptAppearance::KeptAppearance(const AppearanceParts& parts, SettingsStore& settings,
                               AppearanceMenus& menus)
    : FParts(parts), FSettings(settings), FMenus(menus) {}

void KeptAppearance::Restore() {
    // Some forty values in a row: one opening of the store for all of them.
    const SettingsStore::Reader settings(FSettings);

    // Column widths, per column caption and list.
    for (int i = 0; i < 3; ++i)
        for (std::size_t column = 0; column < 5; ++column)
            FParts.Lists[i]->Report()->setColumnWidth(
                static_cast<int>(column),
                settings.ReadRegInteger(Keys::ColumnWidthKey(*ListKeysInOrder[i], column)));

    // The active tab: any caption but the three leaves the Hot tab active.
    const QString page = settings.ReadRegString(Keys::ActivePage);
    // The distance from the start is the tab index, so "All" gives 1.
    const auto found = std::find(PageCaptions.begin(), PageCaptions.end(), page);
    FParts.Tabs->setCurrentIndex(
        found == PageCaptions.end() ? 0 : static_cast<int>(found - PageCaptions.begin()));

    for (int i = 0; i < 3; ++i) {
        // The range is checked before the cast, so a stored 7 shows the report instead of becoming
        // a value outside the four styles.
        const int style = settings.ReadRegInteger(ListKeysInOrder[i]->Style);
        FParts.Lists[i]->SetStyle(style >= 0 && style <= 3
                                      ? static_cast<TaskListPage::ViewStyle>(style)
                                      : TaskListPage::vsReport);
    }
    for (int i = 0; i < 3; ++i)
        FParts.Lists[i]->SetGridLines(settings.ReadRegInteger(ListKeysInOrder[i]->GridLines) != 0);
    for (int i = 0; i < 3; ++i) {
        // Unreadable text and the system name end alike, as an invalid colour, which stands for
        // the system's own background.
        const std::optional<QColor> color =
            TextToColor(settings.ReadRegString(ListKeysInOrder[i]->BgColor), WindowColorName);
        FParts.Lists[i]->SetBackground(color.value_or(QColor()));
    }
    for (int i = 0; i < 3; ++i) {
        TaskListPage* list = FParts.Lists[i];
        // The flag is set before the font is looked at, and a list on the default font skips the
        // stored one. Text that cannot be parsed leaves the list's present font alone.
        list->DefFont = settings.ReadRegInteger(ListKeysInOrder[i]->DefFont) != 0;
        if (list->DefFont)
            continue;
        if (const auto font = TextToFont(settings.ReadRegString(ListKeysInOrder[i]->Font))) {
            list->SetListFont(font->Font);
            // The colour goes to both views of the page, so that it stays the same when the style
            // changes. An invalid one leaves the palettes untouched, and the text keeps following
            // the system.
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
    const int position = settings.ReadRegInteger(Keys::TabsPos);
    if (position >= 0 && position <= 3 && position != 2)
        FMenus.SetTabsPosition(position);
    // The menu's mark is set first, and the stored font is applied only when the mark is off. Its
    // colour field is not used for tabs; Save writes the system name there.
    const bool defaultTabsFont = settings.ReadRegInteger(Keys::DefTabsFont) != 0;
    FMenus.SetTabsFontDefault(defaultTabsFont);
    if (!defaultTabsFont)
        if (const auto font = TextToFont(settings.ReadRegString(Keys::TabsFont)))
            FParts.Tabs->tabBar()->setFont(font->Font);

    // The bands: each position names the tool bar to show there. A caption that names none of
    // them, or one already placed, leaves its position to the remaining bands in their
    // laid-out order.
    std::array<CoolBand*, 3> order{};
    // Stored captions "Others", "Others", "Task" put Others first and Task last. The repeated
    // caption leaves the middle slot null, and the loop below fills it with Clipboard.
    for (int position = 0; position < 3; ++position) {
        const QString caption = settings.ReadRegString(Keys::BandKey(position));
        for (CoolBand* band : FParts.Bands)
            if (band->windowTitle() == caption &&
                std::find(order.begin(), order.end(), band) == order.end())
                order[position] = band;
    }
    auto next = FParts.Bands.begin();
    for (CoolBand*& slot : order) {
        if (slot != nullptr)
            continue;
        // This cannot run past the end: a slot is still empty, so at least one of the three bands
        // is unplaced, and those already passed are all in use.
        while (std::find(order.begin(), order.end(), *next) != order.end())
            ++next;
        slot = *next;
    }
    // Widths and row starts belong to the position, not to the band's caption, just as Save writes
    // them.
    std::array<int, 3> widths{};
    std::array<bool, 3> newRows{};
    for (int position = 0; position < 3; ++position) {
        widths[position] = settings.ReadRegInteger(Keys::BandWidthKey(position));
        newRows[position] = settings.ReadRegInteger(Keys::BandNewLineKey(position)) != 0;
    }
    PlaceBands(order, widths, newRows);
}

// Rebuilds the strip from nothing. Every band is taken out before the first is added, since adding
// appends to the end of the area and so sets the order. The order must hold three different,
// non-null bands.
void KeptAppearance::PlaceBands(const std::array<CoolBand*, 3>& order,
                                const std::array<int, 3>& widths,
                                const std::array<bool, 3>& newRows) {
    QMainWindow* window = FParts.Window;
    for (CoolBand* band : order)
        window->removeToolBar(band);
    for (int position = 0; position < 3; ++position) {
        CoolBand* band = order[position];
        // The break has to go in before the band it moves to a new row. The first position ignores
        // its flag because it starts a row anyway.
        if (position > 0 && newRows[position])
            window->addToolBarBreak(Qt::TopToolBarArea);
        window->addToolBar(Qt::TopToolBarArea, band);
        band->SetBandWidth(widths[position]);
        // removeToolBar() hides the band as well as taking it out, so it must be shown again.
        band->show();
    }
}

std::array<CoolBand*, 3> KeptAppearance::BandOrder() const {
    // Where the user dragged them: by row, then from the left.
    if (QLayout* layout = FParts.Window->layout())
        layout->activate();
    std::array<CoolBand*, 3> order = FParts.Bands;
    // Bands at left 200 and left 0 in the row at top 0, and one at top 30, come out as the second,
    // the first, then the third. A stable sort keeps the laid-out order for bands at equal
    // positions.
    std::stable_sort(order.begin(), order.end(), [](const CoolBand* a, const CoolBand* b) {
        const QRect ra = a->geometry();
        const QRect rb = b->geometry();
        if (ra.top() != rb.top())
            return ra.top() < rb.top();
        return ra.left() < rb.left();
    });
    return order;
}

bool KeptAppearance::StartsNewRow(CoolBand* band) const {
    return FParts.Window->toolBarBreak(band);
}

void KeptAppearance::Save() {
    for (int i = 0; i < 3; ++i)
        for (std::size_t column = 0; column < 5; ++column)
            FSettings.WriteRegInteger(
                Keys::ColumnWidthKey(*ListKeysInOrder[i], column),
                FParts.Lists[i]->Report()->columnWidth(static_cast<int>(column)));

    // currentIndex() is -1 when there is no current tab, so the range is checked before it is used
    // as an index.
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
    for (int i = 0; i < 3; ++i) {
        const TaskListPage* list = FParts.Lists[i];
        // A text colour equal to the application's is stored as the system name instead of a fixed
        // value, so the list follows a later change of the system colours. The font is written
        // even while the default is in use; Restore then skips it.
        const QColor text = list->Report()->palette().color(QPalette::Text);
        const QColor system = QApplication::palette(list->Report()).color(QPalette::Text);
        FSettings.WriteRegString(ListKeysInOrder[i]->Font,
                                 FontToText(list->ListFont(), text == system ? QColor() : text));
    }

    FSettings.WriteRegInteger(Keys::TabsPos,
                              AppearanceMenus::TabsPositionTag(FParts.Tabs->tabPosition()));
    FSettings.WriteRegInteger(Keys::DefTabsFont, FMenus.TabsFontIsDefault());
    FSettings.WriteRegString(Keys::TabsFont, FontToText(FParts.Tabs->tabBar()->font(), QColor()));

    // The order is worked out once, so caption, width and row start under one position all
    // describe the same band.
    const std::array<CoolBand*, 3> order = BandOrder();
    for (int i = 0; i < 3; ++i)
        FSettings.WriteRegString(Keys::BandKey(i), order[i]->windowTitle());
    for (int i = 0; i < 3; ++i)
        FSettings.WriteRegInteger(Keys::BandWidthKey(i), order[i]->width());
    for (int i = 0; i < 3; ++i)
        FSettings.WriteRegInteger(Keys::BandNewLineKey(i), i > 0 && StartsNewRow(order[i]));
}

// Without a stored rectangle that can be parsed, the window keeps the place it has. Otherwise the
// rectangle is fitted to the available areas of the present screens, as the screen it was saved on
// may be gone, and the size is then raised to the window's minimum where it falls short.
void KeptAppearance::RestorePlacement() {
    const std::optional<ScreenRect> stored =
        ParseWindowPlacement(FSettings.ReadRegString(Keys::MainWindow).toStdString());
    if (!stored)
        return;
    std::vector<ScreenRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(ToScreenRect(screen->availableGeometry()));
    const ScreenRect rect = MoveOntoScreens(*stored, screens);
    QMainWindow* window = FParts.Window;
    window->resize(std::max(rect.Width(), window->minimumWidth()),
                   std::max(rect.Height(), window->minimumHeight()));
    window->move(rect.Left, rect.Top);
}

void KeptAppearance::SavePlacement() {
    const QMainWindow* window = FParts.Window;
    // The normal rectangle, whatever the state: a maximized or minimized window comes back
    // at its normal position and size.
    const QRect normal = window->isMaximized() || window->isMinimized() || window->isFullScreen()
                             ? window->normalGeometry()
                             : QRect(window->pos(), window->size());
    // With no usable rectangle, the placement already in the store is kept.
    if (!normal.isValid())
        return;
    // Minimized is tested first because a window minimized from the maximized state carries both
    // flags. Full screen counts as normal.
    const int show = window->isMinimized()   ? ShowMinimized
                     : window->isMaximized() ? ShowMaximized
                                             : ShowNormal;
    FSettings.WriteRegString(Keys::MainWindow, QString::fromStdString(FormatWindowPlacement(
                                                   ToScreenRect(normal), show)));
}

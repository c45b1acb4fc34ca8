// The main window's appearance preferences: the popup menus change them at once, the close
// writes them, the next start brings them back.
#include "AppearanceMenus.h"
#include "CoolBand.h"
#include "KeptAppearance.h"
#include "MindlarkMainForm.h"
#include "ModalAnswerer.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "StoredSetting.h"
#include "TaskListPage.h"
#include "TrayProgramFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>

namespace {

// Drives the real main window through its menu actions and checks the lists, tabs and tool bands,
// then what the settings store holds or what a restart brings back. Tabs 0, 1 and 2 carry the Hot,
// All and Trash lists. Hot and All share one set of menu actions, which work on the active list,
// so Activate has to come before a trigger. Closing the form writes the preferences and Open reads
// them, so a test that prepares stored values writes them before Open.
class Appearance : public TrayProgramFixture {
protected:
    Appearance() : TrayProgramFixture(EncodeDateTime(2024, 5, 15, 12, 0)) {}

    // The page's object name is the list's name plus "Page": "lvHot" finds "lvHotPage". An unknown
    // name gives null.
    TaskListPage* List(const char* name) const {
        return Form->findChild<TaskListPage*>(QString::fromLatin1(name) + "Page");
    }
    QTabWidget* Tabs() const { return Form->findChild<QTabWidget*>("pcPagesCtrl"); }
    QAction* Item(const char* name) const {
        auto* item = Form->findChild<QAction*>(QString::fromLatin1(name));
        // A fatal ASSERT cannot stand in a function that returns a value, so a missing action is
        // reported here by name and null is still returned.
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    CoolBand* Band(const char* name) const {
        return Form->findChild<CoolBand*>(QString::fromLatin1(name));
    }
    // Reads the captions in the order of BandOrder, so one comparison covers both which bands
    // there are and where they stand.
    QStringList BandCaptions() const {
        QStringList captions;
        for (CoolBand* band : Form->Appearance().BandOrder())
            captions << band->windowTitle();
        return captions;
    }
    // The form's own close comes first because it writes the preferences that the next Open reads.
    // Pages, actions and bands found before this call belong to the old window and have to be
    // looked up again.
    void CloseAndReopen() {
        Form->close();
        Close();
        Open();
        Form->show();
    }
    void Activate(int tab) { Tabs()->setCurrentIndex(tab); }
};

TEST_F(Appearance, AFirstStartShowsTheLaidOutDefaults) {
    Open();
    Form->show();
    for (const char* name : {"lvHot", "lvAll", "lvTrash"}) {
        TaskListPage* list = List(name);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Style(), TaskListPage::vsReport) << name;
        EXPECT_EQ(list->currentWidget(), list->Report()) << name;
        EXPECT_TRUE(list->GridLines()) << name;
        EXPECT_TRUE(list->HasDefaultBackground()) << name;
        // DefFont is set here although the font is the laid-out one and not the plain application
        // font, so the flag alone does not tell the two apart.
        EXPECT_TRUE(list->DefFont) << name;
        // Points now, grown from the application's font: 15 pixels at 96 dpi as before.
        EXPECT_EQ(QFontInfo(list->ListFont()).pixelSize(), 15) << name;
        // 11.25 points at 96 dpi are 11.25 * 96 / 72 = 15 pixels, and 1.25 times the 9-point
        // application font that the larger-font test insists on.
        EXPECT_DOUBLE_EQ(list->ListFont().pointSizeF(), 11.25) << name;
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(list->Report()->columnWidth(column), 100) << name << column;
    }
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_EQ(Tabs()->tabPosition(), QTabWidget::West);
    // The tab data change with the side the tabs are on: 1 and 4 for the first and third tab here,
    // 2 and 5 once the tabs are on the right.
    EXPECT_EQ(Tabs()->tabBar()->tabData(0).toInt(), 1);
    EXPECT_EQ(Tabs()->tabBar()->tabData(2).toInt(), 4);
    EXPECT_TRUE(Item("MnuItmTabsPos2")->isChecked());
    EXPECT_TRUE(Item("MnuItmTabsFontDefault")->isChecked());
    EXPECT_EQ(BandCaptions(), QStringList({"Task", "Clipboard", "Others"}));
    EXPECT_EQ(Band("tbTask")->BandWidth(), 128);
    EXPECT_EQ(Band("tbClipboard")->BandWidth(), 73);
    EXPECT_EQ(Band("tbOthers")->BandWidth(), 403);
    for (const char* name : {"tbTask", "tbClipboard", "tbOthers"})
        EXPECT_FALSE(Form->Appearance().StartsNewRow(Band(name))) << name;

    // Closing writes the same defaults back.
    Form->close();
    // The active page is stored by its name, not by the tab index 1.
    EXPECT_EQ(StoredText(*Settings, Keys::ActivePage), "All");
    EXPECT_EQ(StoredText(*Settings, Keys::TrashList.BgColor), "clWindow");
    // The stored number differs from the menu item's: the report style is kept as 3, while its
    // item is MnuItmHotAllStyle2.
    EXPECT_EQ(StoredText(*Settings, Keys::HotList.Style), "3");
    EXPECT_EQ(StoredText(*Settings, Keys::AllList.GridLines), "1");
    EXPECT_EQ(StoredText(*Settings, Keys::ColumnWidthKey(Keys::TrashList, 3)), "100");
    EXPECT_EQ(StoredText(*Settings, Keys::Band0), "Task");
    EXPECT_EQ(StoredText(*Settings, Keys::Band2), "Others");
    // The fallback of -1 keeps a key that was never written from passing as a stored 0.
    EXPECT_EQ(StoredInteger(*Settings, Keys::Band1NewLine, -1), 0);
    EXPECT_TRUE(StoredText(*Settings, Keys::MainWindow).startsWith("200,"));
}

TEST_F(Appearance, EveryPreferenceComesBackAfterARestart) {
    Open();
    Form->show();
    const QFont chosenFont(QStringLiteral("DejaVu Serif"), 13);

    // Hot: icons, no grid lines, a chosen colour and font, its own column width.
    Activate(0);
    Item("MnuItmHotAllStyle0")->trigger();
    // The item toggles: grid lines are on by default, so one trigger turns them off.
    Item("MnuItmHotAllGridLines")->trigger();
    {
        // The answerer has to exist before the trigger, because the modal dialog holds the test
        // inside trigger() until something closes it. Seen then proves that the dialog really
        // opened.
        ModalAnswerer colour("ColorDialog", [](QDialog* dialog) {
            static_cast<QColorDialog*>(dialog)->setCurrentColor(QColor("#336699"));
            dialog->accept();
        });
        Item("MnuItmHotAllColorChoose")->trigger();
        EXPECT_TRUE(colour.Seen);
    }
    {
        ModalAnswerer font("FontDialog", [&](QDialog* dialog) {
            static_cast<QFontDialog*>(dialog)->setCurrentFont(chosenFont);
            dialog->accept();
        });
        Item("MnuItmHotAllFontChoose")->trigger();
        EXPECT_TRUE(font.Seen);
    }
    // Column 0 gets 150 here and 60 in the All list, both unlike the default 100, so widths mixed
    // up between lists or not stored at all would show.
    List("lvHot")->Report()->setColumnWidth(0, 150);
    // All: the list style; equally named columns keep their own widths.
    Activate(1);
    Item("MnuItmHotAllStyle1")->trigger();
    List("lvAll")->Report()->setColumnWidth(0, 60);
    // Trash: small icons, active at the close.
    Activate(2);
    Item("MnuItmTrashStyle3")->trigger();
    List("lvTrash")->Report()->setColumnWidth(3, 222);
    // Tabs on the right with a font of their own.
    Item("MnuItmTabsPos3")->trigger();
    {
        ModalAnswerer font("FontDialog", [&](QDialog* dialog) {
            static_cast<QFontDialog*>(dialog)->setCurrentFont(chosenFont);
            dialog->accept();
        });
        Item("MnuItmTabsFontChoose")->trigger();
        EXPECT_TRUE(font.Seen);
    }
    // The window's place and size.
    Form->resize(640, 420);
    Form->move(40, 30);

    CloseAndReopen();

    // The form is a new one after the restart, so its pages are looked up afresh.
    TaskListPage* hot = List("lvHot");
    EXPECT_EQ(hot->Style(), TaskListPage::vsIcon);
    EXPECT_EQ(hot->Pictures()->viewMode(), QListView::IconMode);
    EXPECT_FALSE(hot->GridLines());
    EXPECT_EQ(hot->Background(), QColor("#336699"));
    // The colour has to reach the palette the view paints with, not just the page's own property.
    EXPECT_EQ(hot->Report()->palette().color(QPalette::Base), QColor("#336699"));
    EXPECT_FALSE(hot->DefFont);
    EXPECT_EQ(hot->ListFont().family(), chosenFont.family());
    EXPECT_EQ(hot->ListFont().pointSize(), 13);
    EXPECT_EQ(hot->Report()->columnWidth(0), 150);

    TaskListPage* all = List("lvAll");
    EXPECT_EQ(all->Style(), TaskListPage::vsList);
    EXPECT_EQ(all->Pictures()->flow(), QListView::TopToBottom);
    // The next three stay at their defaults although the same shared menu items changed them for
    // Hot.
    EXPECT_TRUE(all->GridLines());
    EXPECT_TRUE(all->HasDefaultBackground());
    EXPECT_TRUE(all->DefFont);
    EXPECT_EQ(all->Report()->columnWidth(0), 60);

    TaskListPage* trash = List("lvTrash");
    EXPECT_EQ(trash->Style(), TaskListPage::vsSmallIcon);
    EXPECT_EQ(trash->Report()->columnWidth(3), 222);

    EXPECT_EQ(Tabs()->currentIndex(), 2);
    EXPECT_EQ(Tabs()->tabPosition(), QTabWidget::East);
    EXPECT_EQ(Tabs()->tabBar()->tabData(0).toInt(), 2);
    EXPECT_EQ(Tabs()->tabBar()->tabData(2).toInt(), 5);
    EXPECT_TRUE(Item("MnuItmTabsPos3")->isChecked());
    EXPECT_FALSE(Item("MnuItmTabsFontDefault")->isChecked());
    EXPECT_EQ(Tabs()->tabBar()->font().family(), chosenFont.family());

    EXPECT_EQ(Form->size(), QSize(640, 420));
    EXPECT_EQ(Form->pos(), QPoint(40, 30));
}

TEST_F(Appearance, BandsComeBackInTheirOrderWidthsAndRows) {
    // As left by a user who dragged "Others" to the front and "Clipboard" onto a row of its own.
    const std::pair<const SettingKey*, QVariant> stored[] = {
        {&Keys::Band0, "Others"}, {&Keys::Band1, "Task"},   {&Keys::Band2, "Clipboard"},
        {&Keys::Band0Width, 200}, {&Keys::Band1Width, 110}, {&Keys::Band2Width, 90},
        {&Keys::Band0NewLine, 0}, {&Keys::Band1NewLine, 0}, {&Keys::Band2NewLine, 1}};
    for (const auto& [key, value] : stored) {
        // The type of the value picks the writer, since captions are stored as text and widths and
        // row marks as integers.
        if (value.typeId() == QMetaType::Int)
            Settings->WriteRegInteger(*key, value.toInt());
        else
            Settings->WriteRegString(*key, value.toString());
    }
    Open();
    Form->show();
    EXPECT_EQ(BandCaptions(), QStringList({"Others", "Task", "Clipboard"}));
    EXPECT_EQ(Band("tbOthers")->BandWidth(), 200);
    // The band may be drawn wider than the width it keeps, so the size on screen and the width
    // stored at the close are checked as lower bounds.
    EXPECT_GE(Band("tbOthers")->width(), 200);
    EXPECT_FALSE(Form->Appearance().StartsNewRow(Band("tbTask")));
    EXPECT_TRUE(Form->Appearance().StartsNewRow(Band("tbClipboard")));
    // Starting a new row has to show in the layout too: the band lies below the first one.
    EXPECT_GT(Band("tbClipboard")->y(), Band("tbOthers")->y());

    Form->close();
    EXPECT_EQ(StoredText(*Settings, Keys::Band0), "Others");
    EXPECT_EQ(StoredText(*Settings, Keys::Band1), "Task");
    EXPECT_EQ(StoredText(*Settings, Keys::Band2), "Clipboard");
    EXPECT_EQ(StoredInteger(*Settings, Keys::Band1NewLine, -1), 0);
    EXPECT_EQ(StoredInteger(*Settings, Keys::Band2NewLine, -1), 1);
    EXPECT_GE(StoredInteger(*Settings, Keys::Band0Width, 0), 200);
}

TEST_F(Appearance, UnknownBandCaptionsLeaveTheirPlacesToTheOthersInLaidOutOrder) {
    Settings->WriteRegString(Keys::Band0, "Toolbox");
    Settings->WriteRegString(Keys::Band1, "Others");
    Settings->WriteRegString(Keys::Band2, "Others");
    Open();
    Form->show();
    // "Toolbox" matches no band, so place 0 stays open. "Others" takes place 1, and its second
    // mention leaves place 2 open. The bands left over, "Task" and "Clipboard", fill places 0 and
    // 2 in that order.
    EXPECT_EQ(BandCaptions(), QStringList({"Task", "Others", "Clipboard"}));
}

TEST_F(Appearance, TheTabFontLeavesTheListFontsAlone) {
    Open();
    Form->show();
    // Copies of the fonts, taken in the same order of names as the loop at the end, which steps
    // through them with i.
    QList<QFont> before;
    for (const char* name : {"lvHot", "lvAll", "lvTrash"})
        before << List(name)->ListFont();
    ModalAnswerer font("FontDialog", [](QDialog* dialog) {
        QFont bold(QStringLiteral("DejaVu Serif"), 20);
        bold.setBold(true);
        static_cast<QFontDialog*>(dialog)->setCurrentFont(bold);
        dialog->accept();
    });
    Item("MnuItmTabsFontChoose")->trigger();
    ASSERT_TRUE(font.Seen);
    EXPECT_TRUE(Tabs()->tabBar()->font().bold());
    int i = 0;
    for (const char* name : {"lvHot", "lvAll", "lvTrash"})
        EXPECT_EQ(List(name)->ListFont(), before[i++]) << name;
}

TEST_F(Appearance, TheDefaultListFontLastsForTheRunAndTheLaidOutOneComesBack) {
    Open();
    Form->show();
    Activate(1);
    Item("MnuItmHotAllFontDefault")->trigger();
    TaskListPage* all = List("lvAll");
    EXPECT_TRUE(all->DefFont);
    // The default item gives the list the plain application font, without the enlargement of the
    // laid-out one.
    EXPECT_EQ(all->ListFont(), QApplication::font(all->Report()));
    CloseAndReopen();
    // Back to 1.25 times 9 points: a font marked as default is not restored as the plain
    // application font.
    EXPECT_DOUBLE_EQ(List("lvAll")->ListFont().pointSizeF(), 11.25);
}

// The list font follows the user's font setting: a larger application font, a larger list.
TEST_F(Appearance, ALargerApplicationFontGivesLargerLists) {
    const QFont normal = QApplication::font();
    // If the platform's font had another size, the expected 22.5 below would be wrong for a reason
    // that has nothing to do with the lists.
    ASSERT_DOUBLE_EQ(normal.pointSizeF(), 9.0) << "the laid-out sizes assume a 9-point font";
    QFont larger = normal;
    larger.setPointSizeF(18.0);
    QApplication::setFont(larger);
    Open();
    Form->show();
    const QFont list = List("lvAll")->ListFont();
    // The application font is shared by the whole process, so it is put back before the checks.
    // The list's font was copied first and keeps the enlarged size.
    QApplication::setFont(normal);
    // 18 points times the same 1.25.
    EXPECT_DOUBLE_EQ(list.pointSizeF(), 22.5);
    EXPECT_GT(QFontInfo(list).pixelSize(), 15);
}

TEST_F(Appearance, EachPopupShowsTheMarksOfItsOwnList) {
    Open();
    Form->show();
    Activate(2);
    Item("MnuItmTrashStyle1")->trigger();
    Item("MnuItmTrashGridLines")->trigger();
    Item("MnuItmTrashColorDefault")->trigger();
    Activate(0);
    // Leaves Style3 as the last item chosen in the shared menu, so a mark that was not refreshed
    // for the All list would show below.
    Item("MnuItmHotAllStyle3")->trigger();
    Activate(1);

    // The Hot/All popup follows the active All list, which kept every default.
    QMenu* listMenu = Form->findChild<QMenu*>("ListPUMenu");
    // Calls the handler directly instead of opening the menu, which would wait for a user. It sets
    // the marks from the active list, and the argument tells it which of the two menus to mark.
    Form->Menus().mnuLVHotAndAllPopup(listMenu);
    EXPECT_TRUE(Item("MnuItmHotAllStyle2")->isChecked());
    EXPECT_TRUE(Item("MnuItmHotAllGridLines")->isChecked());
    EXPECT_TRUE(Item("MnuItmHotAllColorDefault")->isChecked());
    EXPECT_TRUE(Item("MnuItmHotAllFontDefault")->isChecked());

    // The Trash popup, with the Trash list active.
    Activate(2);
    QMenu* trashMenu = Form->findChild<QMenu*>("TrashPUMenu");
    Form->Menus().mnuLVHotAndAllPopup(trashMenu);
    EXPECT_TRUE(Item("MnuItmTrashStyle1")->isChecked());
    EXPECT_FALSE(Item("MnuItmTrashGridLines")->isChecked());
    EXPECT_TRUE(Item("MnuItmTrashColorDefault")->isChecked());
    EXPECT_EQ(List("lvTrash")->Style(), TaskListPage::vsList);
    // The Trash items left the Hot list's style alone.
    EXPECT_EQ(List("lvHot")->Style(), TaskListPage::vsSmallIcon);

    // Back on Hot: its own style.
    Activate(0);
    Form->Menus().mnuLVHotAndAllPopup(listMenu);
    EXPECT_TRUE(Item("MnuItmHotAllStyle3")->isChecked());
}

TEST_F(Appearance, PictureStylesKeepTheSelectionAndTheCommands) {
    std::vector<TTask> tasks{TTask("One", "", EncodeDateTime(2024, 6, 1, 9, 0)),
                             TTask("Two", "", EncodeDateTime(2024, 6, 2, 9, 0))};
    Write(tasks);
    Open();
    Form->show();
    Activate(1);
    Item("MnuItmHotAllStyle0")->trigger();
    TaskListPage* all = List("lvAll");
    QListView* pictures = all->Pictures();
    ASSERT_TRUE(pictures->isVisible());
    // Selects in the picture view, while the commands and the check below look at the report
    // view's selection.
    pictures->selectionModel()->select(pictures->model()->index(1, 0),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
    EXPECT_TRUE(Form->findChild<QAction*>("ActionDelete")->isEnabled());
    // The one selected row has to arrive in the report view as well, or a command would work on a
    // different selection after a change of style.
    EXPECT_EQ(all->Report()->selectionModel()->selectedRows().size(), 1);
}

TEST_F(Appearance, AWindowStoredOffEveryScreenComesBackOntoOne) {
    // The last four numbers are left, top, right and bottom: -4400 - (-5000) = 600 wide and -3600
    // - (-4000) = 400 high, the size expected below.
    Settings->WriteRegString(Keys::MainWindow, "200,0,1,-5000,-4000,-4400,-3600");
    Open();
    Form->show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The whole window has to lie on the screen, not just a corner of it.
    EXPECT_TRUE(screen.contains(QRect(Form->pos(), Form->size()))) << Form->pos().x();
    EXPECT_EQ(Form->size(), QSize(600, 400));
}

} // namespace

// Dialog placement and the opening/closing frame on the offscreen screen, whose 800 × 800
// desktop has no panels: the free area is ten pixels in from every edge.
#include "common/DialogPlacement.h"
#include "AccessibilityAudit.h"
#include "EventuallyTrue.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "common/CaptionAnimation.h"
#include "common/ConfirmDel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace {

// Top-level widgets are listed until they are destroyed, hidden or not. An empty result thus means
// that the frames have been deleted, not merely that none is showing.
QList<CaptionAnimation*> Frames() {
    QList<CaptionAnimation*> frames;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<CaptionAnimation*>(widget))
            frames.append(frame);
    return frames;
}

// Takes the target from the running animation, so a test can check where a frame is heading
// without waiting for it to arrive. A frame without an animation gives a null rectangle, which
// matches no expected target.
QRect EndOf(const CaptionAnimation* frame) {
    const auto* animation = frame->findChild<QPropertyAnimation*>();
    return animation ? animation->endValue().toRect() : QRect();
}

// A dialog that opens and closes as the program's dialogs do.
class AnimatedDialog : public QDialog {
public:
    // Keeps only a pointer and a reference, so the main window and the settings must outlive the
    // dialog.
    AnimatedDialog(const QWidget* mainWindow, const SettingsStore& settings)
        : FMainWindow(mainWindow), FSettings(settings) {}

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        AnimateDialogShow(this, FMainWindow, FSettings);
    }
    // The base class rejects the dialog and thereby hides it, so the closing frame starts from the
    // geometry that the hidden dialog still reports.
    void closeEvent(QCloseEvent* event) override {
        QDialog::closeEvent(event);
        AnimateDialogClose(this, FMainWindow, FSettings, CloseTarget::MainWindow);
    }

private:
    const QWidget* FMainWindow;
    const SettingsStore& FSettings;
};

// Gives each test its own settings file and a main window that stays hidden until the test shows
// it.
class DialogPlacement : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Settings =
            std::make_unique<SettingsStore>(Dir.filePath("settings.ini"), QSettings::IniFormat);
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        // The coordinates expected below are worked out for this screen size, so on any other the
        // tests stop here.
        ASSERT_EQ(screen->geometry(), QRect(0, 0, 800, 800));
        // As the platform reserves nothing, the ten-pixel margin the tests expect can only come
        // from the placement code.
        ASSERT_EQ(screen->availableGeometry(), screen->geometry());
    }

    // Waits for the frames to be deleted, since one left over would be counted by the next test.
    void TearDown() override { EXPECT_EVENTUALLY(Frames().isEmpty()); }

    void Animate(bool on) {
        ASSERT_TRUE(Settings->WriteRegInteger(Keys::AnimatedWindows, on ? 1 : 0));
    }

    // Declared before Settings and so destroyed after it: the store is closed before its folder is
    // removed.
    QTemporaryDir Dir;
    std::unique_ptr<SettingsStore> Settings;
    QWidget MainWindow;
};

TEST_F(DialogPlacement, FreeAreaOfTheScreen) {
    EXPECT_EQ(GetTaskbarFreeArea(QGuiApplication::primaryScreen()), (FreeArea{10, 790, 10, 790}));
    // A null screen is accepted and gives the same bounds: 10 and 800 - 10 = 790 in both
    // directions.
    EXPECT_EQ(GetTaskbarFreeArea(nullptr), (FreeArea{10, 790, 10, 790}));
}

TEST_F(DialogPlacement, CentredOnMainWindowOrDesktopAndKeptClear) {
    struct Case {
        const char* what;
        std::optional<QRect> visibleMainWindow; // none: hidden
        QSize dialog;
        QPoint expected;
    };
    // Second case: 100 + (400 - 200) / 2 = 200 across and 100 + (300 - 100) / 2 = 200 down. Third
    // case: centring would give (600, 600), but the right and bottom edges may not pass 790, which
    // leaves 790 - 300 = 490 and 790 - 200 = 590. In the last case the bottom bound wins over the
    // top one: 790 - 900 = -110.
    const Case cases[] = {
        {"main window hidden: desktop centre", std::nullopt, {300, 200}, {250, 300}},
        {"centred on the main window", QRect(100, 100, 400, 300), {200, 100}, {200, 200}},
        {"main window at the bottom right: back from the bounds",
         QRect(600, 650, 300, 100),
         {300, 200},
         {490, 590}},
        {"main window at the top left: to the left and top bounds",
         QRect(0, 0, 100, 100),
         {300, 200},
         {10, 10}},
        {"higher than the desktop: bottom on the bottom bound",
         std::nullopt,
         {300, 900},
         {250, -110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hidden first, so that a case without a main window is not affected by the one before it.
        MainWindow.hide();
        if (c.visibleMainWindow) {
            MainWindow.setGeometry(*c.visibleMainWindow);
            MainWindow.show();
        }
        // Without a frame the window rectangle is the dialog's own.
        QDialog dialog(nullptr, Qt::FramelessWindowHint);
        dialog.resize(c.dialog);
        PlaceDialogClearOfTaskbar(&dialog, &MainWindow);
        dialog.show();
        EXPECT_EQ(dialog.frameGeometry(), QRect(c.expected, c.dialog));
    }
}

TEST_F(DialogPlacement, AnimationOffLeavesTheDialogAloneAndDrawsNothing) {
    Animate(false);
    AnimatedDialog dialog(&MainWindow, *Settings);
    // This position lies outside the free area, so any placement would move the dialog and be
    // noticed.
    dialog.setGeometry(3, 4, 300, 200);
    dialog.show();
    EXPECT_EQ(dialog.geometry(), QRect(3, 4, 300, 200));
    EXPECT_TRUE(Frames().isEmpty());
    dialog.close();
    EXPECT_TRUE(Frames().isEmpty());
}

TEST_F(DialogPlacement, AnimationOnPlacesTheDialogAndFramesComeAndGo) {
    Animate(true);
    MainWindow.setGeometry(100, 100, 400, 300);
    AnimatedDialog dialog(&MainWindow, *Settings);
    dialog.setGeometry(3, 4, 300, 200);

    dialog.show();
    // The window rectangle, frame included, is centred on the desktop.
    const QRect window = dialog.frameGeometry();
    EXPECT_EQ(window.topLeft(), QPoint((800 - window.width()) / 2, (800 - window.height()) / 2));
    ASSERT_EQ(Frames().size(), 1);
    EXPECT_TRUE(Frames().front()->isVisible());
    EXPECT_EQ(EndOf(Frames().front()), window);
    EXPECT_EVENTUALLY(Frames().isEmpty());

    // Closing aims at the hidden main window's bottom-right corner.
    dialog.close();
    ASSERT_EQ(Frames().size(), 1);
    // The main window was never shown and has no frame yet, so the corner is (100 + 400, 100 +
    // 300), just outside its last pixel.
    EXPECT_EQ(EndOf(Frames().front()), QRect(500, 400, 1, 1));
    EXPECT_EVENTUALLY(Frames().isEmpty());
}

TEST_F(DialogPlacement, CloseTargets) {
    Animate(true);
    MainWindow.setGeometry(100, 100, 400, 300);
    struct Case {
        const char* what;
        bool mainVisible;
        CloseTarget target;
        bool toMainWindow;
    };
    const Case cases[] = {
        {"editor, main window hidden", false, CloseTarget::MainWindow, true},
        {"about, main window visible", true, CloseTarget::MainWindowIfVisible, true},
        {"about, main window hidden: desktop", false, CloseTarget::MainWindowIfVisible, false},
    };
    // A plain dialog, so that the only frames are those from the direct calls below.
    QDialog dialog;
    dialog.setGeometry(200, 150, 300, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow.setVisible(c.mainVisible);
        AnimateDialogClose(&dialog, &MainWindow, *Settings, c.target);
        ASSERT_EQ(Frames().size(), 1);
        EXPECT_EQ(Frames().front()->geometry(), QRect(200, 150, 300, 200))
            << "starts at the dialog";
        // QRect::bottomRight() is the last pixel inside the rectangle, hence the added (1, 1). The
        // desktop target lies just as far outside: (800, 800) on an 800 × 800 screen.
        const QRect end =
            c.toMainWindow
                ? QRect(MainWindow.frameGeometry().bottomRight() + QPoint(1, 1), QSize(1, 1))
                : QRect(800, 800, 1, 1);
        EXPECT_EQ(EndOf(Frames().front()), end);
        // The frame must be gone before the next case, which expects to find exactly one.
        EXPECT_EVENTUALLY(Frames().isEmpty());
    }
}

// The deletion question of the main window, one of the common dialogs.
TEST(ConfirmDel, EveryButtonSaysWhatItIsForToAScreenReader) {
    TFrmConfirmDel dialog(nullptr);
    dialog.show();
    EXPECT_EQ(AccessibilityAudit::Faults(&dialog).join("\n").toStdString(), "");
    EXPECT_EQ(AccessibilityAudit::NameOf(dialog.findChild<QWidget*>("BitBtn5")), "No to all");
}

} // namespace

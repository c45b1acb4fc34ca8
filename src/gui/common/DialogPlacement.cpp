/*
 * Places dialogs and starts their opening and closing animations. It gathers window and screen
 * rectangles from Qt, converts them to ScreenRect for the layout functions that do the arithmetic,
 * and converts the results back. Showing places the dialog before it reads the rectangle where the
 * animation ends; closing only reads the dialog's present rectangle.
 */
#include "common/DialogPlacement.h"

#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "common/CaptionAnimation.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// ScreenRect's right and bottom lie one past the last pixel, while QRect::right() is the last
// pixel itself. A screen at 0 that is 1920 wide gives 1920 here, where right() would give 1919.
ScreenRect ToScreenRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QRect ToQRect(const ScreenRect& rect) {
    const ScreenRect normal = Normalized(rect);
    return QRect(normal.Left, normal.Top, normal.Width(), normal.Height());
}

bool IsVisible(const QWidget* window) {
    return window != nullptr && window->isVisible();
}

const QScreen* ScreenOf(const QWidget* widget) {
    // Still null when there is no screen at all, so callers check the result.
    if (widget != nullptr && widget->screen() != nullptr)
        return widget->screen();
    return QGuiApplication::primaryScreen();
}

bool Animated(const SettingsStore& settings) {
    return settings.ReadRegInteger(Keys::AnimatedWindows) != 0;
}

} // namespace

FreeArea GetTaskbarFreeArea(const QScreen* screen) {
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    return ScreenFreeArea(ToScreenRect(screen->geometry()),
                          ToScreenRect(screen->availableGeometry()));
}

void PlaceDialogClearOfTaskbar(QWidget* dialog, const QWidget* mainWindow) {
    // Qt sets this attribute once a widget has been given a size, so a size chosen earlier is
    // kept.
    if (!dialog->testAttribute(Qt::WA_Resized))
        dialog->adjustSize();
    // move() places the window rectangle; with the native window created its frame is
    // known where the platform can tell, so the size below is the window's too.
    if (dialog->windowHandle() == nullptr)
        (void)dialog->winId();
    const bool onMainWindow = IsVisible(mainWindow);
    const QScreen* desktop = ScreenOf(onMainWindow ? mainWindow : dialog);
    if (desktop == nullptr)
        return;
    const QRect reference = onMainWindow ? mainWindow->frameGeometry() : desktop->geometry();
    // The panels to keep clear of are those of the screen the dialog is centred on.
    const QScreen* target = QGuiApplication::screenAt(reference.center());
    const QSize size = dialog->frameGeometry().size();
    const ScreenPoint topLeft = PlaceDialog(ToScreenRect(reference), size.width(), size.height(),
                                            GetTaskbarFreeArea(target ? target : desktop));
    dialog->move(topLeft.X, topLeft.Y);
}

void AnimateDialogShow(QWidget* dialog, const QWidget* mainWindow, const SettingsStore& settings) {
    if (!Animated(settings))
        return;
    const QPoint cursor = QCursor::pos();
    const ScreenRect start = AnimationStartRect({cursor.x(), cursor.y()});
    // Must come before frameGeometry() is read below, or the frame would travel to the place the
    // dialog had before.
    PlaceDialogClearOfTaskbar(dialog, mainWindow);
    CaptionAnimation::Run(ToQRect(start), dialog->frameGeometry());
}

void AnimateDialogClose(const QWidget* dialog, const QWidget* mainWindow,
                        const SettingsStore& settings, CloseTarget target) {
    if (!Animated(settings))
        return;
    QRect targetRect;
    // A hidden main window still counts for CloseTarget::MainWindow, as its geometry remains
    // known; for the other target the desktop takes its place.
    if (mainWindow != nullptr && (target == CloseTarget::MainWindow || mainWindow->isVisible()))
        targetRect = mainWindow->frameGeometry();
    else if (const QScreen* desktop = ScreenOf(dialog))
        targetRect = desktop->geometry();
    else
        return;
    CaptionAnimation::Run(dialog->frameGeometry(),
                          ToQRect(AnimationEndRect(ToScreenRect(targetRect))));
}

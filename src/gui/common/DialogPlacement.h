#pragma once

#include "layout/DialogPlacement.h"

class QScreen;
class QWidget;
class SettingsStore;

// Placement and opening/closing animation shared by the editor, the settings dialog, the
// version window and the about window. The main window is the reference: a dialog centres
// on it while it is visible, otherwise on the desktop, and keeps ten pixels clear of the
// desktop's panels. Pass nullptr for a main window that does not exist (yet).
//
// User-interface thread only.

// The taskbar-free area of a screen: its available geometry (what the panels leave) with
// ten pixels to spare. A null screen means the primary screen.
FreeArea GetTaskbarFreeArea(const QScreen* screen);

// Centres the dialog on the main window if it is visible, otherwise on the desktop (the
// dialog's screen), and moves it into that screen's taskbar-free area. A dialog that has not
// been sized yet gets its preferred size first. The task editor does this whether or not
// the animation is on. Sizes and positions are those of the window rectangle, frame
// included; until a window has been shown its frame is not known and its client rectangle
// stands in for it (the ten-pixel margin absorbs a thin frame).
void PlaceDialogClearOfTaskbar(QWidget* dialog, const QWidget* mainWindow);

// For the dialog's show event. When the setting AnimatedWindows is on: places the dialog as
// PlaceDialogClearOfTaskbar does and animates a frame from near the mouse cursor to the
// dialog's window rectangle. When it is off, does nothing at all, not even the placement.
void AnimateDialogShow(QWidget* dialog, const QWidget* mainWindow, const SettingsStore& settings);

// Where a closing dialog's frame goes: the bottom-right corner of the main window, or of
// the desktop when the main window is not visible.
enum class CloseTarget {
    // The editor and the settings dialog: the main window even when it is hidden.
    MainWindow,
    // The about and version windows: the main window only while it is visible.
    MainWindowIfVisible,
};

// For the dialog's close event (editor, settings dialog) or destroy event (about and
// version windows). When AnimatedWindows is on, animates a frame from the dialog's window
// rectangle down to the target's bottom-right corner; otherwise does nothing.
void AnimateDialogClose(const QWidget* dialog, const QWidget* mainWindow,
                        const SettingsStore& settings, CloseTarget target);

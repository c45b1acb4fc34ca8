#pragma once

#include "WindowMinimizer.h"

// Iconifies windows through the X server the session's DISPLAY names, with a connection of
// its own for each call (so any thread may call it). Without an X display, as in a Wayland
// session without X, it does nothing.
class X11WindowMinimizer : public WindowMinimizer {
public:
    void MinimizeOthers() override;
    void MinimizeWindowsOf(qint64 pid, int withinMs) override;
};

#pragma once

#include <QtGlobal>

// Minimizes windows of the desktop. Where the desktop offers no way to do it (Wayland),
// the calls do nothing. Both may be called from a worker thread.
class WindowMinimizer {
public:
    virtual ~WindowMinimizer() = default;
    // Iconifies every visible top-level window that has no owner and is not ours.
    virtual void MinimizeOthers() = 0;
    // Iconifies the top-level windows that process `pid`, or a process it starts, maps within
    // `withinMs` milliseconds from now; returns when that time is over.
    virtual void MinimizeWindowsOf(qint64 pid, int withinMs) = 0;
};

#pragma once

// What the desktop session lets a program do with windows. A Wayland compositor keeps each
// program to its own windows: it may neither raise them above the window the user works in
// nor minimize the windows of other programs.
namespace DesktopSession {

// True when the program runs as a Wayland client.
bool IsWayland();

} // namespace DesktopSession

#pragma once

class QString;

// What the desktop session lets a program do with windows. A Wayland compositor keeps each
// program to its own windows: it may neither raise them above the window the user works in
// nor minimize the windows of other programs.
namespace DesktopSession {

// True when the program runs as a Wayland client.
bool IsWayland();
// True when `platformName` (QGuiApplication::platformName()) is one of Qt's Wayland
// integrations.
bool IsWaylandPlatform(const QString& platformName);

} // namespace DesktopSession

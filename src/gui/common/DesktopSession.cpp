#include "DesktopSession.h"

#include <QGuiApplication>
#include <QString>

namespace DesktopSession {

bool IsWayland() {
    return IsWaylandPlatform(QGuiApplication::platformName());
}

bool IsWaylandPlatform(const QString& platformName) {
    // "wayland", "wayland-egl", "wayland-xcomposite-…": every Wayland integration of Qt.
    return platformName.startsWith(QLatin1String("wayland"));
}

} // namespace DesktopSession

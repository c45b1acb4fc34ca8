#include "DesktopSession.h"

#include <QGuiApplication>
#include <QString>

namespace DesktopSession {

bool IsWayland() {
    // "wayland", "wayland-egl", "wayland-xcomposite-…": every Wayland integration of Qt.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace DesktopSession

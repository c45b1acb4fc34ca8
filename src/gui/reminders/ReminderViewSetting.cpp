/*
 * Turns the stored number into a view and falls back on the window platform when the number is not
 * usable.
 */
#include "ReminderViewSetting.h"

#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "common/DesktopSession.h"

#include <QGuiApplication>

ReminderView DefaultReminderView(const QString& platformName) {
    return DesktopSession::IsWaylandPlatform(platformName) ? ReminderView::Both
                                                           : ReminderView::Window;
}

ReminderView ReadReminderView(const SettingsStore& settings) {
    switch (settings.ReadRegInteger(Keys::ShowRemindersAs)) {
    case int(ReminderView::Window):
        return ReminderView::Window;
    case int(ReminderView::Notification):
        return ReminderView::Notification;
    case int(ReminderView::Both):
        return ReminderView::Both;
    // A stored 7, for example, ends here and gives Both on Wayland and Window elsewhere.
    default:
        return DefaultReminderView(QGuiApplication::platformName());
    }
}

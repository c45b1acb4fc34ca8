#pragma once

#include <QString>

class SettingsStore;

// How a reminder shows: its window, a desktop notification, or both. The values are the ones
// stored under Keys::ShowRemindersAs.
enum class ReminderView { Window = 0, Notification = 1, Both = 2 };

// Where nothing has been chosen: a Wayland compositor lets no program put its window above
// the others, so there a reminder also goes to the desktop's notifications; elsewhere the
// window alone, as always. `platformName` is QGuiApplication::platformName().
ReminderView DefaultReminderView(const QString& platformName);

// The stored choice, or the default of the running desktop when there is none (or it is not
// one of the three).
ReminderView ReadReminderView(const SettingsStore& settings);

#pragma once

#include "ReminderBlink.h"

#include <QAccessible>
#include <QLocale>
#include <QPointer>

#include <functional>

class QWidget;

// What a reminder window needs from the program besides its reminder, handed in by the host
// that builds it.
struct ReminderContext {
    QLocale Locale;
    // The window a reminder belongs to and stays above; may be null.
    QWidget* Parent = nullptr;
    // The beat the names of all the host's windows blink to; null: the name stays shown.
    // Guarded: a closed window released later than its host must not reach it.
    QPointer<ReminderBlink> Blink;
    // Hands an accessibility event to assistive technology. Tests record the events here: the
    // offscreen platform has no accessibility bridge, and QAccessible drops every event then.
    std::function<void(QAccessibleEvent*)> Announce = [](QAccessibleEvent* event) {
        QAccessible::updateAccessibility(event);
    };
};

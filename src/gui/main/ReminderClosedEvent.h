#pragma once

#include <QEvent>

// Posted by a reminder window to the main window when it closes. WParam is the ID of a
// task to open in the editor, or NoTaskToEdit.
class ReminderClosedEvent : public QEvent {
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(2025);
    static constexpr int NoTaskToEdit = -666;

    ReminderClosedEvent(int wParam, int lParam)
        : QEvent(EventType), WParam(wParam), LParam(lParam) {}

    const int WParam;
    const int LParam;
};

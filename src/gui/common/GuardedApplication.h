#pragma once

#include <QApplication>

// The application object. An exception that escapes an event handler is shown in an error
// box instead of ending the program with the user's unsaved work.
class GuardedApplication : public QApplication {
    Q_OBJECT

public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;

    static void ShowErrorBox(const QString& message);
};

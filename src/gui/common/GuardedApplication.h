#pragma once

#include "StartWarmUp.h"

#include <QApplication>

// The application object. An exception that escapes an event handler is shown in an error
// box instead of ending the program with the user's unsaved work. What the main window needs
// first is prepared on a second thread from the start on.
class GuardedApplication : public QApplication {
    Q_OBJECT

public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    static void ShowErrorBox(const QString& message);

private:
    StartWarmUp FWarmUp;
};

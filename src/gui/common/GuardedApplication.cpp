/*
 * Wraps Qt's event delivery so that an exception thrown by a handler becomes a modal message and
 * the event loop goes on.
 */
#include "GuardedApplication.h"

#include "AppTitle.h"

#include <QMessageBox>

#include <exception>

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorBox(tr("Unknown error."));
    }
    // After an exception the event is reported as not handled.
    return false;
}

void GuardedApplication::ShowErrorBox(const QString& message) {
    QMessageBox::critical(nullptr, QString::fromUtf8(ApplicationTitle), message);
}

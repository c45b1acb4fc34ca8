#pragma once

#include <QObject>
#include <QString>

class Clock;
class QWidget;
class TaskBook;
class TaskCommands;

// The main window's iCalendar commands: the tasks written to a file the user picks, and the
// events and to-dos of a file added as tasks, with a message that says what was added. Both
// dialogs start in the data folder.
class CalendarFiles : public QObject {
    Q_OBJECT

public:
    CalendarFiles(QWidget* owner, const TaskBook& book, TaskCommands& commands, const Clock& now);

    void Export();
    void Import();

private:
    QString Folder() const;

    QWidget* FOwner;
    const TaskBook& FBook;
    TaskCommands& FCommands;
    const Clock& FNow;
};

#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>

class TrayProgram;

// The running program's commands on the session bus (ControlBus names them): add a task,
// answer an open reminder, show the main window, end; and a signal for each change of a task. Every
// argument is checked before anything happens, and a refusal goes back as a D-Bus error with a
// one-line message. The work itself is done by what the window's own commands use: the task rules
// and the list commands, the reminder's answer and the window's Exit.
class ProgramControl : public QObject, protected QDBusContext {
    Q_OBJECT

public:
    explicit ProgramControl(TrayProgram& program, QObject* parent = nullptr);
    ~ProgramControl() override;

    // Puts the object on `bus` and then takes the bus name, so that whoever finds the name
    // finds the commands. False, with the reason in `why`, when either fails (another copy on
    // the same bus holds the name).
    bool Register(QDBusConnection bus, QString* why = nullptr);
    // Gives the bus name back: the program is ending, and a command that comes now finds no
    // running copy (an `add` then waits for the single-instance lock) rather than a program
    // that will never answer.
    void Withdraw();

public slots:
    // The new task's ID. `at` is YYYY-MM-DDTHH:MM[:SS] local time; `repeat` "" or such as
    // "15 minutes"; `hot` as the editor's "Show in Hot" box takes it.
    int AddTask(const QString& name, const QString& at, const QString& text, const QString& repeat,
                const QString& hot);
    // Adds the tasks of the iCalendar file at `path` as the main window's import does: the
    // count added, and in `notes` what was skipped or became a one-time task. A file that
    // cannot be read or has a fault is refused and nothing is added.
    int Import(const QString& path, QStringList& notes);
    // Answers the open reminder of the task as its window's OK does: "" accepts.
    void Accept(int id);
    void Postpone(int id, const QString& postponement);
    // Syncs with the calendar server now; the answer goes when the round is done, an error
    // when sync is off or the round failed.
    void Sync();
    void Show();
    // Ends the program as Exit does, without a question; the reply goes out first.
    void Quit();

private:
    // Every change of a task, as the task commands announce it, goes out on the bus as the
    // signal TaskChanged(i id, s change), for scripts that follow the tasks: the task's ID (-1
    // for a change of several: an answered reminder, a sync round) and what happened
    // ("added", "edited", "stopped", "started", "trashed", "restored", "deleted", "answered",
    // "synced"). Sent by hand, so that it carries the interface of the commands.
    void AnnounceChange(int id, const QString& change);
    void Answer(int id, const QString& postponement);
    void Refuse(const char* error, const QString& message);

    TrayProgram& FProgram;
    QDBusConnection FBus;
    bool FRegistered = false;
};

#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct TTask;
class DocumentOpener;
class WindowMinimizer;

// What the worker needs of a task, copied on the calling thread so that the worker never
// reads the record while the GUI thread may change it.
struct CommandRequest {
    QString Command;
    bool RunMinimized = false;
    bool MinimizeOthers = false;
};

// Opens or starts a task's command on a worker thread of its own.
class CommandLauncher {
public:
    CommandLauncher(std::shared_ptr<DocumentOpener> opener,
                    std::shared_ptr<WindowMinimizer> minimizer);

    // Starts a detached worker that runs CommandThread for the task's command; does not
    // wait for it. False when no thread could be started.
    bool StartCommandThread(const TTask& task);

    // The worker: minimizes the other windows when asked; opens an existing document or
    // folder, or a URL, with the desktop's handler; otherwise starts the command line as a
    // program with its arguments (never through a shell). A command that starts nowhere is
    // only logged (category "mindlark.command").
    static void CommandThread(const CommandRequest& request, DocumentOpener& opener,
                              WindowMinimizer& minimizer);

    // Splits a command line into words as a POSIX shell does, without any expansion:
    // blanks separate words; '...' keeps everything literally; "..." keeps everything but
    // a backslash before $ ` " \ or a line break; a backslash outside quotes keeps the next
    // character. Nothing when a quote is left open or the line ends in a lone backslash.
    static std::optional<QStringList> SplitCommandLine(const QString& line);

private:
    std::shared_ptr<DocumentOpener> FOpener;
    std::shared_ptr<WindowMinimizer> FMinimizer;
};

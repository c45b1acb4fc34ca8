#pragma once

#include <QStringList>
#include <QTextStream>

class SecretStore;

// The subcommands (CommandArguments names them all). `list` and `next` read tasks.dat exactly
// as the program does at start and never write a file. `add`, `accept`, `postpone`, `show`
// and `quit` go to the running program over the session bus; with none running `add` writes
// the task file itself under the program's single-instance lock, and the others report that
// the program is not running. `sync` asks the running program for a round, or runs one on
// the data folder itself.

// True when the arguments (without the program name) are for the command line.
bool IsSubcommand(const QStringList& arguments);

// Runs a subcommand and returns the exit code: 0 done; 1 `next` found no task, the program
// is not running, has no open reminder for the ID or refused, or a file could not be
// written; 2 bad arguments or an unreadable task file for `list` and `next` (one line on
// `err`; an unknown subcommand adds the usage). `secrets` gives `sync` its password.
int RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err,
                   SecretStore& secrets);

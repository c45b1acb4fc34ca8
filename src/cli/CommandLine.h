#pragma once

#include <QStringList>
#include <QTextStream>

// The subcommands that run without a display:
//   mindlark list [--data-dir DIR] [--now YYYY-MM-DDTHH:MM[:SS]] [--json]
//   mindlark next [--data-dir DIR] [--now YYYY-MM-DDTHH:MM[:SS]] [--json]
// They read tasks.dat exactly as the program does at start and never write a file.

// True when the arguments (without the program name) name a subcommand.
bool IsSubcommand(const QStringList& arguments);

// Runs a subcommand and returns the exit code: 0 done, 1 `next` found no task,
// 2 bad arguments or an unreadable task file (one line on `err`).
int RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err);

#pragma once

#include "task/DateTime.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The command line read and checked, before anything is read, sent or written:
//   mindlark list|next [--data-dir DIR] [--now T] [--json]
//   mindlark add NAME --at T [--text TEXT] [--repeat "COUNT UNIT"] [--hot "COUNT UNIT"]
//                [--data-dir DIR] [--json]
//   mindlark export|import [--data-dir DIR] FILE.ics
//   mindlark accept ID | postpone ID "COUNT UNIT" | show | quit
//   mindlark sync [--data-dir DIR] [--url URL] [--user USER] [--ca-file FILE]
//                 [--certificate-sha256 HEX] [--allow-removals]
//   mindlark --help | --version
//   mindlark SUBCOMMAND --help
// Options take their value as the next argument or after '='; "--" ends the options.
struct CommandArguments {
    enum class Command {
        List,
        Next,
        Add,
        Export,
        Import,
        Accept,
        Postpone,
        Show,
        Quit,
        Sync,
        Help,
        Version
    };
    Command command = Command::Help;
    // Help: the subcommand whose usage is asked for ("mindlark add --help"); none for all.
    std::optional<Command> helpFor;

    QString dataDir;
    std::optional<TDateTime> now;
    bool json = false;

    // add: the values as given (the running program reads them again), the start read.
    QString name;
    QString at;
    TDateTime start = 0.0;
    QString text;
    QString repeat;
    QString hot;

    // export, import: the calendar file
    QString calendarFile;

    // accept, postpone
    int32_t id = -1;
    QString postponement;

    // sync: instead of the settings' collection and user, when given
    QString url;
    QString user;
    // sync: trust for a server the system does not vouch for, instead of the settings'
    QString caFile;
    QString certificateSha256;
    // sync: the round may move many tasks the server gave up to the Trash
    bool allowRemovals = false;
};

struct ParsedArguments {
    CommandArguments values;
    // The one-line complaint about bad input; empty when the arguments are good.
    QString complaint;
    // The first argument names no subcommand: the usage goes to standard error.
    bool unknownCommand = false;
};

// True when the arguments (without the program name) are for the command line rather than
// for the tray program: a first argument that is not an option, or --help, -h, --version.
bool IsCommandLineRequest(const QStringList& arguments);

ParsedArguments ParseCommandArguments(const QStringList& arguments);

// The usage text, ending with a line break: a usage line and a short description of each
// subcommand.
QString CommandLineUsage();

// The usage of one subcommand and what each of its options does, ending with a line break.
QString SubcommandUsage(CommandArguments::Command command);

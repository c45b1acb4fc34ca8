/*
 * Reads and checks the arguments of a subcommand, and builds the help texts. ParseCommandArguments
 * finds the subcommand in a table, sorts what follows into options and positionals, then has the
 * values checked; the first complaint ends the work and goes back to the caller in the result, as
 * nothing is printed here. The help is put together from tables of its own, tied to the parser's
 * by the Command value and the option names. A new subcommand or option therefore has to be
 * entered on both sides, or it is accepted without being explained.
 */
#include "CommandArguments.h"

#include "NowArgument.h"
#include "task/CountAndUnit.h"
#include "task/DecimalInt.h"
#include "task/NewTask.h"

#include <QSet>

#include <algorithm>

namespace {

using Command = CommandArguments::Command;

// The count is exact: ParseCommandArguments refuses a line with fewer positionals and one with
// more.
struct CommandName {
    const char* name;
    Command command;
    int positionals; // how many arguments besides the options
};

// CheckPositionals indexes its list by these counts without testing the size, so a count lowered
// here must be matched there. Help and Version have no entry, since they are spelled as options
// and handled before the lookup.
constexpr CommandName Commands[] = {
    {"list", Command::List, 0},         {"next", Command::Next, 0},
    {"add", Command::Add, 1},           {"export", Command::Export, 1},
    {"import", Command::Import, 1},     {"accept", Command::Accept, 1},
    {"postpone", Command::Postpone, 2}, {"show", Command::Show, 0},
    {"quit", Command::Quit, 0},         {"sync", Command::Sync, 0},
};

// The options each subcommand takes; --json takes no value, the others one.
QSet<QString> OptionsOf(Command command) {
    // Accept, postpone, show and quit end in the empty set, so even --data-dir is an unknown
    // option for them. --help is in no set because the parser looks for it before it asks for the
    // options.
    switch (command) {
    case Command::List:
    case Command::Next:
        return {"--data-dir", "--now", "--json"};
    case Command::Export:
    case Command::Import:
        return {"--data-dir"};
    case Command::Add:
        return {"--at", "--text", "--repeat", "--hot", "--data-dir", "--json"};
    case Command::Sync:
        return {"--data-dir",           "--url",           "--user", "--ca-file",
                "--certificate-sha256", "--allow-removals"};
    default:
        return {};
    }
}

// A task ID: decimal digits that fit 32 bits.
std::optional<int32_t> ReadId(const QString& text) {
    // all_of holds for an empty text, hence the separate test. Comparing with '0' to '9' refuses
    // signs, blanks and the digits of other scripts before the number is parsed: "+5" and "-1" are
    // no IDs.
    if (text.isEmpty() ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return ParseDecimalInt(text.toStdString());
}

// Needs values.name, so it runs after CheckPositionals. The result is empty when all is well;
// values.start is set as soon as the moment can be read, even if a later rule then refuses the
// task.
QString CheckAdd(CommandArguments& values, bool haveAt) {
    // Asks whether the option was given, not whether it has text: "--at=" passes here and is left
    // to ReadMomentText.
    if (!haveAt)
        return QStringLiteral("add needs --at YYYY-MM-DDTHH:MM[:SS]");
    const std::optional<TDateTime> start = ReadMomentText(values.at.toStdString());
    if (!start)
        return QStringLiteral("bad --at '%1': expected YYYY-MM-DDTHH:MM[:SS]").arg(values.at);
    values.start = *start;
    // The task made from this request is thrown away; only its error counts. It lets a bad repeat
    // or hot text be refused while the arguments are still being checked.
    TNewTaskRequest request;
    request.Name = values.name.toStdString();
    request.Text = values.text.toStdString();
    request.Start = *start;
    request.Repeat = values.repeat.toStdString();
    request.Hot = values.hot.toStdString();
    // The same rules the program applies; the moment only matters for the activation.
    if (const TNewTask made = MakeNewTask(request, *start); !made.Task)
        return QString::fromStdString(made.Error);
    return QString();
}

// Relies on the caller having checked the number of positionals. Stores them in the fields of
// their subcommand and returns the complaint, or an empty string.
QString CheckPositionals(CommandArguments& values, const QStringList& positionals) {
    switch (values.command) {
    case Command::Add:
        values.name = positionals[0];
        return QString();
    case Command::Export:
    case Command::Import:
        values.calendarFile = positionals[0];
        // An argument of "" on the command line counts as a positional, so the count alone doesn't
        // catch an empty file name.
        if (values.calendarFile.isEmpty())
            return QStringLiteral("%1 needs a calendar file")
                .arg(values.command == Command::Export ? "export" : "import");
        return QString();
    case Command::Accept:
    case Command::Postpone: {
        const std::optional<int32_t> id = ReadId(positionals[0]);
        if (!id)
            return QStringLiteral("bad task ID '%1': expected a whole number from 0")
                .arg(positionals[0]);
        values.id = *id;
        // Accept is done once its ID is read; only postpone has a second positional to look at.
        if (values.command == Command::Postpone) {
            values.postponement = positionals[1];
            // A trial reading: the count and unit found are dropped, and the postponement stays in
            // values as the text that was typed.
            if (ReadCountAndUnit(values.postponement.toStdString(), SnoozeRules).Result !=
                TCountAndUnit::Status::Ok)
                return QStringLiteral("cannot read the postponement '%1': expected a count and "
                                      "minutes, hours, days or weeks, e.g. \"10 minutes\"")
                    .arg(values.postponement);
        }
        return QString();
    }
    default:
        return QString();
    }
}

// What `--help` says of each subcommand: its arguments after the name (a second line goes
// under the first argument), one line for the overview, and what it does.
struct SubcommandText {
    Command command;
    const char* synopsis;
    const char* summary;
    const char* details;
};

// The order here is the order of both lists in the general help. Line breaks in details are
// printed as they stand, while those in synopsis are indented again by SynopsisLine.
constexpr SubcommandText SubcommandTexts[] = {
    {Command::List, "[--data-dir DIR] [--now T] [--json]",
     "print every task with its next activation, repeat rule and state",
     "Prints every task of tasks.dat with its next activation, its repeat rule and its state\n"
     "(Hot, ended or Trash). Never writes a file."},
    {Command::Next, "[--data-dir DIR] [--now T] [--json]",
     "print the coming task; exit code 1 when there is none",
     "Prints the coming task; the exit code is 1 when there is none. Never writes a file."},
    {Command::Add,
     "NAME --at T [--text TEXT] [--repeat \"COUNT UNIT\"] [--hot \"COUNT UNIT\"]\n"
     "[--data-dir DIR] [--json]",
     "add a task and print its ID",
     "Adds a task as the task editor would with those values and prints its ID. With the\n"
     "program running the task goes to it; with none running, add writes the task file\n"
     "itself under the program's single-instance lock."},
    {Command::Export, "[--data-dir DIR] FILE.ics", "write every task to an iCalendar file",
     "Writes every task of tasks.dat to an iCalendar file, one VTODO each. Only reads the\n"
     "task file."},
    {Command::Import, "[--data-dir DIR] FILE.ics",
     "add the events and to-dos of an iCalendar file as tasks",
     "Adds the events and to-dos of an iCalendar file, through the running program or, with\n"
     "none running, into the task file as add does. Tasks already in the book are skipped."},
    {Command::Accept, "ID", "accept the open reminder of a task",
     "Answers the open reminder of task ID as its OK button does. Needs the running program."},
    {Command::Postpone, "ID \"COUNT UNIT\"", "postpone the open reminder of a task",
     "Postpones the open reminder of task ID by COUNT minutes, hours, days or weeks\n"
     "(\"10 minutes\"). Needs the running program."},
    {Command::Show, "", "bring the running program's main window up",
     "Brings the main window of the running program up."},
    {Command::Quit, "", "end the running program", "Ends the running program as Exit does."},
    {Command::Sync,
     "[--data-dir DIR] [--url URL] [--user USER] [--ca-file FILE] [--certificate-sha256 HEX]\n"
     "[--allow-removals]",
     "run a sync round with the calendar server",
     "Asks the running program for a sync round with its calendar server and waits for it;\n"
     "with none running, runs one round itself with the Sync settings. The password comes\n"
     "from the secret store or from MINDLARK_SYNC_PASSWORD. A round that would move more\n"
     "than a few tasks the server no longer has to the Trash moves none and says so;\n"
     "--allow-removals lets one round (run with Mindlark closed) move them."},
};

// An empty value marks an option that takes none; SubcommandUsage then prints the name alone.
struct OptionText {
    const char* name;
    const char* value;
    const char* text;
};

// In the order a subcommand's help lists them.
constexpr OptionText OptionTexts[] = {
    {"--at", "T", "when the task starts: YYYY-MM-DDTHH:MM[:SS], local time (required)"},
    {"--text", "TEXT", "the task's text"},
    {"--repeat", "\"COUNT UNIT\"",
     "repeat every COUNT minutes, hours, days, weeks, months or years; without it, once"},
    {"--hot", "\"COUNT UNIT\"", "how long before its start the task shows as Hot (\"1 day\")"},
    {"--url", "URL", "the CalDAV collection, instead of the one in the settings"},
    {"--user", "USER", "the user name on the server, instead of the one in the settings"},
    {"--ca-file", "FILE",
     "trust the server through the CA certificates in this PEM file, instead of the settings'"},
    {"--certificate-sha256", "HEX",
     "trust the server whose certificate has this SHA-256 digest, instead of the settings'"},
    {"--allow-removals", "",
     "let this round move every task the server no longer has to the Trash"},
    {"--now", "T", "compute as if it were that local time, YYYY-MM-DDTHH:MM[:SS]"},
    {"--data-dir", "DIR",
     "the folder of tasks.dat (default: the program's folder when writable, else\n"
     "      ~/.local/share/Mindlark)"},
    {"--json", "", "print JSON instead of text"},
};

// Gives "" for a command that is not in the table, such as Help or Version.
const char* NameOf(Command command) {
    for (const CommandName& entry : Commands)
        if (entry.command == command)
            return entry.name;
    return "";
}

// `lead` ("  mindlark add"), then the subcommand's arguments.
QString SynopsisLine(const QString& lead, const SubcommandText& entry) {
    // Without arguments the lead stays as it is, so "mindlark show" gets no trailing blank.
    if (*entry.synopsis == '\0')
        return lead;
    QString arguments = QLatin1String(entry.synopsis);
    // Each further line starts under the first argument. For "  mindlark add", 14 characters, that
    // is 15 blanks: the lead and the blank after it.
    arguments.replace(QLatin1Char('\n'),
                      QLatin1Char('\n') + QString(lead.size() + 1, QLatin1Char(' ')));
    return lead + QLatin1Char(' ') + arguments;
}

} // namespace

// An option in first place, other than the three named here, makes this false, as with "--data-dir
// DIR", which starts the tray program. An empty first argument doesn't start with '-', so it
// counts as a request and the parser answers "no subcommand given".
bool IsCommandLineRequest(const QStringList& arguments) {
    if (arguments.isEmpty())
        return false;
    const QString& first = arguments.first();
    return !first.startsWith(QLatin1Char('-')) || first == QLatin1String("--help") ||
           first == QLatin1String("-h") || first == QLatin1String("--version");
}

// Expects the subcommand first, without the program's name before it. With a complaint set, values
// holds only what was read up to that point, so look at the complaint before using them.
ParsedArguments ParseCommandArguments(const QStringList& arguments) {
    ParsedArguments parsed;
    CommandArguments& values = parsed.values;
    // value(0) gives an empty string for an empty list, where first() must not be called.
    const QString first = arguments.value(0);
    if (first == QLatin1String("--help") || first == QLatin1String("-h") ||
        first == QLatin1String("--version")) {
        values.command = first == QLatin1String("--version") ? Command::Version : Command::Help;
        // The command is set all the same, so "--help add" comes back as Help together with a
        // complaint.
        if (arguments.size() > 1)
            parsed.complaint = QStringLiteral("'%1' takes no arguments").arg(first);
        return parsed;
    }
    const CommandName* found = nullptr;
    for (const CommandName& entry : Commands)
        if (first == QLatin1String(entry.name))
            found = &entry;
    if (found == nullptr) {
        // Sets a missing or unknown subcommand apart from a mistake in the arguments of a known
        // one.
        parsed.unknownCommand = true;
        parsed.complaint = first.isEmpty() ? QStringLiteral("no subcommand given")
                                           : QStringLiteral("unknown subcommand '%1'").arg(first);
        return parsed;
    }
    values.command = found->command;
    // Set before the options are read, so that --hot replaces it and an add without --hot is
    // checked with this default.
    values.hot = QString::fromUtf8(NewTaskToHot);

    const QSet<QString> options = OptionsOf(values.command);
    QStringList positionals;
    bool haveAt = false;
    bool optionsEnded = false;
    // Returns a copy of parsed, so a caller inside the loop can complain and leave in one
    // statement.
    const auto complain = [&](const QString& complaint) {
        parsed.complaint = complaint;
        return parsed;
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString argument = arguments[i];
        // A lone "-" is a positional. After "--" everything is, which allows a name that starts
        // with a dash: "add --at T -- --json" names the task "--json".
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == u'-') {
            positionals << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // "mindlark add --help": that subcommand's usage, whatever else the line holds.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            // Drops the options read so far and the default for hot; helpFor alone tells the
            // caller what to show. Arguments are taken from left to right, so a complaint about an
            // earlier one has already returned, and a "--help" standing where a value is due is
            // taken as that value.
            values = CommandArguments();
            values.helpFor = found->command;
            return parsed;
        }
        QString value;
        bool hasValue = false;
        // Cuts at the first '=' only: "--text=a=b" gives the option "--text" and the value "a=b".
        if (argument.startsWith(QLatin1String("--")) && argument.contains(QLatin1Char('='))) {
            value = argument.section(QLatin1Char('='), 1);
            argument = argument.section(QLatin1Char('='), 0, 0);
            hasValue = true;
        }
        // With a value, as in "--json=1", this is passed over and the option is refused further
        // down.
        if (argument == QLatin1String("--json") && !hasValue && options.contains(argument)) {
            values.json = true;
            continue;
        }
        if (argument == QLatin1String("--allow-removals") && !hasValue &&
            options.contains(argument)) {
            values.allowRemovals = true;
            continue;
        }
        // The two options without a value get this far only when they were given one or don't
        // belong to the subcommand. The complaint quotes arguments[i], since argument may have
        // lost its "=value" by now.
        if (!options.contains(argument) || argument == QLatin1String("--json") ||
            argument == QLatin1String("--allow-removals"))
            return complain(QStringLiteral("unknown option '%1'").arg(arguments[i]));
        if (!hasValue) {
            if (i + 1 >= arguments.size())
                return complain(QStringLiteral("option '%1' needs a value").arg(argument));
            // Takes the next argument whatever it looks like, so a value may start with a dash.
            // Advancing i keeps the loop from reading it again as an argument of its own.
            value = arguments[++i];
        }
        // An option given twice keeps its last value. Of the text values only the folder is
        // refused here when empty; --at, --repeat and --hot wait as text for CheckAdd.
        if (argument == QLatin1String("--data-dir")) {
            if (value.isEmpty())
                return complain(QStringLiteral("option '--data-dir' needs a folder"));
            values.dataDir = value;
        } else if (argument == QLatin1String("--now")) {
            values.now = ParseNowArgument(value);
            if (!values.now)
                return complain(
                    QStringLiteral("bad --now '%1': expected YYYY-MM-DDTHH:MM[:SS]").arg(value));
        } else if (argument == QLatin1String("--at")) {
            values.at = value;
            haveAt = true;
        } else if (argument == QLatin1String("--text")) {
            values.text = value;
        } else if (argument == QLatin1String("--repeat")) {
            values.repeat = value;
        } else if (argument == QLatin1String("--hot")) {
            values.hot = value;
        } else if (argument == QLatin1String("--url")) {
            values.url = value;
        } else if (argument == QLatin1String("--user")) {
            values.user = value;
        } else if (argument == QLatin1String("--ca-file")) {
            values.caFile = value;
        } else if (argument == QLatin1String("--certificate-sha256")) {
            values.certificateSha256 = value;
        }
    }

    // The last two cases belong to postpone, the one subcommand with two positionals: with none
    // given both are named, with only the ID given just the postponement.
    if (positionals.size() < found->positionals) {
        const char* what = values.command == Command::Add ? "a task name"
                           : values.command == Command::Export || values.command == Command::Import
                               ? "a calendar file"
                           : values.command == Command::Accept ? "a task ID"
                           : positionals.isEmpty()             ? "a task ID and a postponement"
                                                               : "a postponement";
        return complain(QStringLiteral("%1 needs %2").arg(first, QLatin1String(what)));
    }
    // Names the first one too many. An unquoted "add Buy milk" gives two positionals, and the
    // complaint is about 'milk'.
    if (positionals.size() > found->positionals)
        return complain(
            QStringLiteral("unexpected argument '%1'").arg(positionals[found->positionals]));
    // Comes after both count tests, which make its indexing valid, and before CheckAdd, which
    // reads the name it stores.
    if (const QString complaint = CheckPositionals(values, positionals); !complaint.isEmpty())
        return complain(complaint);
    if (values.command == Command::Add)
        if (const QString complaint = CheckAdd(values, haveAt); !complaint.isEmpty())
            return complain(complaint);
    return parsed;
}

// Goes through the table twice, first for the synopses and then for the summaries, so a new entry
// shows up in both.
QString CommandLineUsage() {
    QString usage =
        QStringLiteral("Usage:\n"
                       "  mindlark [--data-dir DIR]            start the tray program\n");
    for (const SubcommandText& entry : SubcommandTexts)
        usage += SynopsisLine(QStringLiteral("  mindlark ") + QLatin1String(NameOf(entry.command)),
                              entry) +
                 QLatin1Char('\n');
    usage += QStringLiteral("  mindlark --help | --version\n"
                            "\n"
                            "Subcommands:\n");
    // The width of -10 pads the name on its right. The longest, "postpone", has 8 letters and
    // keeps two blanks before its summary; a name of 10 or more would run into it.
    for (const SubcommandText& entry : SubcommandTexts)
        usage += QStringLiteral("  %1%2\n")
                     .arg(QLatin1String(NameOf(entry.command)), -10)
                     .arg(QLatin1String(entry.summary));
    usage += QStringLiteral(
        "\n"
        "T is YYYY-MM-DDTHH:MM[:SS], local time. A repeat is a count and minutes, hours, days,\n"
        "weeks, months or years (\"15 minutes\", \"1 day\"). add, accept, postpone, show and quit\n"
        "go to the running program; with none running, add writes the task file itself.\n"
        "import goes to the running program too, or writes the task file as add does; export\n"
        "only reads the task file. sync asks the running program for a sync round, or runs one\n"
        "itself with the Sync settings (--url and --user instead of them); the password comes\n"
        "from the secret store or from MINDLARK_SYNC_PASSWORD.\n"
        "\n"
        "'mindlark SUBCOMMAND --help' shows the options of a subcommand.\n");
    return usage;
}

// A command without an entry in SubcommandTexts, such as Help, gets the general usage.
QString SubcommandUsage(Command command) {
    const auto text =
        std::find_if(std::begin(SubcommandTexts), std::end(SubcommandTexts),
                     [command](const SubcommandText& t) { return t.command == command; });
    if (text == std::end(SubcommandTexts))
        return CommandLineUsage();
    QString usage =
        SynopsisLine(QStringLiteral("Usage: mindlark ") + QLatin1String(NameOf(command)), *text);
    usage += QStringLiteral("\n\n") + QLatin1String(text->details) + QLatin1Char('\n');
    const QSet<QString> options = OptionsOf(command);
    bool first = true;
    // Walks the table, not the set, because a QSet has no fixed order.
    for (const OptionText& option : OptionTexts) {
        if (!options.contains(QLatin1String(option.name)))
            continue;
        // The heading waits for the first option that applies, so accept or quit ends after its
        // details without an empty "Options:" part.
        if (first)
            usage += QStringLiteral("\nOptions:\n");
        first = false;
        // Both places are filled by one call of arg(), so a '%' in the first text could not be
        // taken for the second place.
        usage +=
            QStringLiteral("  %1\n      %2\n")
                .arg(QLatin1String(option.name) +
                         (*option.value != '\0' ? QLatin1Char(' ') + QLatin1String(option.value)
                                                : QString()),
                     QLatin1String(option.text));
    }
    return usage;
}

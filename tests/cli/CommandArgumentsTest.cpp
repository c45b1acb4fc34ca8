// Reading and checking the command line before anything is read, sent or written.
#include "CommandArguments.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Command = CommandArguments::Command;

// A line made up of options such as -platform or --data-dir stays with the tray program, although
// "/tmp/x" has no dash of its own: it is the value of --data-dir and must not be taken for a
// subcommand. An unknown word such as "frobnicate" does count as a request, so a typing error gets
// a complaint instead of starting the tray program.
TEST(CommandArguments, TheTrayProgramKeepsItsOwnArguments) {
    const struct {
        QStringList arguments;
        bool commandLine;
    } cases[] = {
        {{}, false},
        {{"--data-dir", "/tmp/x"}, false},
        {{"-platform", "offscreen"}, false},
        {{"list"}, true},
        {{"add", "x"}, true},
        {{"frobnicate"}, true},
        {{"--help"}, true},
        {{"-h"}, true},
        {{"--version"}, true},
    };
    // A failed EXPECT does not end the loop, so each message carries the joined arguments to tell
    // which row it belongs to.
    for (const auto& c : cases)
        EXPECT_EQ(IsCommandLineRequest(c.arguments), c.commandLine)
            << c.arguments.join(' ').toStdString();
}

// In these blocks the complaint is asserted empty before the values are looked at: a refused line
// would otherwise show up as a string of confusing value mismatches.
TEST(CommandArguments, GoodArgumentsAreRead) {
    // Both ways of giving a value are mixed here, "--at" with the next argument and "--text=line"
    // in one, and the options follow the name.
    const ParsedArguments add =
        ParseCommandArguments({"add", "Call Anna", "--at", "2030-01-02T09:30:15", "--text=line",
                               "--repeat", "3 Days", "--hot", "2 h", "--data-dir", "/d", "--json"});
    ASSERT_TRUE(add.complaint.isEmpty()) << add.complaint.toStdString();
    EXPECT_EQ(add.values.command, Command::Add);
    EXPECT_EQ(add.values.name, "Call Anna");
    EXPECT_EQ(add.values.at, "2030-01-02T09:30:15");
    // "at" keeps the text as it was typed, while "start" is the moment read from it. The
    // comparison is exact, so the parser has to arrive at the same double as EncodeDateTime, with
    // the 15 seconds included.
    EXPECT_EQ(add.values.start, EncodeDateTime(2030, 1, 2, 9, 30, 15));
    EXPECT_EQ(add.values.text, "line");
    EXPECT_EQ(add.values.repeat, "3 Days");
    EXPECT_EQ(add.values.hot, "2 h");
    EXPECT_EQ(add.values.dataDir, "/d");
    EXPECT_TRUE(add.values.json);

    // A name that looks like an option, after "--"; the Hot lead time the editor opens with.
    const ParsedArguments dashed =
        ParseCommandArguments({"add", "--at", "2030-01-02T09:30", "--", "--x"});
    // This line also gives --at without seconds and leaves out --hot and --repeat. The first then
    // reads as "1 day", the second stays empty, which stands for a task that does not repeat.
    ASSERT_TRUE(dashed.complaint.isEmpty()) << dashed.complaint.toStdString();
    EXPECT_EQ(dashed.values.name, "--x");
    EXPECT_EQ(dashed.values.hot, "1 day");
    EXPECT_TRUE(dashed.values.repeat.isEmpty());

    // Postpone takes its two values by position, the ID and then the postponement. "10 minutes" is
    // one argument, since the shell has already removed the quotes, and is kept as text.
    const ParsedArguments postpone = ParseCommandArguments({"postpone", "12", "10 minutes"});
    ASSERT_TRUE(postpone.complaint.isEmpty()) << postpone.complaint.toStdString();
    EXPECT_EQ(postpone.values.command, Command::Postpone);
    EXPECT_EQ(postpone.values.id, 12);
    EXPECT_EQ(postpone.values.postponement, "10 minutes");

    const ParsedArguments list =
        ParseCommandArguments({"list", "--now", "2024-05-15T12:00", "--json"});
    ASSERT_TRUE(list.complaint.isEmpty());
    EXPECT_EQ(list.values.now, EncodeDateTime(2024, 5, 15, 12, 0));

    // No --allow-removals is given here, so the flag must read as false: letting a round remove
    // many tasks has to be asked for on the line itself.
    const ParsedArguments sync = ParseCommandArguments(
        {"sync", "--data-dir", "/d", "--url=https://server/tasks/", "--user", "ann"});
    ASSERT_TRUE(sync.complaint.isEmpty()) << sync.complaint.toStdString();
    EXPECT_EQ(sync.values.command, Command::Sync);
    EXPECT_EQ(sync.values.url, "https://server/tasks/");
    EXPECT_EQ(sync.values.user, "ann");
    EXPECT_FALSE(sync.values.allowRemovals);
    const ParsedArguments trusting = ParseCommandArguments(
        {"sync", "--allow-removals", "--ca-file", "/etc/ca.pem", "--certificate-sha256=AB:CD"});
    ASSERT_TRUE(trusting.complaint.isEmpty()) << trusting.complaint.toStdString();
    EXPECT_TRUE(trusting.values.allowRemovals);
    EXPECT_EQ(trusting.values.caFile, "/etc/ca.pem");
    EXPECT_EQ(trusting.values.certificateSha256, "AB:CD");
    // A flag that takes no value is refused when it gets one. Were "=yes" quietly dropped,
    // "--allow-removals=no" could turn on what it seems to turn off.
    EXPECT_FALSE(ParseCommandArguments({"sync", "--allow-removals=yes"}).complaint.isEmpty());

    // The shortest line that is accepted for each of these. "accept 0" matters because 0 is a
    // valid task ID, so a parser that used zero for "no ID given" would fail here.
    const struct {
        QStringList arguments;
        Command command;
    } plain[] = {{{"sync"}, Command::Sync},        {{"accept", "0"}, Command::Accept},
                 {{"show"}, Command::Show},        {{"quit"}, Command::Quit},
                 {{"next"}, Command::Next},        {{"--help"}, Command::Help},
                 {{"--version"}, Command::Version}};
    for (const auto& c : plain) {
        const ParsedArguments parsed = ParseCommandArguments(c.arguments);
        EXPECT_TRUE(parsed.complaint.isEmpty()) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(parsed.values.command, c.command) << c.arguments.join(' ').toStdString();
    }
}

// Each row is compared by a part of the message, so the wording around it may change but the
// reason and the offending text must stay.
TEST(CommandArguments, BadArgumentsAreRefusedWithTheReason) {
    // Several rows sit just past a limit: 2030 is not a leap year, so 29 February does not exist;
    // 24:00 is one past 23:59; 2147483648 is 2^31, one more than a 32-bit int holds. "2030-1-01"
    // and "+3" could be read by a lenient number parser, and must be refused all the same.
    const struct {
        QStringList arguments;
        const char* complaint; // a part of the message
        // Rows that leave this out expect false, so a known subcommand with bad arguments must not
        // be reported as an unknown one. The two are kept apart because an unknown subcommand also
        // gets the usage text.
        bool unknownCommand = false;
    } cases[] = {
        {{"frobnicate"}, "unknown subcommand 'frobnicate'", true},
        {{"add", "T", "--at", "2030-02-29T10:00"}, "bad --at '2030-02-29T10:00'"},
        {{"add", "T", "--at", "2030-01-01T24:00"}, "bad --at"},
        {{"add", "T", "--at", "2030-1-01T10:00"}, "bad --at"},
        {{"add", "T"}, "add needs --at"},
        {{"add", "--at", "2030-01-01T10:00"}, "add needs a task name"},
        {{"add", "T", "U", "--at", "2030-01-01T10:00"}, "unexpected argument 'U'"},
        {{"add", "T", "--at"}, "option '--at' needs a value"},
        {{"add", "T", "--at", "2030-01-01T10:00", "--now", "2030-01-01T10:00"},
         "unknown option '--now'"},
        {{"add", "T", "--at", "2030-01-01T10:00", "--json=1"}, "unknown option '--json=1'"},
        {{"add", "T", "--at", "2030-01-01T10:00", "--repeat", "1 fortnight"},
         "cannot read the repeat '1 fortnight'"},
        {{"add", "T", "--at", "2030-01-01T10:00", "--repeat", "-1 days"}, "cannot read the repeat"},
        {{"add", "T", "--at", "2030-01-01T10:00", "--repeat", "2147483648 minutes"},
         "cannot read the repeat"},
        {{"add", "T", "--at", "2030-01-01T10:00", "--hot", "soon"},
         "I don't know when to show task as Hot..."},
        {{"add", "T", "--at", "2030-01-01T10:00", "--hot", "x days"},
         "'x' is not a valid integer value"},
        {{"add", "A\tB", "--at", "2030-01-01T10:00"}, "the name must be one line"},
        {{"add", "T", "--at", "2030-01-01T10:00", "--text", "a\rb"}, "carriage return"},
        {{"accept"}, "accept needs a task ID"},
        {{"accept", "+3"}, "bad task ID '+3'"},
        {{"accept", "2147483648"}, "bad task ID"},
        {{"accept", "1", "2"}, "unexpected argument '2'"},
        {{"postpone", "1"}, "postpone needs a postponement"},
        {{"postpone", "1", "soon"}, "cannot read the postponement 'soon'"},
        {{"postpone", "1", "2 fortnights"}, "cannot read the postponement"},
        {{"show", "--json"}, "unknown option '--json'"},
        {{"--version", "x"}, "'--version' takes no arguments"},
        {{"list", "--now", "tomorrow"}, "bad --now 'tomorrow'"},
        {{"sync", "now"}, "unexpected argument 'now'"},
        {{"sync", "--json"}, "unknown option '--json'"},
        {{"sync", "--url"}, "option '--url' needs a value"},
    };
    for (const auto& c : cases) {
        const ParsedArguments parsed = ParseCommandArguments(c.arguments);
        EXPECT_TRUE(parsed.complaint.contains(QString::fromUtf8(c.complaint)))
            << c.arguments.join(' ').toStdString() << ": " << parsed.complaint.toStdString();
        EXPECT_EQ(parsed.unknownCommand, c.unknownCommand) << c.arguments.join(' ').toStdString();
    }
}

// A request for help wins over any other fault in the line, so the complaint stays empty even
// where --at holds nonsense or the name is absent.
TEST(CommandArguments, HelpAfterASubcommandAsksForItsUsageOnly) {
    const struct {
        QStringList arguments;
        // Empty means the overview of all subcommands; otherwise it names the one whose own usage
        // is wanted, while the command itself reads as Help in both cases.
        std::optional<Command> helpFor;
    } cases[] = {
        {{"--help"}, std::nullopt},
        {{"-h"}, std::nullopt},
        {{"add", "--help"}, Command::Add},
        // What else the line holds is not read: the usage is asked for.
        {{"add", "Call", "--at", "nonsense", "-h"}, Command::Add},
        {{"postpone", "--help", "x"}, Command::Postpone},
        {{"show", "-h"}, Command::Show},
        {{"sync", "--user", "ann", "--help"}, Command::Sync},
    };
    for (const auto& c : cases) {
        const ParsedArguments parsed = ParseCommandArguments(c.arguments);
        EXPECT_TRUE(parsed.complaint.isEmpty()) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(parsed.values.command, Command::Help) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(parsed.values.helpFor, c.helpFor) << c.arguments.join(' ').toStdString();
    }
    // After "--" it is a task name, and an option's value is that value.
    const ParsedArguments named =
        ParseCommandArguments({"add", "--at", "2030-01-02T09:30", "--", "--help"});
    ASSERT_TRUE(named.complaint.isEmpty()) << named.complaint.toStdString();
    EXPECT_EQ(named.values.command, Command::Add);
    EXPECT_EQ(named.values.name, "--help");
    const ParsedArguments text =
        ParseCommandArguments({"add", "X", "--at", "2030-01-02T09:30", "--text", "-h"});
    // Here "-h" follows an option that waits for a value, so it is taken as the text "-h". A
    // parser that searched the whole line for "-h" first would show the help and lose the task.
    EXPECT_EQ(text.values.command, Command::Add);
    EXPECT_EQ(text.values.text, "-h");
}

TEST(CommandArguments, UsageDescribesEverySubcommandAndItsOptions) {
    // The expected usage is compared as a beginning. Most rows end in a line break and so pin the
    // whole first line; the one for add stops earlier and leaves the rest of its line open.
    const struct {
        Command command;
        const char* usage; // the first line of the subcommand's help
        QStringList options;
    } cases[] = {
        {Command::List,
         "Usage: mindlark list [--data-dir DIR] [--now T] [--json]\n",
         {"--now T", "--data-dir DIR", "--json"}},
        {Command::Next,
         "Usage: mindlark next [--data-dir DIR] [--now T] [--json]\n",
         {"--now T", "--data-dir DIR", "--json"}},
        {Command::Add,
         "Usage: mindlark add NAME --at T [--text TEXT]",
         {"--at T", "--text TEXT", "--repeat \"COUNT UNIT\"", "--hot \"COUNT UNIT\"",
          "--data-dir DIR", "--json"}},
        {Command::Export, "Usage: mindlark export [--data-dir DIR] FILE.ics\n", {"--data-dir DIR"}},
        {Command::Import, "Usage: mindlark import [--data-dir DIR] FILE.ics\n", {"--data-dir DIR"}},
        {Command::Accept, "Usage: mindlark accept ID\n", {}},
        {Command::Postpone, "Usage: mindlark postpone ID \"COUNT UNIT\"\n", {}},
        {Command::Show, "Usage: mindlark show\n", {}},
        {Command::Quit, "Usage: mindlark quit\n", {}},
        {Command::Sync,
         "Usage: mindlark sync [--data-dir DIR] [--url URL] [--user USER] [--ca-file FILE] "
         "[--certificate-sha256 HEX]\n",
         {"--url URL", "--user USER", "--ca-file FILE", "--certificate-sha256 HEX",
          "--allow-removals", "--data-dir DIR"}},
    };
    const QString overview = CommandLineUsage();
    // Cutting at the heading also removes the line break before the first row. It is put back so
    // that the search for "\n  NAME " below finds the first subcommand like the others.
    const QString subcommands =
        QLatin1Char('\n') + overview.section(QStringLiteral("\nSubcommands:\n"), 1);
    for (const auto& c : cases) {
        const QString usage = SubcommandUsage(c.command);
        SCOPED_TRACE(usage.toStdString());
        EXPECT_TRUE(usage.startsWith(QString::fromUtf8(c.usage)));
        // Each option on a line of its own, followed by what it does; no other option.
        const QStringList lines = usage.split(QLatin1Char('\n'));
        QStringList listed;
        // An option line starts with two spaces and "--", its description on the next line with
        // six spaces, so descriptions are not picked up as options. The test of i + 1 keeps an
        // option on the very last line from reading past the list.
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(QStringLiteral("  --"))) {
                listed << lines[i].trimmed();
                EXPECT_TRUE(i + 1 < lines.size() &&
                            lines[i + 1].startsWith(QStringLiteral("      ")) &&
                            lines[i + 1].trimmed().size() > 10);
            }
        // Comparing whole lists pins the order too, and fails on an option that is missing, extra
        // or listed twice.
        EXPECT_EQ(listed, c.options);
        EXPECT_EQ(usage.contains(QStringLiteral("\nOptions:\n")), !c.options.isEmpty());
        // The overview has its usage line and a line that says what it does.
        const QString name = usage.section(QLatin1Char(' '), 2, 2).section(QLatin1Char('\n'), 0, 0);
        // The name is the third word of the usage. In "Usage: mindlark show\n" no space follows
        // it, so the word runs on into the next line and is cut at the line break, which leaves
        // "show".
        EXPECT_TRUE(overview.contains(QStringLiteral("\n  mindlark ") + name));
        // Everything after "\n  NAME " up to the end of that line is the summary. If the
        // subcommand has no such row, section() gives an empty string and the check below fails.
        const QString summary =
            subcommands.section(QStringLiteral("\n  ") + name + QLatin1Char(' '), 1)
                .section(QLatin1Char('\n'), 0, 0)
                .trimmed();
        EXPECT_FALSE(summary.isEmpty()) << name.toStdString();
    }
    EXPECT_TRUE(overview.startsWith(QStringLiteral("Usage:\n")));
    EXPECT_TRUE(overview.endsWith(
        QStringLiteral("'mindlark SUBCOMMAND --help' shows the options of a subcommand.\n")));
}

} // namespace

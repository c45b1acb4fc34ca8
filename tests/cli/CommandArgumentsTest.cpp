// Reading and checking the command line before anything is read, sent or written.
#include "CommandArguments.h"

#include <gtest/gtest.h>

namespace {

using Command = CommandArguments::Command;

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
    for (const auto& c : cases)
        EXPECT_EQ(IsCommandLineRequest(c.arguments), c.commandLine)
            << c.arguments.join(' ').toStdString();
}

TEST(CommandArguments, GoodArgumentsAreRead) {
    const ParsedArguments add =
        ParseCommandArguments({"add", "Call Anna", "--at", "2030-01-02T09:30:15", "--text=line",
                               "--repeat", "3 Days", "--hot", "2 h", "--data-dir", "/d", "--json"});
    ASSERT_TRUE(add.complaint.isEmpty()) << add.complaint.toStdString();
    EXPECT_EQ(add.values.command, Command::Add);
    EXPECT_EQ(add.values.name, "Call Anna");
    EXPECT_EQ(add.values.at, "2030-01-02T09:30:15");
    EXPECT_EQ(add.values.start, EncodeDateTime(2030, 1, 2, 9, 30, 15));
    EXPECT_EQ(add.values.text, "line");
    EXPECT_EQ(add.values.repeat, "3 Days");
    EXPECT_EQ(add.values.hot, "2 h");
    EXPECT_EQ(add.values.dataDir, "/d");
    EXPECT_TRUE(add.values.json);

    // A name that looks like an option, after "--"; the Hot lead time the editor opens with.
    const ParsedArguments dashed =
        ParseCommandArguments({"add", "--at", "2030-01-02T09:30", "--", "--x"});
    ASSERT_TRUE(dashed.complaint.isEmpty()) << dashed.complaint.toStdString();
    EXPECT_EQ(dashed.values.name, "--x");
    EXPECT_EQ(dashed.values.hot, "1 day");
    EXPECT_TRUE(dashed.values.repeat.isEmpty());

    const ParsedArguments postpone = ParseCommandArguments({"postpone", "12", "10 minutes"});
    ASSERT_TRUE(postpone.complaint.isEmpty()) << postpone.complaint.toStdString();
    EXPECT_EQ(postpone.values.command, Command::Postpone);
    EXPECT_EQ(postpone.values.id, 12);
    EXPECT_EQ(postpone.values.postponement, "10 minutes");

    const ParsedArguments list =
        ParseCommandArguments({"list", "--now", "2024-05-15T12:00", "--json"});
    ASSERT_TRUE(list.complaint.isEmpty());
    EXPECT_EQ(list.values.now, EncodeDateTime(2024, 5, 15, 12, 0));

    const ParsedArguments sync = ParseCommandArguments(
        {"sync", "--data-dir", "/d", "--url=https://server/tasks/", "--user", "ann"});
    ASSERT_TRUE(sync.complaint.isEmpty()) << sync.complaint.toStdString();
    EXPECT_EQ(sync.values.command, Command::Sync);
    EXPECT_EQ(sync.values.url, "https://server/tasks/");
    EXPECT_EQ(sync.values.user, "ann");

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

TEST(CommandArguments, BadArgumentsAreRefusedWithTheReason) {
    const struct {
        QStringList arguments;
        const char* complaint; // a part of the message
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

} // namespace

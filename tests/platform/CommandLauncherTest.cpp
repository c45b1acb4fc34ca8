/*
 * Checks how a command line is split, and whether it is then started as a program or handed to the
 * desktop's opener. Real scripts run through /bin/sh and report in a marker file, while the opener
 * and the window minimizer are fakes that record what they were asked. Tests that go through
 * StartCommandThread must wait with EXPECT_EVENTUALLY, because the work goes on after the call
 * returns. Tests that call CommandThread directly read the fakes as soon as it returns.
 */
#include "CommandLauncher.h"
#include "EventuallyTrue.h"
#include "FakeDocumentOpener.h"
#include "FakeWindowMinimizer.h"
#include "task/Task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

namespace {

// A folder with a script, "write marker.sh", that writes to "marker" its process id, whether
// the file "others-minimized" existed when it ran, and then its arguments, one per line.
// The marker appears whole (it is renamed into place), so a test may read it once it exists.
class ScriptFolder {
public:
    ScriptFolder() {
        QFile script(Script());
        // EXPECT rather than ASSERT: a fatal assertion contains a return statement, which a
        // constructor does not allow.
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The folder is taken from the script's own path, so the working directory does not
        // matter. The process id is the shell's own, and printf writes each argument unchanged
        // where echo might interpret a backslash or a leading dash.
        script.write(
            "#!/bin/sh\n"
            "here=$(dirname \"$0\")\n"
            "{\n"
            "  echo $$\n"
            "  if [ -e \"$here/others-minimized\" ]; then echo after; else echo before; fi\n"
            "  for a in \"$@\"; do printf '%s\\n' \"$a\"; done\n"
            "} > \"$here/marker.part\"\n"
            "mv \"$here/marker.part\" \"$here/marker\"\n");
        // Must come before any run: closing flushes the text, and Linux refuses to execute a file
        // that is still open for writing.
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }

    QString Path(const QString& name) const { return FDir.filePath(name); }
    QString Script() const { return Path("write marker.sh"); }
    bool MarkerWritten() const { return QFileInfo::exists(Path("marker")); }
    // Gives the process id at 0, "before" or "after" at 1 and the arguments from 2 on. The list is
    // empty while there is no marker.
    QStringList MarkerLines() const {
        QFile marker(Path("marker"));
        if (!marker.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(marker.readAll()).split(u'\n');
        // Splitting "12\nafter\nx\n" gives "12", "after", "x" and an empty string, which is
        // dropped here.
        lines.removeLast(); // after the last line end
        return lines;
    }

private:
    // Removes the folder when destroyed, so a test has to wait for the marker before it lets this
    // object go.
    QTemporaryDir FDir;
};

TTask TaskWithCommand(const QString& command, bool runMinimized = false,
                      bool minimizeOthers = false) {
    TTask task;
    task.Command = command.toStdString();
    task.RunMinimized = runMinimized;
    task.MinimizeOthers = minimizeOthers;
    return task;
}

// Collects what the worker logs under "mindlark.command" (silent unless switched on).
class CommandLog {
public:
    // The instance is set before the handler is installed, so the first message already finds it.
    // There is one static pointer, hence only one CommandLog may exist at a time.
    CommandLog() {
        QLoggingCategory::setFilterRules("mindlark.command.warning=true");
        FInstance = this;
        FPrevious = qInstallMessageHandler(&Handle);
    }
    // The old handler comes back before the pointer is cleared, the reverse of the constructor's
    // order.
    ~CommandLog() {
        qInstallMessageHandler(FPrevious);
        FInstance = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    QStringList Messages() const {
        // Workers may append while the test thread reads, so a copy is made under the lock.
        std::lock_guard lock(FMutex);
        return FMessages;
    }

private:
    static void Handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        // Wrapping the category in a QByteArray compares the text; comparing two char pointers
        // would compare addresses. Messages of other categories are dropped.
        if (FInstance && QByteArray(context.category) == "mindlark.command") {
            std::lock_guard lock(FInstance->FMutex);
            FInstance->FMessages.append(message);
        }
    }
    static inline CommandLog* FInstance = nullptr;
    QtMessageHandler FPrevious = nullptr;
    mutable std::mutex FMutex;
    QStringList FMessages;
};

TEST(CommandLauncherTest, SplitsLikeAShellWithoutExpanding) {
    // Quoted and bare pieces that touch form one word: a"b c"'d e'f becomes "ab cd ef". Inside
    // double quotes a backslash goes only before a character it escapes, so \b keeps it and \$
    // loses it. An empty pair of quotes still counts as a word.
    const struct {
        QString line;
        QStringList words;
    } cases[] = {
        {"  a  b\tc ", {"a", "b", "c"}},       {"", {}},
        {"'two words' x", {"two words", "x"}}, {R"("quoted \"inner\"")", {R"(quoted "inner")"}},
        {R"("a\b \$ \\")", {R"(a\b $ \)"}},    {R"('a\b "c"')", {R"(a\b "c")"}},
        {R"(a\ b \'c)", {"a b", "'c"}},        {R"(a"b c"'d e'f)", {"ab cd ef"}},
        {R"('' "" x)", {"", "", "x"}},         {"$HOME;echo `id` *", {"$HOME;echo", "`id`", "*"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLauncher::SplitCommandLine(c.line), c.words) << c.line.toStdString();

    // An open quote or a trailing backslash gives nullopt, which differs from the empty list for
    // an empty line. In the last case the backslash escapes the closing quote, so the quote never
    // ends.
    for (const QString line : {"'open", R"("open)", R"(end\)", R"("a\")"})
        EXPECT_EQ(CommandLauncher::SplitCommandLine(line), std::nullopt) << line.toStdString();
}

TEST(CommandLauncherTest, RunsACommandLineWithItsArgumentsLiterally) {
    ScriptFolder folder;
    auto opener = std::make_shared<FakeDocumentOpener>();
    auto minimizer = std::make_shared<FakeWindowMinimizer>();
    CommandLauncher launcher(opener, minimizer);

    // The script's name contains a blank, so its path needs the quotes to remain one word.
    const QString command =
        QString(R"("%1" 'two words' plain "quoted \"inner\"" $HOME;echo)").arg(folder.Script());
    ASSERT_TRUE(launcher.StartCommandThread(TaskWithCommand(command)));

    EXPECT_EVENTUALLY(folder.MarkerWritten());
    const QStringList lines = folder.MarkerLines();
    // Six lines: the process id, the before/after word and four arguments. Stopping here on a
    // mismatch prints what did arrive.
    ASSERT_EQ(lines.size(), 6) << lines.join('|').toStdString();
    EXPECT_EQ(lines.mid(2), QStringList({"two words", "plain", R"(quoted "inner")", "$HOME;echo"}));
    EXPECT_TRUE(opener->Opened().isEmpty());
    EXPECT_EQ(minimizer->OthersCall(), 0);
    EXPECT_TRUE(minimizer->WindowsOfCalls().empty());
}

TEST(CommandLauncherTest, StartsAnExecutableGivenByItsPathInsteadOfOpeningIt) {
    ScriptFolder folder;
    auto opener = std::make_shared<FakeDocumentOpener>();
    FakeWindowMinimizer minimizer;

    // Unquoted, blank and all: the whole text names the program.
    CommandLauncher::CommandThread({folder.Script()}, *opener, minimizer);

    EXPECT_EVENTUALLY(folder.MarkerWritten());
    // The process id and the before/after word.
    EXPECT_EQ(folder.MarkerLines().size(), 2); // no arguments
    EXPECT_TRUE(opener->Opened().isEmpty());
}

TEST(CommandLauncherTest, OpensDocumentsFoldersAndUrlsWithTheDesktop) {
    QTemporaryDir dir;
    const QString document = dir.filePath("my notes.txt");
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QDir(dir.path()).mkdir("sub folder");
    const QString folder = dir.filePath("sub folder");

    // A path with a blank is opened whole even without quotes; with quotes and outer blanks, the
    // opener receives the bare path.
    const struct {
        QString command;
        QString opened;
    } cases[] = {
        {document, document},
        {QString(" \"%1\" ").arg(document), document},
        {folder, folder},
        {"https://example.invalid/x", "https://example.invalid/x"},
        {"mailto:someone@example.invalid", "mailto:someone@example.invalid"},
    };
    // New fakes for each case, so the opened list holds that case alone.
    for (const auto& c : cases) {
        FakeDocumentOpener opener;
        FakeWindowMinimizer minimizer;
        CommandLauncher::CommandThread({c.command}, opener, minimizer);
        EXPECT_EQ(opener.Opened(), QStringList{c.opened}) << c.command.toStdString();
    }
}

TEST(CommandLauncherTest, ADocumentToRunMinimizedHasTheOpenersWindowsMinimized) {
    QTemporaryDir dir;
    const QString document = dir.filePath("notes.txt");
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const QString& command : {document, QStringLiteral("https://example.invalid/")}) {
        // The opener reports success and 4242 as its process id. The number can be arbitrary,
        // since the fake minimizer only records it.
        FakeDocumentOpener opener(true, 4242);
        FakeWindowMinimizer minimizer;
        CommandLauncher::CommandThread({command, true}, opener, minimizer);
        // Fatal, because the next line indexes the first call.
        ASSERT_EQ(minimizer.WindowsOfCalls().size(), 1u) << command.toStdString();
        EXPECT_EQ(minimizer.WindowsOfCalls()[0].Pid, 4242);

        // Not asked to, or no process of ours to watch: nothing is minimized.
        FakeWindowMinimizer untouched;
        CommandLauncher::CommandThread({command, false}, opener, untouched);
        FakeDocumentOpener withoutProcess(true, 0);
        CommandLauncher::CommandThread({command, true}, withoutProcess, untouched);
        EXPECT_TRUE(untouched.WindowsOfCalls().empty());
    }
}

TEST(CommandLauncherTest, MinimizesOthersBeforeTheCommandAndTheStartedProgramAfter) {
    {
        FakeDocumentOpener opener;
        FakeWindowMinimizer minimizer;
        CommandLauncher::CommandThread({"https://example.invalid/", false, true}, opener,
                                       minimizer);
        // The fakes' call numbers can be compared with each other; the opener's higher number
        // proves that it was called later.
        EXPECT_GT(minimizer.OthersCall(), 0);
        EXPECT_GT(opener.LastCall(), minimizer.OthersCall());
    }

    ScriptFolder folder;
    auto opener = std::make_shared<FakeDocumentOpener>();
    // Minimizing the others creates the flag file that the script looks for, so its second line
    // tells which came first. The lambda refers to the folder, which is declared earlier and
    // therefore outlives it.
    auto minimizer = std::make_shared<FakeWindowMinimizer>([&folder] {
        QFile flag(folder.Path("others-minimized"));
        EXPECT_TRUE(flag.open(QIODevice::WriteOnly));
    });
    CommandLauncher launcher(opener, minimizer);
    const QString command = QString(R"("%1" x)").arg(folder.Script());
    ASSERT_TRUE(launcher.StartCommandThread(TaskWithCommand(command, true, true)));

    EXPECT_EVENTUALLY(folder.MarkerWritten());
    const QStringList lines = folder.MarkerLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "after");
    // Waited for separately, as the marker may appear before the launcher asks for the program's
    // windows.
    EXPECT_EVENTUALLY(!minimizer->WindowsOfCalls().empty());
    const auto calls = minimizer->WindowsOfCalls();
    ASSERT_EQ(calls.size(), 1u);
    // The script's own process id must be the one passed on; a shell started in between would give
    // a different number.
    EXPECT_EQ(calls[0].Pid, lines[0].toLongLong());
    EXPECT_EQ(calls[0].WithinMs, 5000);
}

TEST(CommandLauncherTest, ACommandThatStartsNowhereIsOnlyLogged) {
    // Declared first and so destroyed last, after the launcher.
    CommandLog log;
    auto opener = std::make_shared<FakeDocumentOpener>();
    auto minimizer = std::make_shared<FakeWindowMinimizer>();
    CommandLauncher launcher(opener, minimizer);

    // A missing program, an unclosed quote and a blank line all return true from
    // StartCommandThread: the result says nothing about whether the command could run. The URL is
    // only an argument here, so it is not opened.
    for (const QString command :
         {"/nonexistent/program https://example.invalid/", "'unclosed", "   "})
        EXPECT_TRUE(launcher.StartCommandThread(TaskWithCommand(command, true)));

    // One message per command; once all three are in, the checks below cannot run too early.
    EXPECT_EVENTUALLY(log.Messages().size() == 3);
    EXPECT_TRUE(opener->Opened().isEmpty());
    EXPECT_TRUE(minimizer->WindowsOfCalls().empty());
}

TEST(CommandLauncherTest, AFileTheDesktopRefusesIsTriedAsACommandLine) {
    CommandLog log;
    QTemporaryDir dir;
    const QString document = dir.filePath("notes.txt");
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // False makes the opener refuse, though it still records the request.
    FakeDocumentOpener opener(false);
    FakeWindowMinimizer minimizer;
    CommandLauncher::CommandThread({document}, opener, minimizer);

    EXPECT_EQ(opener.Opened(), QStringList{document});
    EXPECT_EQ(log.Messages().size(), 1); // not executable, so it cannot start either
}

} // namespace

// The command line against the real program on a private session bus, and against the task
// file when no copy runs.
#include "AppTitle.h"
#include "CalDavClient.h"
#include "ControlBus.h"
#include "DateTimeConversion.h"
#include "PrivateBus.h"
#include "ProgramHome.h"
#include "RadicaleServer.h"
#include "TaskFile.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>
#include <vector>

namespace {

// The task file keeps times to about a second.
constexpr double kSecond = 1.0 / 86400;

// Finish uses the same -1 for a process that crashed or was killed, so such an end cannot be
// mistaken for one of the exit codes the tests expect.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// What the program said on the bus with its TaskChanged signal, in order.
class ChangeRecorder : public QObject {
    Q_OBJECT

public:
    QStringList Seen;

public slots:
    // The parameters have to match the signal on the bus, an int and a string, since the
    // connection is made by this signature as text. Record(3, "added") appends "added 3".
    void Record(int id, const QString& change) {
        Seen << QStringLiteral("%1 %2").arg(change).arg(id);
    }
};

// A moment as --at takes it, `seconds` from now.
QString AtFromNow(int seconds) {
    // Local time, like --at itself. A negative value gives a moment in the past: -60 makes a task
    // that is already due when the program starts.
    return QDateTime::currentDateTime().addSecs(seconds).toString("yyyy-MM-ddTHH:mm:ss");
}

// Gives each test a home folder and a session bus of its own, so neither the user's tasks nor a
// copy already running can interfere. Cli runs one command to its end and StartProgram brings up
// the tray program; whether a command reaches the program or the task file depends on which of the
// two came first. SavedTasks and FileBytes read the disk directly, so they show what was really
// written and not what the program says.
class ProgramControl : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Home.MakeFolders());
        const QString started = Bus.Start();
        ASSERT_TRUE(started.isEmpty()) << started.toStdString();
    }

    void TearDown() override {
        // Reached after a failed ASSERT as well, when the program may still be running. Waiting
        // after the kill makes sure it has gone before the folder and the bus are taken down.
        for (auto& process : Processes)
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
    }

    QProcessEnvironment Environment() const {
        // Built up in layers: the system's environment, what the bus adds, what the home folder
        // adds, then the two values below. A later layer wins, so the user's own settings cannot
        // leak in where one of these sets the same name.
        QProcessEnvironment env =
            Home.Environment(Bus.Environment(QProcessEnvironment::systemEnvironment()));
        // Lets the tray program run on a machine without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LC_ALL", "C.UTF-8");
        return env;
    }

    QString Data(const QString& name = {}) const {
        return name.isEmpty() ? Home.filePath("data") : Home.filePath("data/" + name);
    }

    // The tray program, answering on the bus.
    QProcess& StartProgram() {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(Environment());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(MINDLARK_EXE, {"--data-dir", Data()});
        EXPECT_TRUE(process->waitForStarted(10000));
        // Stored before the wait for the bus name, so that TearDown ends the program even when it
        // does not get that far.
        Processes.push_back(std::move(process));
        // A process that has started does not answer yet. Without this wait a command sent right
        // afterwards might find no copy on the bus and work on the file instead.
        EXPECT_TRUE(Bus.WaitForOwner(QString::fromUtf8(AppId)))
            << "the program did not take its bus name";
        // The vector holds pointers, so this reference stays valid when another process is added
        // and the vector grows.
        return *Processes.back();
    }

    // Returns without waiting, so several commands can run at the same time. The caller owns the
    // process and has to pass it to Finish to get its result.
    std::unique_ptr<QProcess> StartCli(const QStringList& arguments) const {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(Environment());
        process->start(MINDLARK_EXE, arguments);
        return process;
    }

    static Outcome Finish(QProcess& process) {
        EXPECT_TRUE(process.waitForFinished(30000));
        // After a crash exitCode() has no meaning, so the exit status is asked first.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // The temporary pointer lives until the end of the whole expression, so the process still
    // exists while Finish reads its output.
    Outcome Cli(const QStringList& arguments) const { return Finish(*StartCli(arguments)); }

    // `add` with the data folder of this test.
    Outcome Add(QStringList arguments) const {
        // The list is taken by value, so the caller's own stays as it was. The folder matters when
        // no program runs; otherwise the task goes to the running copy, which was started on the
        // same folder.
        arguments.prepend("add");
        arguments << "--data-dir" << Data();
        return Cli(arguments);
    }

    // Loads the file with the program's own reader but in this process. Tests that want the final
    // state first let the program quit and wait for its end.
    TaskList SavedTasks() const {
        TaskList tasks;
        TaskFile file(Data());
        EXPECT_TRUE(file.LoadTasks(tasks, 0.0).ok);
        return tasks;
    }

    // The pointer belongs to the list passed in and is valid as long as that list lives, so
    // callers keep the TaskList in a variable. With equal names the first one is returned.
    static const TTask* Named(const TaskList& tasks, const std::string& name) {
        for (const auto& task : tasks)
            if (task->Name == name)
                return task.get();
        return nullptr;
    }

    QByteArray FileBytes(const QString& name) const {
        QFile file(Data(name));
        // A missing file gives empty bytes, just like an empty one. A test that compares before
        // and after should therefore make sure that there was something before.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Runs `arguments` until it succeeds: a reminder opens at the program's next tick.
    Outcome UntilDone(const QStringList& arguments) const {
        // The last outcome is kept outside the loop, so that after a timeout the message can show
        // why the final attempt was refused.
        Outcome last;
        const bool done = QTest::qWaitFor(
            [&] {
                last = Cli(arguments);
                return last.exitCode == 0;
            },
            30000);
        EXPECT_TRUE(done) << arguments.join(' ').toStdString() << ": " << last.err.toStdString();
        return last;
    }

    // Members are destroyed from the last to the first: the processes, then the bus, then the home
    // folder. Declaring them in another order could remove the folder or the bus under a process
    // that still uses it.
    ProgramHome Home;
    PrivateBus Bus{QStringLiteral("control-test-bus")};
    std::vector<std::unique_ptr<QProcess>> Processes;
};

TEST_F(ProgramControl, AddWhileRunningSavesAtOnceAndTheTaskOutlivesQuit) {
    ASSERT_EQ(Add({"Existing", "--at", "2030-01-01T08:00"}).exitCode, 0); // no copy yet
    QProcess& program = StartProgram();

    const Outcome added = Add({"Call Anna", "--at", "2030-01-02T09:30", "--text", "one\ntwo",
                               "--repeat", "2 hours", "--hot", "30 minutes"});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    // The task added before the start got ID 0 in the file, so the first one the program adds
    // itself is 1.
    EXPECT_EQ(added.out, "1\n");
    EXPECT_TRUE(FileBytes("tasks.dat").contains("Name=Call Anna")) << "not saved at once";

    // Sent without --data-dir: a running program already knows its folder. The time comes with
    // seconds and in the "--at=" form.
    const Outcome json = Cli({"add", "Water plants", "--at=2030-01-03T07:00:30", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    EXPECT_EQ(json.out, "{\"id\": 2}\n");

    const Outcome quit = Cli({"quit"});
    EXPECT_EQ(quit.exitCode, 0) << quit.err.toStdString();
    // While the program ends: no longer on the bus, so the task waits for the lock and goes
    // into the file the program leaves.
    const Outcome late = Add({"After quit", "--at", "2030-01-04T07:00"});
    EXPECT_EQ(late.exitCode, 0) << late.err.toStdString();
    EXPECT_EQ(late.out, "3\n");
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);

    const TaskList tasks = SavedTasks();
    ASSERT_EQ(tasks.size(), 4u);
    EXPECT_NE(Named(tasks, "After quit"), nullptr);
    const TTask* anna = Named(tasks, "Call Anna");
    ASSERT_NE(anna, nullptr);
    // The line break given as \n is stored as \r\n, the form the task file uses for text of
    // several lines.
    EXPECT_EQ(anna->Text, "one\r\ntwo");
    // Compared within a second rather than exactly, since the moment has been through the file.
    EXPECT_NEAR(anna->Start, EncodeDateTime(2030, 1, 2, 9, 30), kSecond);
    EXPECT_EQ(anna->CycleMode, 1);
    EXPECT_EQ(anna->Cycle_1, 1); // hours
    EXPECT_EQ(anna->Cycle_2, 2);
    EXPECT_EQ(anna->ToHotDesc, "30 minutes");
    EXPECT_EQ(anna->Sound, "<< Default >>");
    const TTask* plants = Named(tasks, "Water plants");
    ASSERT_NE(plants, nullptr);
    EXPECT_NEAR(plants->Start, EncodeDateTime(2030, 1, 3, 7, 0, 30), kSecond);
    EXPECT_EQ(plants->CycleMode, 0);
    EXPECT_EQ(plants->ToHotDesc, "1 day");
    // The names are in alphabetical order and not in the order of adding: "After quit" came last
    // and stands first.
    EXPECT_EQ(FileBytes("names.dat"), "After quit\r\nCall Anna\r\nExisting\r\nWater plants\r\n");
}

TEST_F(ProgramControl, AddWithoutProgramWritesTheTaskFileAndNames) {
    const Outcome first = Add({"First", "--at", "2030-05-01T10:00"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // IDs start at 0 in an empty folder, and the next command goes on from what it finds in the
    // file.
    EXPECT_EQ(first.out, "0\n");
    const Outcome second = Add({"Second", "--at", "2030-05-01T11:00", "--repeat", "1 week"});
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(second.out, "1\n");

    const TaskList tasks = SavedTasks();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[1]->Name, "Second");
    EXPECT_EQ(tasks[1]->Cycle_1, 3); // weeks
    EXPECT_EQ(FileBytes("names.dat"), "First\r\nSecond\r\n");
    EXPECT_FALSE(QFile::exists(Home.filePath("runtime/MindlarkMutex-%1.socket").arg(::getuid())))
        << "the command line only takes the lock; it never listens as a running copy";
}

TEST_F(ProgramControl, AddsStartedTogetherWithoutProgramAllLandWithDistinctIds) {
    // Writers that interleave lose tasks only now and then: a few rounds show it reliably.
    constexpr int kRounds = 3;
    constexpr int kWriters = 4;
    for (int round = 0; round < kRounds; ++round) {
        // All the writers of a round are started before any is waited for; waiting inside the
        // first loop would run them one after another and test nothing.
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int i = 0; i < kWriters; ++i)
            writers.push_back(StartCli({"add", QString("Writer %1.%2").arg(round).arg(i), "--at",
                                        "2030-06-01T12:00", "--data-dir", Data()}));
        // Two writers that were given the same ID collapse into one entry, so a duplicate shows as
        // a set that is too small.
        std::set<QString> ids;
        for (auto& writer : writers) {
            const Outcome run = Finish(*writer);
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            ids.insert(run.out);
        }
        std::set<QString> expected;
        // IDs go on from round to round: round 1 expects 4, 5, 6 and 7. Comparing sets leaves open
        // which writer got which number, since that depends on who took the lock first.
        for (int i = 0; i < kWriters; ++i)
            expected.insert(QString::number(round * kWriters + i) + "\n");
        EXPECT_EQ(ids, expected) << "round " << round;
    }
    // The printed IDs alone do not prove that a task was kept, because a later writer could have
    // replaced the file with an older list. So all 12 names are looked up in the final file.
    const TaskList tasks = SavedTasks();
    ASSERT_EQ(tasks.size(), size_t(kRounds * kWriters));
    for (int round = 0; round < kRounds; ++round)
        for (int i = 0; i < kWriters; ++i)
            EXPECT_NE(Named(tasks, QString("Writer %1.%2").arg(round).arg(i).toStdString()),
                      nullptr);
}

// The answers go through the reminder's own rules.
TEST_F(ProgramControl, ExportAndImportWithoutProgramCarryTasksAndSkipWhatIsThere) {
    ASSERT_EQ(Add({"Weekly review", "--at", "2030-05-03T16:00", "--repeat", "1 week"}).exitCode, 0);
    ASSERT_EQ(Add({"Dentist", "--at", "2030-06-10T09:15", "--text", "bring card"}).exitCode, 0);
    const QString calendar = Home.filePath("out.ics");
    const Outcome exported = Cli({"export", "--data-dir", Data(), calendar});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    const QByteArray before = FileBytes("tasks.dat");

    // Importing into the book the tasks came from adds nothing and says so.
    const Outcome again = Cli({"import", "--data-dir", Data(), calendar});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    // The answer names each task that was skipped, while the exit code stays 0: finding everything
    // already there is not an error.
    EXPECT_EQ(again.out, "imported 0 tasks\nWeekly review: already there\n"
                         "Dentist: already there\n");
    // Compared byte by byte, so even a rewrite with the same tasks in a different form would be
    // noticed.
    EXPECT_EQ(FileBytes("tasks.dat"), before);

    // Into an empty folder: the same tasks, UIDs included.
    const QString other = Home.filePath("other");
    const Outcome imported = Cli({"import", "--data-dir", other, calendar});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, "imported 2 tasks\n");
    QFile names(QDir(other).filePath("names.dat"));
    ASSERT_TRUE(names.open(QIODevice::ReadOnly)) << "names not remembered";
    EXPECT_EQ(names.readAll(), "Dentist\r\nWeekly review\r\n");
    TaskList copies;
    ASSERT_TRUE(TaskFile(other).LoadTasks(copies, 0.0).ok);
    const TaskList originals = SavedTasks();
    ASSERT_EQ(copies.size(), 2u);
    // Copy and original are compared at the same index, so the import has to keep the order of the
    // calendar file, and the export that of the book.
    for (size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(copies[i]->UID, originals[i]->UID);
        EXPECT_EQ(copies[i]->Name, originals[i]->Name);
        EXPECT_EQ(copies[i]->Text, originals[i]->Text);
        // No tolerance here: the start has to come through the calendar file as exactly the same
        // number.
        EXPECT_EQ(copies[i]->Start, originals[i]->Start);
        EXPECT_EQ(copies[i]->CycleMode, originals[i]->CycleMode);
        EXPECT_EQ(copies[i]->Cycle_1, originals[i]->Cycle_1);
    }
}

TEST_F(ProgramControl, ImportOfABrokenOrMissingFileChangesNothing) {
    ASSERT_EQ(Add({"Kept", "--at", "2030-01-01T08:00"}).exitCode, 0);
    const QByteArray before = FileBytes("tasks.dat");
    const Outcome broken = Cli({"import", "--data-dir", Data(),
                                QStringLiteral(MINDLARK_TEST_DATA "/ical/broken-time.ics")});
    // The two exit codes separate the causes: 2 for a file that was read but holds something
    // wrong, with the line named, and 1 for a file that cannot be opened or written.
    EXPECT_EQ(broken.exitCode, 2);
    EXPECT_TRUE(broken.err.contains("line 5: ")) << broken.err.toStdString();
    const Outcome missing = Cli({"import", "--data-dir", Data(), Home.filePath("none.ics")});
    EXPECT_EQ(missing.exitCode, 1);
    const Outcome unwritable = Cli({"export", "--data-dir", Data(), Home.filePath("no/dir/x.ics")});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_EQ(FileBytes("tasks.dat"), before);
}

TEST_F(ProgramControl, ImportWhileRunningGoesToTheProgram) {
    ASSERT_EQ(Add({"Existing", "--at", "2030-01-01T08:00"}).exitCode, 0);
    QProcess& program = StartProgram();
    // No --data-dir is given, so the task found in this test's folder afterwards can only have
    // come through the running program.
    const Outcome imported =
        Cli({"import", QStringLiteral(MINDLARK_TEST_DATA "/ical/monthly-2mo.ics")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, "imported 1 task\nClub: became a one-time task (this program cannot "
                            "repeat BYDAY=2MO)\n");
    EXPECT_TRUE(FileBytes("tasks.dat").contains("UID=second-monday@test")) << "not saved at once";
    const Outcome broken =
        Cli({"import", QStringLiteral(MINDLARK_TEST_DATA "/ical/broken-end.ics")});
    // A fault the running program finds gives the same exit code and line number as one found
    // without it, so a caller need not know which of the two did the work.
    EXPECT_EQ(broken.exitCode, 2);
    EXPECT_TRUE(broken.err.contains("line 7: ")) << broken.err.toStdString();
    ASSERT_EQ(Cli({"quit"}).exitCode, 0);
    ASSERT_TRUE(program.waitForFinished(15000));
    // "Existing" and the one imported task; the broken file added nothing.
    EXPECT_EQ(SavedTasks().size(), 2u);
}

TEST_F(ProgramControl, SyncWithoutProgramCarriesTasksBetweenTwoDataFolders) {
    RadicaleServer server(QStringLiteral("ann"), QStringLiteral("right password"));
    const QString started = server.Start();
    ASSERT_TRUE(started.isEmpty()) << started.toStdString();
    QUrl collection;
    const QString made = server.CreateCalendar(QStringLiteral("tasks"), collection);
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    ASSERT_EQ(Add({"Water the plants", "--at", "2030-05-03T16:00", "--repeat", "3 days"}).exitCode,
              0);
    const QString other = Home.filePath("laptop");
    auto sync = [&](const QString& folder, const QString& password) {
        // StartCli cannot be used, as this process needs one variable more. The password goes
        // through the environment and not the arguments, which other users of the machine could
        // see in the process list.
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = Environment();
        env.insert("MINDLARK_SYNC_PASSWORD", password);
        process->setProcessEnvironment(env);
        process->start(MINDLARK_EXE, {"sync", "--data-dir", folder, "--url", collection.toString(),
                                      "--user", "ann"});
        return Finish(*process);
    };

    const Outcome refused = sync(Data(), "wrong password");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.startsWith("mindlark: sync failed: the server refused the user name "
                                       "or password"))
        << refused.err.toStdString();
    EXPECT_EQ(refused.err.count('\n'), 1) << "one line";
    // The password that was tried must not turn up in the message, which may end in a log.
    EXPECT_FALSE(refused.err.contains("wrong password"));

    // The order counts: the first round puts the task on the server, the second fetches it into
    // the empty folder. The other way round, the second folder would find nothing to fetch.
    for (const QString& folder : {Data(), other}) {
        const Outcome done = sync(folder, "right password");
        EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
    }
    TaskList copies;
    ASSERT_TRUE(TaskFile(other).LoadTasks(copies, 0.0).ok);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->Name, "Water the plants");
    // The same UID on both sides shows that the task travelled as itself and was not created anew,
    // which would make it a duplicate in the next round.
    EXPECT_EQ(copies[0]->UID, SavedTasks()[0]->UID);
    EXPECT_EQ(copies[0]->Cycle_1, SavedTasks()[0]->Cycle_1);

    // With the server gone the round has to fail with exit code 1 and name the host it could not
    // reach.
    server.Stop();
    const Outcome down = sync(other, "right password");
    EXPECT_EQ(down.exitCode, 1);
    EXPECT_TRUE(down.err.contains("cannot reach 127.0.0.1")) << down.err.toStdString();
}

// A server that lost every task: the round refuses to follow it, says how to let it through,
// and with --allow-removals moves the tasks to the Trash rather than deleting them.
TEST_F(ProgramControl, SyncRefusesAMassRemovalUntilAllowed) {
    RadicaleServer server(QStringLiteral("ann"), QStringLiteral("pw"));
    const QString started = server.Start();
    ASSERT_TRUE(started.isEmpty()) << started.toStdString();
    QUrl collection;
    const QString made = server.CreateCalendar(QStringLiteral("tasks"), collection);
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    for (const char* name : {"One", "Two", "Three", "Four"})
        ASSERT_EQ(Add({name, "--at", "2030-05-03T16:00"}).exitCode, 0);
    auto sync = [&](const QStringList& more) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = Environment();
        env.insert("MINDLARK_SYNC_PASSWORD", "pw");
        process->setProcessEnvironment(env);
        process->start(MINDLARK_EXE, QStringList{"sync", "--data-dir", Data(), "--url",
                                                 collection.toString(), "--user", "ann"} +
                                         more);
        return Finish(*process);
    };
    // This first round is what makes the four tasks count as synced. Without it their absence on
    // the server would mean that they still have to be sent there.
    ASSERT_EQ(sync({}).exitCode, 0);
    // A client of its own deletes the tasks directly on the server, so the program learns of it
    // only when it compares in its next round.
    CalDavClient wiper(CalDavOptions{collection, "ann", "pw"});
    const auto listed = wiper.Changes({});
    ASSERT_TRUE(std::holds_alternative<CalDavListing>(listed));
    for (const auto& [href, etag] : std::get<CalDavListing>(listed).changed)
        ASSERT_TRUE(std::holds_alternative<CalDavWrite>(wiper.Delete(href, {})));

    const Outcome refused = sync({});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.startsWith("mindlark: sync: the server no longer has 4 of the 4 "
                                       "synced tasks"))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("--allow-removals"));
    // The refusal must leave the book as it was: not one of the tasks may have gone to the Trash.
    for (const auto& task : SavedTasks())
        EXPECT_FALSE(task->Removed) << task->Name;

    const Outcome allowed = sync({"--allow-removals"});
    EXPECT_EQ(allowed.exitCode, 0) << allowed.err.toStdString();
    // The count comes first, because the loop below would pass on an empty list. It also shows
    // that the tasks are still in the file.
    ASSERT_EQ(SavedTasks().size(), 4u);
    for (const auto& task : SavedTasks())
        EXPECT_TRUE(task->Removed) << task->Name;
}

TEST_F(ProgramControl, SyncWhileRunningAsksTheProgram) {
    StartProgram();
    // Its settings have sync off: the answer comes from the program, not from a round here.
    const Outcome asked = Cli({"sync"});
    // Exit code 1 and not 2: the command was well formed, it is the program that declined.
    EXPECT_EQ(asked.exitCode, 1);
    // Only the first line: under load Qt's D-Bus thread may add a warning of its own as the
    // short-lived process ends ("Trying to construct an instance of an invalid type").
    EXPECT_EQ(asked.err.section('\n', 0, 0), "mindlark: sync is off") << asked.err.toStdString();
    ASSERT_EQ(Cli({"quit"}).exitCode, 0);
}

TEST_F(ProgramControl, AcceptAndPostponeAnswerTheOpenReminder) {
    // Due a minute ago: each fires at the program's first tick.
    ASSERT_EQ(Add({"Take pills", "--at", AtFromNow(-60)}).exitCode, 0);
    // IDs follow the order of adding, so "Take pills" is 0, "Stretch" is 1 and "Far away" is 2.
    // The commands below rely on that.
    ASSERT_EQ(Add({"Stretch", "--at", AtFromNow(-60)}).exitCode, 0);
    ASSERT_EQ(Add({"Far away", "--at", "2031-01-01T10:00"}).exitCode, 0);
    QProcess& program = StartProgram();

    // Tried again until it succeeds, because the reminder is not yet open when the program takes
    // its bus name. Until then the command fails and changes nothing.
    const Outcome accepted = UntilDone({"accept", "0"});
    ASSERT_EQ(accepted.exitCode, 0) << accepted.err.toStdString();
    EXPECT_TRUE(accepted.out.isEmpty());
    const Outcome postponed = UntilDone({"postpone", "1", "10 minutes"});
    ASSERT_EQ(postponed.exitCode, 0) << postponed.err.toStdString();
    // Taken after the command has returned, so it lies a little later than the moment the program
    // counted from. The limits below allow a minute either way; a minute is 1 / (24 * 60) of a
    // day.
    const TDateTime postponedAt = FromQDateTime(QDateTime::currentDateTime());

    // No reminder is open for these: answered already, or never due.
    for (const QStringList& arguments :
         {QStringList{"accept", "0"}, QStringList{"postpone", "2", "5 minutes"},
          QStringList{"accept", "77"}}) {
        const Outcome none = Cli(arguments);
        EXPECT_EQ(none.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(none.err.contains("no reminder of task")) << none.err.toStdString();
    }

    EXPECT_EQ(Cli({"show"}).exitCode, 0);
    // The file is read below, so the program is first told to quit and its end is awaited; what it
    // writes on its way out is then in place.
    ASSERT_EQ(Cli({"quit"}).exitCode, 0);
    ASSERT_TRUE(program.waitForFinished(15000));

    const TaskList tasks = SavedTasks();
    const TTask* pills = Named(tasks, "Take pills");
    const TTask* stretch = Named(tasks, "Stretch");
    ASSERT_NE(pills, nullptr);
    ASSERT_NE(stretch, nullptr);
    EXPECT_TRUE(pills->Ended || pills->Removed) << "an accepted single task is done";
    EXPECT_FALSE(stretch->Ended);
    EXPECT_GT(stretch->Activation, postponedAt + 9.0 / (24 * 60)) << "postponed by 10 minutes";
    EXPECT_LT(stretch->Activation, postponedAt + 11.0 / (24 * 60));
}

TEST_F(ProgramControl, BadInputExitsTwoAndWritesNothing) {
    ASSERT_EQ(Add({"Kept", "--at", "2030-01-01T08:00"}).exitCode, 0);
    const QByteArray tasks = FileBytes("tasks.dat");
    const QByteArray names = FileBytes("names.dat");
    // FileBytes also gives empty bytes for a missing file, so without this check the comparison at
    // the end could pass on two empty results.
    ASSERT_FALSE(tasks.isEmpty());

    // No program runs in this test, yet the rows for accept, postpone and show expect 2 and not
    // the 1 of "not running". The arguments therefore have to be checked before the program is
    // looked for. Among the rows are a space in place of the T, a repeat of 0 days, and an ID too
    // large for 32 bits.
    const QStringList cases[] = {
        {"add", "T", "--at", "2030-02-30T10:00"},
        {"add", "T", "--at", "2030-01-01 10:00"},
        {"add", "T", "--at", "tomorrow"},
        {"add", "T"},
        {"add", "T", "--at"},
        {"add", "--at", "2030-01-01T10:00"},
        {"add", "T", "--at", "2030-01-01T10:00", "--repeat", "15 fortnights"},
        {"add", "T", "--at", "2030-01-01T10:00", "--repeat", "0 days"},
        {"add", "T", "--at", "2030-01-01T10:00", "--repeat", "daily"},
        {"add", "T", "--at", "2030-01-01T10:00", "--hot", "soon"},
        {"add", "T", "--at", "2030-01-01T10:00", "--hot", "x days"},
        {"add", "T", "--at", "2030-01-01T10:00", "--colour", "red"},
        {"add", "", "--at", "2030-01-01T10:00"},
        {"accept", "abc"},
        {"accept", "-1"},
        {"accept", "99999999999"},
        {"postpone", "0", "later"},
        {"postpone", "0", ""},
        {"postpone", "0"},
        {"show", "now"},
    };
    // Each row is copied, because the folder is added to it. Without the folder an add that was
    // accepted by mistake would write somewhere else and the comparison at the end would miss it.
    for (QStringList arguments : cases) {
        if (arguments.first() == "add")
            arguments << "--data-dir" << Data();
        const Outcome run = Cli(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        // One line break means one line of message, without the usage text that follows an unknown
        // subcommand.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
    EXPECT_EQ(FileBytes("tasks.dat"), tasks);
    EXPECT_EQ(FileBytes("names.dat"), names);
}

// Only the same user reaches the session bus, but a caller other than the command line
// gets every argument checked all the same.
TEST_F(ProgramControl, TheBusInterfaceChecksEveryArgument) {
    ASSERT_EQ(Add({"Kept", "--at", "2030-01-01T08:00"}).exitCode, 0);
    QProcess& program = StartProgram();
    const QByteArray tasks = FileBytes("tasks.dat");
    const QString invalid = QString::fromUtf8(AppId) + ".Error.InvalidArgument";
    const QString noReminder = QString::fromUtf8(AppId) + ".Error.NoReminder";
    // The command line would refuse most of these itself, so they are sent to the bus directly.
    // "Accept 0" is well formed and fails for another reason: the task exists but has no open
    // reminder. In the last row the number of arguments fits no method, so the error is the
    // general one of D-Bus.
    const struct {
        const char* method;
        QVariantList arguments;
        QString error;
    } cases[] = {
        {"AddTask", {"T", "2030-13-01T10:00", "", "", "1 day"}, invalid},
        {"AddTask", {"T", "2030-01-01T10:00", "", "1 fortnight", "1 day"}, invalid},
        {"AddTask", {"T", "2030-01-01T10:00", "", "", "whenever"}, invalid},
        {"AddTask", {"", "2030-01-01T10:00", "", "", "1 day"}, invalid},
        {"AddTask", {"A\nB", "2030-01-01T10:00", "", "", "1 day"}, invalid},
        {"Accept", {-5}, invalid},
        {"Postpone", {0, ""}, invalid}, // an empty postponement would accept
        {"Postpone", {0, "later"}, invalid},
        {"Accept", {0}, noReminder},
        {"AddTask", {"T", "2030-01-01T10:00"}, "org.freedesktop.DBus.Error.UnknownMethod"},
    };
    const QDBusConnection bus = Bus.Connection();
    for (const auto& c : cases) {
        // The object path is the bus name with its dots turned into slashes and one slash in
        // front, and the interface is the bus name with ".Control" added.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromUtf8(AppId), "/" + QString::fromUtf8(AppId).replace('.', '/'),
            QString::fromUtf8(AppId) + ".Control", c.method);
        call.setArguments(c.arguments);
        // Blocks until the reply arrives, for 15 seconds at most. A timeout is an error message
        // too, so the error name has to be compared as well.
        const QDBusMessage reply = bus.call(call, QDBus::Block, 15000);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.method;
        EXPECT_EQ(reply.errorName(), c.error)
            << c.method << ": " << reply.errorMessage().toStdString();
        EXPECT_FALSE(reply.errorMessage().isEmpty()) << c.method;
    }
    EXPECT_EQ(FileBytes("tasks.dat"), tasks);
    ASSERT_EQ(Cli({"quit"}).exitCode, 0);
    EXPECT_TRUE(program.waitForFinished(15000));
}

TEST_F(ProgramControl, CommandsForTheProgramSayItIsNotRunning) {
    for (const QStringList& arguments :
         {QStringList{"accept", "0"}, QStringList{"postpone", "0", "10 minutes"},
          QStringList{"show"}, QStringList{"quit"}}) {
        const Outcome run = Cli(arguments);
        EXPECT_EQ(run.exitCode, 1) << arguments.join(' ').toStdString();
        // Compared whole, since all four commands have to give the same single line.
        EXPECT_EQ(run.err, "mindlark: Mindlark is not running\n");
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST_F(ProgramControl, HelpVersionAndUnknownSubcommands) {
    const Outcome help = Cli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage:\n")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("mindlark add NAME --at T"));
    // Help that was asked for goes to standard output with exit code 0, so it can be piped into a
    // pager; standard error stays empty.
    EXPECT_TRUE(help.err.isEmpty());

    // A subcommand's own usage, on standard output as well.
    const Outcome add = Cli({"add", "--help"});
    EXPECT_EQ(add.exitCode, 0);
    EXPECT_TRUE(add.out.startsWith("Usage: mindlark add NAME --at T")) << add.out.toStdString();
    EXPECT_TRUE(add.out.contains("\n  --repeat \"COUNT UNIT\"\n"));
    EXPECT_TRUE(add.err.isEmpty());

    const Outcome version = Cli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QString::fromUtf8(ApplicationTitle) + "\n"); // "Mindlark <version>"

    const Outcome unknown = Cli({"frobnicate"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.out.isEmpty());
    // An unknown subcommand is the one refusal here that is followed by the usage, because the
    // user may not know which subcommands there are.
    EXPECT_TRUE(unknown.err.startsWith("mindlark: unknown subcommand 'frobnicate'\nUsage:\n"))
        << unknown.err.toStdString();
    // A request for help does not excuse an unknown subcommand: there is no usage to show for it,
    // so the exit code remains 2.
    EXPECT_EQ(Cli({"frobnicate", "--help"}).exitCode, 2);
}

} // namespace

// Scripts follow the tasks on the bus: each change the program makes, whoever asked for it,
// goes out once as TaskChanged.
TEST_F(ProgramControl, EveryChangeOfATaskIsSignalledOnTheBus) {
    QProcess& program = StartProgram();
    ChangeRecorder changes;
    // Connected before the first command, since a signal sent earlier would be lost. The slot is
    // given as text and looked up at run time, so a signature that does not match makes connect
    // return false.
    ASSERT_TRUE(Bus.Connection().connect(ControlBus::ServiceName(), ControlBus::ObjectPath(),
                                         ControlBus::InterfaceName(), ControlBus::TaskChanged,
                                         &changes, SLOT(Record(int, QString))));
    ASSERT_EQ(Cli({"add", "Call Anna", "--at", "2030-01-02T09:30"}).exitCode, 0);
    ASSERT_EQ(Cli({"import", QStringLiteral(MINDLARK_TEST_DATA "/ical/three-ways.ics")}).exitCode,
              0);
    // The signals are delivered by this process's event loop, which qWaitFor keeps running; a
    // plain sleep would not let them in.
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes.Seen.size() >= 5; }, 15000));
    // One signal for the added task and four for the imported ones, with the IDs 0 to 4 in the
    // order of adding. Comparing the whole list also fails if a change was reported twice in
    // between.
    EXPECT_EQ(changes.Seen, QStringList({"added 0", "added 1", "added 2", "added 3", "added 4"}));
    ASSERT_EQ(Cli({"quit"}).exitCode, 0);
    ASSERT_TRUE(program.waitForFinished(15000));
}

#include "ControlCommandsTest.moc"

// Runs the real program's subcommands on a fixture folder.
#include "DateTimeConversion.h"
#include "storage/TaskFileFormat.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <vector>

// Starts the built program as a separate process and judges it from outside, by its exit code, its
// two output streams and the files it leaves. Most tests go through one helper that runs a command
// to its end in a fixed locale, and pass --now so that the results do not depend on the day of the
// run. They read a fixture folder, which must stay unchanged, or a temporary one they fill
// themselves. The memory test starts its process with posix_spawn instead, handing on this
// environment, because it needs the resource usage that wait4 returns.
extern char** environ;

namespace {

const QString Fixture = QStringLiteral(MINDLARK_TEST_DATA "/cli");
const QString Now = QStringLiteral("2024-05-15T12:00");

struct Outcome {
    // Starts as -1, which no normal exit gives, so a value that was not filled in cannot pass for
    // success.
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome Mindlark(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The table shows dates in the user's locale. Fixing it here lets a test format the expected
    // text with the same locale on any machine.
    env.insert("LC_ALL", "en_GB.UTF-8");
    process.setProcessEnvironment(env);
    process.start(MINDLARK_EXE, arguments);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return an Outcome.
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Name, size and content hash of every entry, to show that nothing was written.
QStringList Snapshot(const QString& folder) {
    QStringList entries;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // A folder, or a file that cannot be opened, keeps an empty hash and is compared by name
        // and size. Subfolders are listed but not entered.
        QFile file(info.filePath());
        QByteArray hash;
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        entries << info.fileName() + " " + QString::number(info.size()) + " " + hash;
    }
    return entries;
}

TEST(CommandLine, ListAsJsonRecomputesActivationsAndKeepsFileOrder) {
    const QStringList before = Snapshot(Fixture);
    const Outcome run = Mindlark({"list", "--data-dir", Fixture, "--now", Now, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Snapshot(Fixture), before);

    const QJsonArray tasks = QJsonDocument::fromJson(run.out.toUtf8()).array();
    // The rows below are reached by index, so a wrong count has to stop the test here. Output that
    // is not valid JSON also ends here, as an empty array.
    ASSERT_EQ(tasks.size(), 4);
    const QJsonObject daily = tasks[0].toObject();
    EXPECT_EQ(daily["ID"].toInt(), 0);
    EXPECT_EQ(daily["Name"].toString(), "Daily standup");
    EXPECT_EQ(daily["Text"].toString(), "Room 4\r\nBring notes");
    // The clock stands at noon on 15 May, after that day's 09:30, so the daily task comes due on
    // the 16th. That is a Thursday, so the rule against weekends moves nothing and WeekendShifted
    // stays false.
    EXPECT_EQ(daily["Activation"].toDouble(), EncodeDateTime(2024, 5, 16, 9, 30));
    EXPECT_EQ(daily["Cycle"].toString(), "every 1 day (no weekend)");
    EXPECT_EQ(daily["Hot"].toBool(), true);
    EXPECT_EQ(daily["WeekendShifted"].toBool(), false);
    EXPECT_EQ(daily["Accepted"].toDouble(), -1.0);
    EXPECT_EQ(daily["Sound"].toString(), "<< Default >>");

    // A decimal comma reads as well as a decimal point.
    EXPECT_EQ(tasks[1].toObject()["Start"].toDouble(), EncodeDateTime(2024, 5, 10, 18));
    EXPECT_EQ(tasks[1].toObject()["Ended"].toBool(), true);
    EXPECT_EQ(tasks[2].toObject()["Removed"].toBool(), true);
    EXPECT_EQ(tasks[2].toObject()["Hot"].toBool(), false);
    // A snoozed task keeps its stored activation.
    const QJsonObject snoozed = tasks[3].toObject();
    EXPECT_EQ(snoozed["Snoozed"].toBool(), true);
    // The number is a count of days whose fraction is the time: 0.5208333333 of a day is 12:30,
    // half an hour after the clock the test sets.
    EXPECT_EQ(snoozed["Activation"].toDouble(), 45427.5208333333);
    EXPECT_EQ(snoozed["ToHotDesc"].toString(), "2 hours");
    // Pins the number of fields, so one that is added to or dropped from the listing shows up even
    // if no line above looks at it.
    EXPECT_EQ(snoozed.keys().size(), 28);
}

TEST(CommandLine, ListAsTableShowsStates) {
    const Outcome run = Mindlark({"list", "--data-dir", Fixture, "--now", Now});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // One heading and the four tasks of the fixture, in the order of the file.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("ID  Name"));
    const QString when = FormatDateTime(EncodeDateTime(2024, 5, 16, 9, 30), QLocale("en_GB"));
    EXPECT_TRUE(lines[1].contains(when)) << lines[1].toStdString() << " / " << when.toStdString();
    EXPECT_TRUE(lines[1].endsWith("every 1 day (no weekend)  Hot")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith("ended"));
    EXPECT_TRUE(lines[3].endsWith("Trash"));
    EXPECT_TRUE(lines[4].endsWith("Hot"));
}

// At noon on the 15th the snoozed task, due at 12:30, comes before the standup on the 16th at
// 09:30. The second run is set after both of these times.
TEST(CommandLine, NextNamesTheComingTask) {
    const Outcome json = Mindlark({"next", "--data-dir", Fixture, "--now", Now, "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(json.out.toUtf8()).object()["Name"].toString(), "Call mum");

    // Once the snoozed reminder has passed it still is the coming task (overdue, reminded).
    const Outcome later = Mindlark({"next", "--data-dir", Fixture, "--now", "2024-05-16T10:00:30"});
    ASSERT_EQ(later.exitCode, 0);
    EXPECT_TRUE(later.out.contains("Call mum"));
}

// An empty result is told by exit code 1 with no output, so a script can test for it. For list an
// empty array is a normal answer with 0. The folder must still be empty afterwards: reading must
// not create files.
TEST(CommandLine, NextWithoutTasksExitsOneSilently) {
    QTemporaryDir empty;
    const Outcome run = Mindlark({"next", "--data-dir", empty.path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(QDir(empty.path()).isEmpty());

    const Outcome list = Mindlark({"list", "--data-dir", empty.path(), "--json"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(list.out.toUtf8()).array().size(), 0);
}

TEST(CommandLine, BadInputIsOneLineOnStderrAndExitTwo) {
    // A folder in place of the file fails to open for every user, whereas permission bits would
    // not stop a test that runs as root.
    QTemporaryDir broken;
    QDir(broken.path()).mkdir("tasks.dat"); // exists, but cannot be read as a file
    const QStringList cases[] = {
        {"list", "--data-dir", Fixture, "--now", "2024-13-01T10:00"},
        {"list", "--data-dir", Fixture, "--now", "2023-02-29T10:00"},
        {"list", "--data-dir", Fixture, "--now", "tomorrow"},
        {"list", "--data-dir", Fixture, "--verbose"},
        {"next", "--data-dir"},
        {"list", "--data-dir", broken.path()},
    };
    for (const QStringList& arguments : cases) {
        const Outcome run = Mindlark(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
}

// Runs the program with standard output into `outputPath` and returns its peak resident
// memory in KiB, or -1 when it did not exit with 0.
long PeakMemoryKiB(const QStringList& arguments, const QString& outputPath) {
    // The strings own the bytes that argv points into. All of them are added before the first
    // pointer is taken, because a growing vector moves its strings and would leave earlier
    // pointers dangling.
    std::vector<std::string> texts = {MINDLARK_EXE};
    for (const QString& argument : arguments)
        texts.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string output = outputPath.toStdString();
    // Descriptor 1 is opened on the file in the child, so the large listing needs no reader here.
    // With an undrained pipe the child would block once the pipe was full, and wait4 would not
    // return.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, MINDLARK_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly, so anything but 0 means there is no child to
    // wait for.
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

TEST(CommandLine, ListAsJsonOfManyTasksKeepsItsMemorySmall) {
    constexpr int Count = 100'000;
    TaskList tasks;
    tasks.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        // The day runs from 1 to 28, for i = 28 back to 1, so each date exists in January.
        auto task = std::make_unique<TTask>("Weekly team report #" + std::to_string(i),
                                            "Bring the signed contract\r\nAsk about the dates",
                                            EncodeDateTime(2020, 1, 1 + i % 28, 9, 15));
        task->ID = i;
        task->CycleMode = i % 2;
        task->Cycle_1 = 2;
        task->Cycle_2 = 1;
        task->Sound = "<< Default >>";
        tasks.push_back(std::move(task));
    }
    QTemporaryDir dir;
    QFile file(dir.filePath("tasks.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string text = FormatTaskFile(tasks, '.');
    ASSERT_EQ(file.write(text.data(), static_cast<qint64>(text.size())),
              static_cast<qint64>(text.size()));
    file.close();
    tasks.clear();

    const QString output = dir.filePath("list.json");
    const long peak =
        PeakMemoryKiB({"list", "--data-dir", dir.path(), "--now", Now, "--json"}, output);
    // A failed run gives -1, which would otherwise slip below the limit and pass.
    ASSERT_GT(peak, 0);
    // What the listing itself takes, over the program that only starts: the same 150 MiB in
    // a plain build (which starts in about 20 MiB), while a sanitizer's own start-up memory
    // does not count against it.
    const long start = PeakMemoryKiB({"--version"}, dir.filePath("version.txt"));
    ASSERT_GT(start, 0);
    EXPECT_LT(peak - start, 130 * 1024)
        << peak / 1024 << " MiB, of which " << start / 1024 << " MiB to start";

    // The whole list came out: the last task, then the end of the array.
    QFile json(output);
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    // The seek below goes back 1000 bytes from the end and needs a file longer than that.
    ASSERT_GT(json.size(), 1000);
    json.seek(json.size() - 1000);
    const QByteArray tail = json.readAll();
    EXPECT_TRUE(tail.contains("\"ID\": 99999,")) << tail.toStdString();
    EXPECT_TRUE(tail.endsWith("\n    }\n]\n"));
}

} // namespace

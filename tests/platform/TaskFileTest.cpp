/*
 * Checks saving and loading of the task file against a real temporary folder. Saves are compared
 * byte for byte with what the formatter produces, for the file itself and for the backup, which
 * must hold the content of the save before. Other tests put obstacles in the way, such as
 * leftovers, folders, a FIFO or links, and check that a save or load copes or fails without harm
 * to existing data. The last one checks what loading recomputes in the tasks.
 */
#include "TaskFile.h"

#include "storage/TaskFileFormat.h"
#include "task/DateTime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty, so a missing file fails a comparison with expected
// content.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Returns nothing because the ASSERT macros need a void function; the file is closed, and so
// written out, on return.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TaskList OneTask(const char* name) {
    TaskList tasks;
    auto task = std::make_unique<TTask>();
    task->ID = 0;
    task->Name = name;
    task->Start = EncodeDateTime(2024, 6, 1, 9, 30);
    // A new task gets a random UID: the same name gives the same bytes only with a fixed one.
    task->UID = std::string("uid-") + name;
    tasks.push_back(std::move(task));
    return tasks;
}

// Uses the same decimal separator as the system's, since the text depends on it and the test must
// hold under any locale.
QByteArray Expected(const TaskList& tasks) {
    return QByteArray::fromStdString(FormatTaskFile(tasks, TaskFile::SystemDecimalSeparator()));
}

class TaskFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QTemporaryDir dir;
    // A fixed time in place of the real clock, so the results of a load do not depend on the day
    // the test runs.
    const TDateTime now = EncodeDateTime(2024, 6, 10, 12, 0);
};

TEST_F(TaskFileTest, SaveWritesTheFileRefreshesTheBackupAndLeavesNoTemporary) {
    TaskFile file(dir.path() + "/"); // a trailing slash is fine
    const TaskList first = OneTask("first");
    ASSERT_TRUE(file.SaveTasks(first));
    EXPECT_EQ(ReadBytes(file.FilePath()), Expected(first));
    EXPECT_FALSE(QFile::exists(file.BackupPath())); // nothing to back up on the first save
    EXPECT_FALSE(QFile::exists(file.TempPath()));

    // From here on the backup trails by one save: after "second" it holds "first", after "third"
    // it holds "second".
    const TaskList second = OneTask("second");
    ASSERT_TRUE(file.SaveTasks(second));
    EXPECT_EQ(ReadBytes(file.FilePath()), Expected(second));
    EXPECT_EQ(ReadBytes(file.BackupPath()), Expected(first));

    const TaskList third = OneTask("third");
    ASSERT_TRUE(file.SaveTasks(third));
    EXPECT_EQ(ReadBytes(file.FilePath()), Expected(third));
    EXPECT_EQ(ReadBytes(file.BackupPath()), Expected(second));
    EXPECT_FALSE(QFile::exists(file.TempPath()));
}

TEST_F(TaskFileTest, SaveReplacesALeftoverTemporaryFile) {
    TaskFile file(dir.path());
    // Much longer than the new content, so a temporary file that was overwritten without being cut
    // would leave a tail of x in the result.
    WriteBytes(file.TempPath(), QByteArray(100000, 'x'));
    const TaskList tasks = OneTask("after a crash");
    ASSERT_TRUE(file.SaveTasks(tasks));
    EXPECT_EQ(ReadBytes(file.FilePath()), Expected(tasks));
    EXPECT_FALSE(QFile::exists(file.TempPath()));
}

TEST_F(TaskFileTest, FailedSaveLeavesTheFileUntouched) {
    TaskFile file(dir.path());
    // Differs from what the save would write, so an unchanged file can be told from a rewritten
    // one.
    const QByteArray old = "[Mindlark]\r\nVersion=1.0 beta 1\r\n\r\n[Task 0]\r\nName=old\r\n";
    WriteBytes(file.FilePath(), old);
    // The temporary file cannot be created where a folder of that name stands.
    ASSERT_TRUE(QDir(dir.path()).mkdir("tasks.dat$"));

    EXPECT_FALSE(file.SaveTasks(OneTask("new")));
    EXPECT_FALSE(file.errorString().isEmpty());
    EXPECT_EQ(ReadBytes(file.FilePath()), old);
}

TEST_F(TaskFileTest, SaveIntoAFolderThatIsAFileFails) {
    const QString notAFolder = dir.filePath("plain-file");
    WriteBytes(notAFolder, "x");
    TaskFile file(notAFolder);
    EXPECT_FALSE(file.SaveTasks(OneTask("nowhere")));
    EXPECT_EQ(ReadBytes(notAFolder), "x");
}

TEST_F(TaskFileTest, LoadOfAMissingFileIsOkAndEmpty) {
    TaskFile file(dir.path());
    TaskList tasks;
    const auto result = file.LoadTasks(tasks, now);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(tasks.empty());
}

TEST_F(TaskFileTest, LoadOfAnUnreadableFileFailsWithAMessage) {
    // A folder under the file's name exists but cannot be read as a file, which must not be
    // mistaken for the missing file that loads as empty.
    ASSERT_TRUE(QDir(dir.path()).mkdir("tasks.dat"));
    TaskFile file(dir.path());
    TaskList tasks;
    const auto result = file.LoadTasks(tasks, now);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(tasks.empty());
}

TEST_F(TaskFileTest, OnlyARegularFileOrALinkToOneIsRead) {
    TaskFile file(dir.path());
    // A FIFO would keep a plain open waiting for a writer: the load must refuse it at once.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file.FilePath()).constData(), 0600), 0);
    // Loads on a second thread, so that a load that blocks can be noticed by the time limit below
    // instead of hanging the test.
    auto load = std::async(std::launch::async, [&] {
        TaskList tasks;
        return file.LoadTasks(tasks, now);
    });
    if (load.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Let the blocked open go before failing, so the test ends.
        QFile writer(file.FilePath());
        (void)writer.open(QIODevice::WriteOnly);
        // Opening the write end lets a blocked open go on, and closing it gives the reader its end
        // of file.
        writer.close();
        load.wait();
        FAIL() << "loading a FIFO blocked";
    }
    const TaskFile::LoadResult result = load.get();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "not a regular file");

    // The FIFO must go first, as a link cannot be created under a name that is in use.
    ASSERT_TRUE(QFile::remove(file.FilePath()));
    const TaskList saved = OneTask("linked");
    WriteBytes(dir.filePath("elsewhere.dat"), Expected(saved));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere.dat"), file.FilePath()));
    TaskList tasks;
    EXPECT_TRUE(file.LoadTasks(tasks, now).ok);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->Name, "linked");
}

TEST_F(TaskFileTest, TheBackupIsNeverMissingWhileItIsRefreshed) {
    TaskFile file(dir.path());
    ASSERT_TRUE(file.SaveTasks(OneTask("one")));
    ASSERT_TRUE(file.SaveTasks(OneTask("two")));
    // A leftover from a run that ended half-way through the refresh is no obstacle.
    WriteBytes(file.BackupPath() + "$", "stale");

    std::atomic<bool> saving = true;
    std::atomic<int> missing = 0;
    // Encoded before the thread starts, so the watcher's loop does nothing but ask whether the
    // name exists and has a good chance to hit a short gap.
    const QByteArray backup = QFile::encodeName(file.BackupPath());
    std::thread watcher([&] {
        while (saving)
            if (::access(backup.constData(), F_OK) != 0)
                ++missing;
    });
    // The last round is i = 299, an odd number: the file ends up with "odd" and the backup with
    // "even" from i = 298.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(file.SaveTasks(OneTask(i % 2 ? "odd" : "even")));
    // Ends the watcher's loop; without it the join would wait for ever.
    saving = false;
    watcher.join();
    EXPECT_EQ(missing, 0);
    EXPECT_FALSE(QFile::exists(file.BackupPath() + "$"));
    EXPECT_EQ(ReadBytes(file.BackupPath()), Expected(OneTask("even")));

    // A save that ended after the refresh left the backup as a second name of tasks.dat;
    // renaming one name of a file onto another does nothing, and must leave nothing behind.
    ASSERT_TRUE(QFile::remove(file.BackupPath()));
    // A hard link: both names now lead to the same file, whose content is "odd" from the last
    // round. The next save must therefore leave "odd" in the backup and put "after" in the file
    // alone.
    ASSERT_EQ(::link(QFile::encodeName(file.FilePath()).constData(), backup.constData()), 0);
    ASSERT_TRUE(file.SaveTasks(OneTask("after")));
    EXPECT_FALSE(QFile::exists(file.BackupPath() + "$"));
    EXPECT_EQ(ReadBytes(file.BackupPath()), Expected(OneTask("odd")));
}

TEST_F(TaskFileTest, SavedTasksLoadBackPrepared) {
    TaskFile file(dir.path());
    TaskList saved = OneTask("plain");
    saved[0]->Activation = 1.0; // recomputed on load
    auto snoozed = std::make_unique<TTask>();
    snoozed->ID = 5;
    snoozed->Name = "snoozed";
    snoozed->Start = EncodeDateTime(2024, 6, 1, 9, 30);
    // Five minutes after `now`. The snoozed task must keep this time on load, while the plain
    // task's activation is computed anew.
    snoozed->Activation = EncodeDateTime(2024, 6, 10, 12, 5);
    snoozed->Snoozed = true;
    saved.push_back(std::move(snoozed));
    ASSERT_TRUE(file.SaveTasks(saved));

    TaskList loaded;
    ASSERT_TRUE(file.LoadTasks(loaded, now).ok);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->Name, "plain");
    // The stored 1.0 is gone: the activation is the start again, although that lies nine days
    // before `now`.
    EXPECT_EQ(DateTimeToMs(loaded[0]->Activation), DateTimeToMs(saved[0]->Start));
    // Saved with ID 5, loaded as 1: the ID after a load matches the task's place in the list.
    EXPECT_EQ(loaded[1]->ID, 1);
    EXPECT_EQ(DateTimeToMs(loaded[1]->Activation),
              DateTimeToMs(EncodeDateTime(2024, 6, 10, 12, 5)));
}

} // namespace

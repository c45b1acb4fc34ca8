// The task book: loading, saving, IDs and the life of records deleted for good.
#include "TaskBook.h"
#include "FixedClock.h"
#include "TaskFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

// The clock stands still at this noon, so results made from the time can be compared exactly.
// Adding to it counts in days: Now + 0.5 is midnight.
const TDateTime Now = EncodeDateTime(2024, 5, 15, 12);

// Each test gets its own empty folder and a book that has not loaded anything yet. A test first
// puts a file in place, then calls Load, and checks both the book in memory and what reached the
// disk.
class TaskBookTest : public testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    // Writes through File, not through the book, so the book knows nothing of these tasks until
    // Load.
    void Write(std::initializer_list<const char*> names) {
        TaskList list;
        for (const char* name : names)
            list.push_back(std::make_unique<TTask>(name, "", Now + 1));
        ASSERT_TRUE(File.SaveTasks(list));
    }

    // Reads the file anew instead of asking the book, so it shows what was really saved. The check
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    QStringList SavedNames() {
        TaskList saved;
        EXPECT_TRUE(File.LoadTasks(saved, Now).ok);
        QStringList names;
        for (const auto& task : saved)
            names << QString::fromStdString(task->Name);
        return names;
    }

    // The order of these members matters: File needs the folder's path, and Book needs File and
    // Clock. They are destroyed in reverse, so the folder goes last.
    QTemporaryDir Dir;
    TaskFile File{Dir.path(), Dir.filePath("fallback")};
    FixedClock Clock{Now};
    TaskBook Book{File, Clock};
};

TEST_F(TaskBookTest, NewTasksGetIdsThatAreNeverHandedOutTwice) {
    Write({"a", "b", "c"});
    ASSERT_TRUE(Book.Load().ok);
    // IDs count from 0 in file order, so the last of three tasks has 2.
    EXPECT_EQ(Book.Tasks().back()->ID, 2);
    Book.DeleteForGood(2);
    Book.DeleteForGood(1);
    // Only task 0 is left, so the highest remaining ID plus one would give 1 again. The book must
    // go on from the highest ID it ever gave, which leads to 3.
    EXPECT_EQ(Book.Append(std::make_unique<TTask>("d")).ID, 3);
    EXPECT_EQ(Book.Append(std::make_unique<TTask>("e")).ID, 4);
    EXPECT_EQ(Book.Find(3)->Name, "d");
    EXPECT_EQ(Book.Find(1), nullptr);
}

TEST_F(TaskBookTest, EveryTaskGetsAUidThatOutlivesTheRun) {
    Write({"older file", "also older"}); // written without UIDs, as an older copy does
    ASSERT_TRUE(Book.Load().ok);
    // The reference stays good when the next Append makes the list grow, because the list holds
    // pointers and the task itself does not move.
    TTask& added = Book.Append(std::make_unique<TTask>("new"));
    auto imported = std::make_unique<TTask>("imported");
    imported->UID = "from-a-calendar@example.org"; // a UID it brings is kept
    Book.Append(std::move(imported));
    ASSERT_TRUE(Book.Save());
    std::vector<std::string> uids;
    for (const auto& task : Book.Tasks())
        uids.push_back(task->UID);
    EXPECT_EQ(uids[0].size(), 36u);
    EXPECT_NE(uids[0], uids[1]);
    EXPECT_EQ(added.UID.size(), 36u);

    // A second book on the same file plays the next run. The UIDs are compared by position, so
    // Save and Load must keep the order as well.
    TaskBook again(File, Clock);
    ASSERT_TRUE(again.Load().ok);
    ASSERT_EQ(again.Tasks().size(), 4u);
    for (size_t i = 0; i < uids.size(); ++i)
        EXPECT_EQ(again.Tasks()[i]->UID, uids[i]);
    EXPECT_EQ(again.Tasks()[3]->UID, "from-a-calendar@example.org");
}

TEST_F(TaskBookTest, ATaskDeletedForGoodIsFreedWhenItsLastHolderLetsGo) {
    Write({"kept", "gone"});
    ASSERT_TRUE(Book.Load().ok);
    QSignalSpy purged(&Book, &TaskBook::Purged);
    std::shared_ptr<TTask> shown = Book.Hold(1); // as a reminder window holds it
    // A weak pointer does not keep the task alive; it only tells whether somebody still does.
    std::weak_ptr<TTask> watch = shown;

    Book.DeleteForGood(1);
    EXPECT_EQ(purged.count(), 1);
    // The signal carries the ID the task had before it was deleted.
    EXPECT_EQ(purged.at(0).at(0).toInt(), 1);
    EXPECT_EQ(Book.Tasks().size(), 1u);
    EXPECT_FALSE(watch.expired());
    shown.reset();
    EXPECT_TRUE(watch.expired());
    ASSERT_TRUE(Book.Save());
    EXPECT_EQ(SavedNames(), QStringList{"kept"});
}

TEST_F(TaskBookTest, ErasingWaitsWhileAWalkIsUnderWay) {
    Write({"a", "b", "c"});
    ASSERT_TRUE(Book.Load().ok);
    // The pointer that Hold returns is gone at the end of this statement, so from here on only the
    // book keeps the task alive.
    std::weak_ptr<TTask> watch = Book.Hold(1);
    {
        TaskBook::Walk outer(Book);
        {
            // Walks nest: the end of the inner one must not erase anything while the outer one
            // still relies on its indexes.
            TaskBook::Walk inner(Book);
            Book.DeleteForGood(1);
        }
        // Still in place, marked as deleted, so indexes taken before stay valid.
        ASSERT_EQ(Book.Tasks().size(), 3u);
        EXPECT_EQ(Book.Tasks()[1]->ID, -10);
        EXPECT_EQ(Book.Find(1), nullptr);
    }
    // The end of the outermost walk does the erasing that was put off, which takes the list from 3
    // to 2 and frees the task.
    EXPECT_EQ(Book.Tasks().size(), 2u);
    EXPECT_TRUE(watch.expired());
}

TEST_F(TaskBookTest, TrashAndRestoreAreAnnounced) {
    Write({"a"});
    ASSERT_TRUE(Book.Load().ok);
    QSignalSpy trashed(&Book, &TaskBook::MovedToTrash);
    QSignalSpy restored(&Book, &TaskBook::Restored);
    // Both moves only switch the Removed mark. The task stays in the book under its ID, so Find(0)
    // reaches it before and after.
    Book.MoveToTrash(*Book.Find(0));
    EXPECT_TRUE(Book.Find(0)->Removed);
    Book.Restore(*Book.Find(0));
    EXPECT_FALSE(Book.Find(0)->Removed);
    EXPECT_EQ(trashed.count(), 1);
    EXPECT_EQ(restored.count(), 1);
}

TEST_F(TaskBookTest, AFileThatCannotBeReadIsNeverOverwrittenAndTheWorkGoesToASideFile) {
    // A folder where tasks.dat should be: it exists but cannot be read as a file.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("tasks.dat"));
    QSignalSpy failed(&Book, &TaskBook::SaveFailed);
    EXPECT_FALSE(Book.Load().ok);
    EXPECT_FALSE(Book.LastLoad().ok);
    EXPECT_TRUE(Book.SavingBlocked());
    const QString aside = Dir.filePath("tasks.dat.unsaved-20240515-120000");
    EXPECT_EQ(Book.AsidePath(), aside);
    Book.Append(std::make_unique<TTask>("new"));
    // Save counts as successful because the tasks went to the side file, so SaveFailed stays
    // silent although tasks.dat was not written.
    EXPECT_TRUE(Book.Save());
    EXPECT_EQ(failed.count(), 0);
    EXPECT_TRUE(QFileInfo(File.FilePath()).isDir());
    TaskList kept;
    ASSERT_TRUE(TaskFile(Dir.path()).LoadTasksFrom(aside, kept, Now).ok);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->Name, "new");

    // The next start names the side file, as long as tasks.dat cannot be read.
    TaskBook next(File, Clock);
    EXPECT_FALSE(next.Load().ok);
    EXPECT_EQ(next.EarlierAsideFile(), aside);
}

TEST_F(TaskBookTest, ADataFolderThatDoesNotExistYetIsCreated) {
    TaskFile nested(Dir.filePath("new/deeper"), Dir.filePath("fallback"));
    TaskBook book(nested, Clock);
    // A missing tasks.dat is an empty start and not a failed read, so saving is not diverted.
    EXPECT_TRUE(book.Load().ok);
    book.Append(std::make_unique<TTask>("first"));
    EXPECT_TRUE(book.Save());
    EXPECT_TRUE(QFileInfo::exists(Dir.filePath("new/deeper/tasks.dat")));

    // A file in the way: the folder cannot be made, which is said, and nothing is lost.
    QFile blocker(Dir.filePath("plain"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TaskFile impossible(Dir.filePath("plain/sub"), Dir.filePath("fallback"));
    TaskBook lost(impossible, Clock);
    const TaskFile::LoadResult loaded = lost.Load();
    EXPECT_FALSE(loaded.ok);
    EXPECT_TRUE(loaded.error.startsWith("Cannot create the folder")) << loaded.error.toStdString();
    // The data folder cannot hold a side file here, so its path lies in the fallback folder.
    EXPECT_TRUE(lost.AsidePath().startsWith(Dir.filePath("fallback/")));
    lost.Append(std::make_unique<TTask>("kept"));
    EXPECT_TRUE(lost.Save());
    EXPECT_TRUE(QFileInfo::exists(lost.AsidePath()));
}

TEST_F(TaskBookTest, AFailedSaveAtExitAsksNobodyAndKeepsTheTasksAside) {
    Write({"a"});
    ASSERT_TRUE(Book.Load().ok);
    Book.Append(std::make_unique<TTask>("b"));
    ASSERT_TRUE(QDir(Dir.path()).mkdir("tasks.dat$")); // the new content cannot be written
    QSignalSpy failed(&Book, &TaskBook::SaveFailed);
    // With the same obstacle Save reports a failure in the next test, while SaveAtExit turns to
    // the side file by itself and succeeds.
    EXPECT_TRUE(Book.SaveAtExit());
    EXPECT_EQ(failed.count(), 0);
    // The old tasks.dat survives whole with one task; the side file below has both.
    EXPECT_EQ(SavedNames(), QStringList{"a"});
    TaskList kept;
    ASSERT_TRUE(File.LoadTasksFrom(Book.AsidePath(), kept, Now).ok);
    EXPECT_EQ(kept.size(), 2u);
    // The next start that loads tasks.dat still points at the newer side file.
    TaskBook next(File, Clock);
    EXPECT_TRUE(next.Load().ok);
    EXPECT_EQ(next.EarlierAsideFile(), Book.AsidePath());
}

TEST_F(TaskBookTest, AFailedSaveIsAnnounced) {
    Write({"a"});
    ASSERT_TRUE(Book.Load().ok);
    // The new content cannot be written where it must go first.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("tasks.dat$"));
    // The copy can only succeed if TempPath is the folder just made, which proves the obstacle is
    // in the right place. The file also keeps the folder from being empty, so a plain removal of
    // it fails.
    ASSERT_TRUE(QFile::copy(File.FilePath(), QDir(File.TempPath()).filePath("x")));
    QSignalSpy failed(&Book, &TaskBook::SaveFailed);
    EXPECT_FALSE(Book.Save());
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(SavedNames(), QStringList{"a"});
}

TEST_F(TaskBookTest, TheComingTaskAndHotness) {
    TaskList list;
    // The later task comes first in the file, so taking the first task instead of the earliest
    // would give the wrong one.
    list.push_back(std::make_unique<TTask>("later", "", Now + 3));
    list.push_back(std::make_unique<TTask>("sooner", "", Now + 0.5));
    ASSERT_TRUE(File.SaveTasks(list));
    ASSERT_TRUE(Book.Load().ok);
    EXPECT_EQ(Book.FindNextTask()->Name, "sooner");
    EXPECT_EQ(Book.NextTask(), Book.Find(1));
    EXPECT_TRUE(Book.IsTaskHot(*Book.Find(1)));
    EXPECT_FALSE(Book.IsTaskHot(*Book.Find(0)));
    Book.DeleteForGood(1);
    // Deleting the coming task leaves no next task, rather than a pointer to a freed one. It does
    // not move on to "later" by itself.
    EXPECT_EQ(Book.NextTask(), nullptr);
}

} // namespace

// What a round decided reaches the book only where the task is still as the round saw it.
#include "sync/SyncBookUpdate.h"
#include "FixedClock.h"
#include "TaskBook.h"
#include "TaskFile.h"
#include "sync/SyncedFields.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// FixedClock is built from this moment too, so nothing in these tests depends on the hour they
// run.
const TDateTime Now = EncodeDateTime(2026, 12, 16, 9, 0);

class SyncBookUpdate : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Book.Load().ok); }

    TTask& Add(const char* name) { return Book.Append(std::make_unique<TTask>(name, "", Now)); }

    // Works on a copy, so the task in the book keeps its name while the test gets the synced text
    // of a renamed one.
    static std::string Renamed(const TTask& task, const char* name) {
        TTask copy = task;
        copy.Name = name;
        return SyncedText(copy);
    }

    // Members are built in this order: File takes its paths from Dir, and Book is built from File
    // and Clock, so each has to stand after what it uses.
    QTemporaryDir Dir;
    TaskFile File{Dir.path(), Dir.filePath("fallback")};
    FixedClock Clock{Now};
    TaskBook Book{File, Clock};
    SyncState State{"https://server/tasks/", "token-1", {}};
};

} // namespace

TEST_F(SyncBookUpdate, AChangeMadeDuringTheRoundIsKeptAndComparedAgainNextRound) {
    TTask& task = Add("Mine");
    const std::string seen = SyncedText(task);
    State.entries[task.UID] = {"/tasks/a.ics", "\"old\"", seen, 0.0};
    // seen was taken before this edit, so the book's task no longer matches the text the change
    // below carries, and that change must not be applied.
    task.Name = "Typed while the round ran";

    SyncOutcome outcome;
    outcome.collection = State.collection;
    outcome.ok = true;
    outcome.syncToken = "token-2";
    outcome.changes.push_back({task.UID, seen, SyncChange::Local::Set, Renamed(task, "Theirs"),
                               SyncEntry{"/tasks/a.ics", "\"new\"", Renamed(task, "Theirs"), 0}});
    const SyncBookChanges changes = ApplySyncOutcome(outcome, Book, State);
    EXPECT_FALSE(changes.allTaken);
    EXPECT_FALSE(changes.bookChanged);
    EXPECT_EQ(task.Name, "Typed while the round ran");
    EXPECT_EQ(State.entries[task.UID].etag, QByteArray()) << "compared with the server again";
    // The lookup above would also give an empty etag for an entry that was missing; the base shows
    // that the old entry is still there.
    EXPECT_EQ(State.entries[task.UID].base, seen);
    EXPECT_EQ(State.syncToken, "token-1") << "the server's change is reported again";
}

TEST_F(SyncBookUpdate, TakenChangesReachTheBookTheTrashAndTheState) {
    TTask& trashed = Add("To the Trash");
    TTask& gone = Add("Deleted there");
    TTask inTrash = trashed;
    inTrash.Removed = true;
    TTask fromThere("New there", "", Now + 1);
    SyncOutcome outcome;
    outcome.collection = State.collection;
    outcome.ok = true;
    outcome.syncToken = "token-2";
    outcome.changes.push_back({trashed.UID, SyncedText(trashed), SyncChange::Local::Set,
                               SyncedText(inTrash), SyncEntry{"/tasks/t.ics", "\"1\"", {}, 0}});
    // The last field sets gone. This task gets an entry in State before the apply, unlike the
    // other two in this outcome.
    outcome.changes.push_back({gone.UID, SyncedText(gone), SyncChange::Local::Trash,
                               SyncedText(gone), SyncEntry{"/tasks/g.ics", {}, {}, 0, true}});
    // No seen text: the book had no such task when the round looked, so Set has to append one
    // under the given UID.
    outcome.changes.push_back({"new-uid", std::nullopt, SyncChange::Local::Set,
                               SyncedText(fromThere), SyncEntry{"/tasks/n.ics", "\"2\"", {}, 0}});
    State.entries[gone.UID] = {"/tasks/g.ics", "\"3\"", SyncedText(gone), 0.0};
    const int32_t goneId = gone.ID;
    const std::string goneUid = gone.UID;
    int movedToTrash = 0;
    QObject::connect(&Book, &TaskBook::MovedToTrash, [&](int32_t) { ++movedToTrash; });

    const SyncBookChanges changes = ApplySyncOutcome(outcome, Book, State);
    EXPECT_TRUE(changes.allTaken);
    EXPECT_TRUE(changes.bookChanged);
    EXPECT_TRUE(trashed.Removed);
    // One signal for the Set whose text has Removed set, one for the Trash change; the appended
    // task adds none.
    EXPECT_EQ(movedToTrash, 2) << "what the server gave up goes to the Trash";
    ASSERT_NE(Book.Find(goneId), nullptr);
    EXPECT_TRUE(Book.Find(goneId)->Removed);
    ASSERT_EQ(State.entries.count(goneUid), 1u);
    EXPECT_TRUE(State.entries[goneUid].gone);
    EXPECT_EQ(State.entries[goneUid].base, SyncedText(*Book.Find(goneId)))
        << "the Trash is what both sides share: nothing is sent";
    ASSERT_EQ(State.entries.count("new-uid"), 1u);
    // Its entry came with an empty base, so an equal text here means that the apply filled it in
    // from the task now in the book.
    EXPECT_EQ(State.entries["new-uid"].base, SyncedText(*Book.Tasks().back()));
    EXPECT_EQ(Book.Tasks().back()->UID, "new-uid");
    EXPECT_EQ(Book.Tasks().back()->Name, "New there");
    EXPECT_EQ(State.syncToken, "token-2");
}

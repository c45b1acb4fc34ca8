// The task list commands of the main window, driven for real on the offscreen platform over a
// fixture task file and a fixed clock; the confirmation dialog is answered as a user would.
#include "AnimatedTrayIcon.h"
#include "DateTimeConversion.h"
#include "EventuallyTrue.h"
#include "MindlarkMainForm.h"
#include "ModalAnswerer.h"
#include "TaskFile.h"
#include "TrayProgramFixture.h"
#include "common/ConfirmDel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <map>
#include <vector>

namespace {

TDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return EncodeDateTime(year, month, day, hour, minute);
}

// Wednesday 15 May 2024, noon.
const TDateTime Now = At(2024, 5, 15, 12);

// The values do double duty: ShowTab passes them as page numbers of pcPagesCtrl, and View uses
// them to index its array of list names. Reordering them means changing both.
enum Tab { Hot = 0, All = 1, Trash = 2 };

// How a question is answered; Close shuts the dialog without a button.
enum class Reply { Yes, No, YesToAll, NoToAll, Close };

// Answers every question of the confirmation dialog with the next reply, and records what
// each question said. Whatever is left unanswered fails the test at the end of the command.
class ConfirmAnswerer : public QObject {
public:
    // A command that asks does not return until its question is answered, so the reply has to come
    // from inside the dialog's own event loop; a timer does that. Construct the answerer before
    // triggering the command. The optional whileOpen runs once, during the first question.
    explicit ConfirmAnswerer(std::vector<Reply> replies, std::function<void()> whileOpen = {})
        : FReplies(std::move(replies)), FWhileOpen(std::move(whileOpen)) {
        FTimer.setInterval(5);
        connect(&FTimer, &QTimer::timeout, this, [this] {
            // The cast gives null both when no modal window is open and when another kind of
            // dialog is, so a tick before, between or after questions does nothing and uses up no
            // reply.
            auto* dialog = qobject_cast<TFrmConfirmDel*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            // Recorded before any reply is given, as "question | task name", so a question nobody
            // expected is in the list too.
            Questions << dialog->questionLabel->text() + " | " + dialog->taskNameLabel->text();
            Title = dialog->windowTitle();
            // isVisibleTo ignores whether the dialog itself is on screen. Title and this flag are
            // overwritten by each question, so after a command they describe the last one asked.
            ForGoodPicture = !dialog->trashImage->isVisibleTo(dialog) &&
                             dialog->forGoodImage->isVisibleTo(dialog);
            if (FWhileOpen) {
                FWhileOpen();
                // Cleared after its first run, so later questions of the same command do not
                // repeat the change. It runs before the reply, while the command is still waiting
                // on the first question.
                FWhileOpen = {};
            }
            // One question too many fails the test, and the dialog is still closed, with the
            // answer that refuses the rest; otherwise the command would wait for good and the run
            // would hang.
            if (FNext >= FReplies.size()) {
                ADD_FAILURE() << "an unexpected question: " << Questions.last().toStdString();
                dialog->done(TFrmConfirmDel::NoToAll);
                return;
            }
            // FNext moves on before the button is clicked, so a tick during the next question
            // already finds the next reply. The check above guarantees that the index is in range.
            switch (FReplies[FNext++]) {
            case Reply::Yes:
                dialog->yesButton->click();
                break;
            case Reply::No:
                dialog->noButton->click();
                break;
            case Reply::YesToAll:
                dialog->allButton->click();
                break;
            case Reply::NoToAll:
                dialog->noToAllButton->click();
                break;
            case Reply::Close:
                dialog->close();
                break;
            }
        });
        FTimer.start();
    }

    QStringList Questions;
    QString Title;
    bool ForGoodPicture = false;

private:
    std::vector<Reply> FReplies;
    std::function<void()> FWhileOpen;
    size_t FNext = 0;
    QTimer FTimer;
};

class ListCommands : public TrayProgramFixture {
protected:
    ListCommands() : TrayProgramFixture(Now) {}

    // Three Hot tasks, one far off, one stopped, and two in the Trash (one of them due soon).
    void OpenFixture() {
        // The order counts: it gives the rows of the lists, "Far" is read back as tasks[3], and
        // the seven entries make 7 the next free ID. A task added in the middle would shift all of
        // these.
        std::vector<TTask> tasks;
        tasks.emplace_back("A", "", At(2024, 5, 15, 14));
        tasks.emplace_back("B", "", At(2024, 5, 15, 15));
        tasks.emplace_back("C", "", At(2024, 5, 15, 16));
        tasks.emplace_back("Far", "", At(2024, 6, 20, 10));
        tasks.emplace_back("Stopped", "", At(2024, 6, 21, 10));
        // back() is the task just appended, so each flag line has to stay directly under its own
        // emplace_back.
        tasks.back().Ended = true;
        tasks.emplace_back("Soon binned", "", At(2024, 5, 15, 13));
        tasks.back().Removed = true;
        tasks.emplace_back("Old binned", "", At(2024, 7, 1, 9));
        tasks.back().Removed = true;
        Write(tasks);
        Open();
        Form->show();
        Form->activateWindow();
        // Key presses reach shortcuts only in an active window, so the tests wait for it. A failed
        // ASSERT in a helper leaves the helper alone; the calling test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
    }

    QTreeView* View(Tab tab) {
        const char* names[] = {"lvHot", "lvAll", "lvTrash"};
        return Form->findChild<QTreeView*>(names[tab]);
    }

    void ShowTab(Tab tab) { Form->findChild<QTabWidget*>("pcPagesCtrl")->setCurrentIndex(tab); }

    QStringList Names(Tab tab) {
        QStringList names;
        QAbstractItemModel* model = View(tab)->model();
        // Names come in model order from column 0, whether or not the tab is showing, so one tab
        // can be checked while another is in front.
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString();
        return names;
    }

    // Shows the tab and selects exactly the rows of these tasks.
    void Select(Tab tab, const QStringList& names) {
        ShowTab(tab);
        QTreeView* view = View(tab);
        // The list commands' keys depend on which list has the focus, so a key press after Select
        // acts on this tab's list.
        view->setFocus();
        view->clearSelection();
        const QStringList rows = Names(tab);
        for (const QString& name : names) {
            const int row = rows.indexOf(name);
            // A name that is not in the list ends Select with a failure, leaving the rows selected
            // so far. It does not stop the test that called it.
            ASSERT_GE(row, 0) << name.toStdString();
            // The Select flag adds to what is already selected, so the loop gathers all the named
            // rows; an empty list of names leaves nothing selected, thanks to clearSelection
            // above.
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // The tasks of the saved file: name -> whether it is in the Trash.
    std::map<QString, bool> Saved() {
        // Loads a fresh list from disk instead of asking the running program, so a change shows up
        // only if it was really saved. The map is keyed by name, so tasks sharing a name would
        // collapse into one entry.
        TaskList tasks;
        TaskFile file(Dir.path());
        EXPECT_TRUE(file.LoadTasks(tasks, Now).ok);
        std::map<QString, bool> saved;
        for (const auto& task : tasks)
            saved[QString::fromStdString(task->Name)] = task->Removed;
        return saved;
    }

    // Hands out the program's own task, not a copy: writing through the pointer changes live data,
    // and it dangles once the task is deleted for good. Null means that no task has the name.
    TTask* Task(const char* name) {
        for (const auto& task : Tasks())
            if (task->Name == name)
                return task.get();
        return nullptr;
    }
};

TEST_F(ListCommands, DeleteAsksPerTaskAndMovesOnlyWhatWasConfirmed) {
    struct Case {
        const char* what;
        Tab tab;
        std::vector<Reply> replies;
        QStringList hot;
        QStringList all;
        QStringList trash;
    };
    // The number of replies is also the number of questions expected. In "No to all second", A is
    // confirmed and moved, B gets No to all, and C is never asked about: two questions, with B and
    // C kept. Closing the dialog refuses one task and the next is still asked about, so there only
    // B moves.
    const Case cases[] = {
        {"Yes, No, Yes",
         All,
         {Reply::Yes, Reply::No, Reply::Yes},
         {"B"},
         {"B", "Far", "Stopped"},
         {"Soon binned", "Old binned", "A", "C"}},
        {"the same from the Hot list",
         Hot,
         {Reply::Yes, Reply::No, Reply::Yes},
         {"B"},
         {"B", "Far", "Stopped"},
         {"Soon binned", "Old binned", "A", "C"}},
        {"All first",
         All,
         {Reply::YesToAll},
         {},
         {"Far", "Stopped"},
         {"Soon binned", "Old binned", "A", "B", "C"}},
        {"No to all second",
         All,
         {Reply::Yes, Reply::NoToAll},
         {"B", "C"},
         {"B", "C", "Far", "Stopped"},
         {"Soon binned", "Old binned", "A"}},
        {"closed without a button, then Yes",
         All,
         {Reply::Close, Reply::Yes, Reply::Close},
         {"A", "C"},
         {"A", "C", "Far", "Stopped"},
         {"Soon binned", "Old binned", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case ends the program of the case before and writes the task file anew, so moves
        // made by one case cannot leak into the next.
        Close();
        OpenFixture();
        // Set on the running program's kept settings, so it has to come after OpenFixture; set
        // earlier, it would belong to the program that was just closed.
        Program->Kept().ConfirmDelete = true;
        Select(c.tab, {"A", "B", "C"});
        ConfirmAnswerer answerer(c.replies);
        Form->findChild<QAction*>("ActionDelete")->trigger();

        // Catches replies left over because too few questions came; too many are already reported
        // by the answerer itself.
        EXPECT_EQ(answerer.Questions.size(), static_cast<qsizetype>(c.replies.size()));
        // value(0) yields an empty string when nothing was asked, so a missing question shows as a
        // failed comparison and not as an index out of range.
        EXPECT_EQ(answerer.Questions.value(0),
                  "Are You sure You want to move to Trash the following task: | A");
        EXPECT_EQ(answerer.Title, "Mindlark - Confirm");
        EXPECT_FALSE(answerer.ForGoodPicture);
        EXPECT_EQ(Names(Hot), c.hot);
        EXPECT_EQ(Names(All), c.all);
        EXPECT_EQ(Names(Trash), c.trash);
        std::map<QString, bool> expected;
        // Hot needs no entries of its own: each Hot task is also in All. The two loops thus
        // describe the whole file, and comparing entire maps also catches a lost or additional
        // task.
        for (const QString& name : c.all)
            expected[name] = false;
        for (const QString& name : c.trash)
            expected[name] = true;
        EXPECT_EQ(Saved(), expected);
    }
}

TEST_F(ListCommands, DeleteWithoutConfirmationMovesEverySelectedRow) {
    OpenFixture();
    Select(All, {"A", "Far"});
    // The fixture leaves ConfirmDelete alone, so Del moves both rows without a question. A was
    // also Hot and has to leave that list too, though the command was given on All.
    QTest::keyClick(View(All), Qt::Key_Delete);
    EXPECT_EQ(Names(All), QStringList({"B", "C", "Stopped"}));
    EXPECT_EQ(Names(Hot), QStringList({"B", "C"}));
    EXPECT_EQ(Names(Trash), QStringList({"Soon binned", "Old binned", "A", "Far"}));
    EXPECT_TRUE(Saved().at("Far"));
}

TEST_F(ListCommands, ARebuildWhileAQuestionIsOpenRemovesOnlyTheTaskAskedAbout) {
    OpenFixture();
    Program->Kept().ConfirmDelete = true;
    // B and C are rows 1 and 2 here. After the rebuild below they are rows 0 and 1, so a command
    // that remembered row numbers would take C when B was confirmed.
    Select(Hot, {"B", "C"});
    // While B is asked about, A stops being Hot and the lists are rebuilt, so every row below
    // it moves up by one.
    ConfirmAnswerer answerer({Reply::Yes, Reply::Yes}, [this] {
        Task("A")->Ended = true;
        Program->Status().Refresh(ListScope::Both);
    });
    Form->findChild<QAction*>("ActionDelete")->trigger();
    EXPECT_EQ(answerer.Questions.size(), 2);
    EXPECT_EQ(Names(Hot), QStringList());
    // A stays in All because ending a task only takes it off the Hot list; B and C are gone
    // through the command, not through the rebuild.
    EXPECT_EQ(Names(All), QStringList({"A", "Far", "Stopped"}));
    EXPECT_EQ(Names(Trash), QStringList({"Soon binned", "Old binned", "B", "C"}));
}

TEST_F(ListCommands, ShiftDelDeletesForGood) {
    OpenFixture();
    Program->Kept().ConfirmDelete = true;
    Select(Hot, {"B"});
    // A weak pointer does not keep the task alive, so expired() can tell at the end whether any
    // owner still holds B after it left the book and the lists.
    const std::weak_ptr<TTask> b = Book().Hold(Task("B")->ID);
    ConfirmAnswerer answerer({Reply::Yes});
    QTest::keyClick(View(Hot), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(answerer.Questions,
              QStringList({"Are You sure You want to remove (not moving to Trash) the following "
                           "task: | B"}));
    EXPECT_TRUE(answerer.ForGoodPicture);
    for (Tab tab : {Hot, All, Trash})
        EXPECT_FALSE(Names(tab).contains("B")) << tab;
    // Out of the book, out of every list, and so freed.
    EXPECT_EQ(Task("B"), nullptr);
    EXPECT_TRUE(b.expired());
    EXPECT_EQ(Saved().count("B"), 0u);
    // Guards the line above: an empty or missing file would also contain no B.
    EXPECT_EQ(Saved().count("A"), 1u);
}

TEST_F(ListCommands, UndeleteBringsTasksBackIntoAllAndHot) {
    OpenFixture();
    Select(Trash, {"Soon binned", "Old binned"});
    QTest::keyClick(View(Trash), Qt::Key_Backspace);
    EXPECT_EQ(Names(Trash), QStringList());
    EXPECT_TRUE(Names(All).contains("Soon binned"));
    EXPECT_TRUE(Names(All).contains("Old binned"));
    // "Soon binned" is due at 13:00, one hour after Now, so it returns to Hot as well as All. "Old
    // binned" is due on 1 July and returns to All alone.
    EXPECT_TRUE(Names(Hot).contains("Soon binned"));
    EXPECT_FALSE(Names(Hot).contains("Old binned"));
    EXPECT_FALSE(Saved().at("Soon binned"));
    EXPECT_FALSE(Saved().at("Old binned"));
}

TEST_F(ListCommands, RemoveFromTrashAndEmptyTrash) {
    struct Case {
        const char* what;
        bool confirm;
        bool empty; // Empty Trash, else Remove from Trash on the first Trash row
        std::vector<Reply> replies;
        QStringList left;
    };
    // Questions follow the order of the Trash rows. In "empty, No then Yes" the No keeps "Soon
    // binned" and the Yes removes "Old binned", so one task is left.
    const Case cases[] = {
        {"remove without question", false, false, {}, {"Old binned"}},
        {"remove, answered Yes", true, false, {Reply::Yes}, {"Old binned"}},
        {"remove, answered No", true, false, {Reply::No}, {"Soon binned", "Old binned"}},
        {"empty without question", false, true, {}, {}},
        {"empty, No then Yes", true, true, {Reply::No, Reply::Yes}, {"Soon binned"}},
        {"empty, All first", true, true, {Reply::YesToAll}, {}},
        {"empty, No to all first", true, true, {Reply::NoToAll}, {"Soon binned", "Old binned"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close();
        OpenFixture();
        Program->Kept().ConfirmDelete = c.confirm;
        // One row is selected in every case. Removing acts on that row, while emptying ignores the
        // selection: "empty without question" leaves nothing although "Old binned" was not
        // selected.
        Select(Trash, {"Soon binned"});
        ConfirmAnswerer answerer(c.replies);
        if (c.empty)
            Form->findChild<QAction*>("ActionEmptyTrash")->trigger();
        else
            QTest::keyClick(View(Trash), Qt::Key_Delete);
        EXPECT_EQ(answerer.Questions.size(), static_cast<qsizetype>(c.replies.size()));
        if (!answerer.Questions.isEmpty()) {
            EXPECT_EQ(answerer.Questions[0], "Are You sure You want to remove from Trash the "
                                             "following task: | Soon binned");
            EXPECT_TRUE(answerer.ForGoodPicture);
        }
        EXPECT_EQ(Names(Trash), c.left);
        int savedInTrash = 0;
        for (const auto& [name, removed] : Saved())
            savedInTrash += removed ? 1 : 0;
        EXPECT_EQ(savedInTrash, c.left.size());
        // A, B, C, Far and Stopped are outside the Trash and must survive every case.
        EXPECT_EQ(Names(All).size(), 5);
    }
}

TEST_F(ListCommands, EmptyingAnEmptyTrashAsksNothingAndSaves) {
    OpenFixture();
    Program->Kept().ConfirmDelete = true;
    Select(Trash, {"Soon binned", "Old binned"});
    {
        // The inner block destroys this answerer before the next one is made; with two alive, both
        // timers would react to the same dialog.
        ConfirmAnswerer answerer({Reply::YesToAll});
        Form->findChild<QAction*>("ActionRemoveFromTrash")->trigger();
    }
    // With the file gone, its existence after the command proves that emptying an already empty
    // Trash still saves. The answerer without replies turns any question into a failure.
    QFile::remove(File->FilePath());
    ConfirmAnswerer answerer({});
    Form->findChild<QAction*>("ActionEmptyTrash")->trigger();
    EXPECT_TRUE(answerer.Questions.isEmpty());
    EXPECT_TRUE(QFile::exists(File->FilePath()));
    EXPECT_EQ(Saved().size(), 5u);
}

TEST_F(ListCommands, StopAndStart) {
    OpenFixture();
    Program->Kept().FlashingTrayIcon = true;
    Select(Hot, {"A"});
    QTest::keyClick(View(Hot), Qt::Key_Backslash, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Task("A")->Ended);
    EXPECT_FALSE(Names(Hot).contains("A"));

    // Start brings the task back as Hot, and a newly Hot task makes the tray icon flash.
    Select(All, {"A"});
    // Makes sure the icon is still before Start, so the flashing seen afterwards can only come
    // from A turning Hot again.
    EXPECT_FALSE(Program->Tray().Icon().IsFlashing());
    QTest::keyClick(View(All), Qt::Key_Period, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(Task("A")->Ended);
    EXPECT_TRUE(Names(Hot).contains("A"));
    EXPECT_TRUE(Program->Tray().Icon().IsFlashing());

    // A one-time task already overdue that is not to be reminded late stays ended.
    Close();
    std::vector<TTask> tasks;
    tasks.emplace_back("Overdue silent", "", At(2024, 5, 14, 10));
    tasks.back().DontRemindWhenOvertime = true;
    // Due 26 hours before Now and already ended: Start has to leave the task ended, still listed
    // in All and not in Hot.
    tasks.back().Ended = true;
    Write(tasks);
    Open();
    Select(All, {"Overdue silent"});
    Form->findChild<QAction*>("ActionStart")->trigger();
    EXPECT_TRUE(Task("Overdue silent")->Ended);
    EXPECT_TRUE(Names(All).contains("Overdue silent"));
    EXPECT_FALSE(Names(Hot).contains("Overdue silent"));
}

TEST_F(ListCommands, StopIsSavedAtOnce) {
    OpenFixture();
    Select(All, {"Far"});
    Form->findChild<QAction*>("ActionStop")->trigger();
    TaskList tasks;
    // Read from disk while the program is still running, so the save was made by Stop and not by
    // closing. Index 3 is "Far", the fourth task of the fixture.
    ASSERT_TRUE(TaskFile(Dir.path()).LoadTasks(tasks, Now).ok);
    EXPECT_TRUE(tasks[3]->Ended);
}

TEST_F(ListCommands, CommandsAreOfferedByTabAndSelection) {
    struct Case {
        Tab tab;
        QStringList selected;
        bool change, del, undelete, stop, start, remove;
    };
    // Change, Stop and Start need exactly one selected row, while Delete also takes several: "A"
    // and "Far" together offer Delete alone. One fixture serves all the cases, since they only
    // select and change no task.
    const Case cases[] = {
        {All, {}, false, false, false, false, false, false},
        {All, {"Far"}, true, true, false, true, false, false},
        {All, {"Stopped"}, true, true, false, false, true, false},
        {All, {"A", "Far"}, false, true, false, false, false, false},
        {Hot, {"A"}, true, true, false, true, false, false},
        {Trash, {"Old binned"}, false, false, true, false, false, true},
        {Trash, {}, false, false, false, false, false, false},
    };
    OpenFixture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        SCOPED_TRACE(c.selected.join(",").toStdString());
        Select(c.tab, c.selected);
        EXPECT_EQ(Form->findChild<QAction*>("ActionChange")->isEnabled(), c.change);
        EXPECT_EQ(Form->findChild<QAction*>("ActionDelete")->isEnabled(), c.del);
        EXPECT_EQ(Form->findChild<QAction*>("ActionUndelete")->isEnabled(), c.undelete);
        EXPECT_EQ(Form->findChild<QAction*>("ActionStop")->isEnabled(), c.stop);
        // Stop and Start lose their icon while disabled, so the picture is checked along with the
        // enabled state.
        EXPECT_EQ(Form->findChild<QAction*>("ActionStop")->icon().isNull(), !c.stop);
        EXPECT_EQ(Form->findChild<QAction*>("ActionStart")->isEnabled(), c.start);
        EXPECT_EQ(Form->findChild<QAction*>("ActionStart")->icon().isNull(), !c.start);
        EXPECT_EQ(Form->findChild<QAction*>("ActionRemoveFromTrash")->isEnabled(), c.remove);
    }
    // A stopped one-time task is offered Start on the All tab only.
    Select(All, {"Stopped"});
    ShowTab(Hot);
    EXPECT_FALSE(Form->findChild<QAction*>("ActionStart")->isEnabled());
}

TEST_F(ListCommands, SelectionKeysFollowTheFocusedList) {
    OpenFixture();
    Select(All, {"A", "B"});
    QTest::keyClick(View(All), Qt::Key_F, Qt::ControlModifier);
    // Two of the five rows were selected, so reversing leaves the other three.
    EXPECT_EQ(View(All)->selectionModel()->selectedRows().size(), 3); // C, Far, Stopped
    QTest::keyClick(View(All), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(View(All)->selectionModel()->selectedRows().size(), 5);

    // Ctrl+F belongs to the Hot and All lists only; the command itself works on the Trash.
    Select(Trash, {"Old binned"});
    QItemSelectionModel* trash = View(Trash)->selectionModel();
    QTest::keyClick(View(Trash), Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(trash->isRowSelected(0)); // Soon binned
    EXPECT_TRUE(trash->isRowSelected(1));  // Old binned
    Form->findChild<QAction*>("ActionReverseSelection")->trigger();
    EXPECT_TRUE(trash->isRowSelected(0));
    EXPECT_FALSE(trash->isRowSelected(1));
}

TEST_F(ListCommands, AddAppendsTheNewTaskWithTheNextIdAndSaves) {
    OpenFixture();
    // The ID of a task deleted for good is not handed out again.
    Select(All, {"Far"});
    QTest::keyClick(View(All), Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(Task("Far"), nullptr);

    struct Case {
        bool ok;
        size_t tasks;
    };
    // Cancel comes first and has to leave the six remaining tasks alone; OK then makes seven. Both
    // rounds share one program, so an ID used up by the cancelled round would show in the last
    // check.
    for (const Case c : {Case{false, 6}, Case{true, 7}}) {
        SCOPED_TRACE(c.ok);
        bool openWhileShown = false;
        ModalAnswerer answer("MindlarkAddForm", [&](QDialog* editor) {
            // Has to be read while the editor is up; once the key press returns, the dialog counts
            // as closed again.
            openWhileShown = IsOpen(OpenDialogs::Kind::Editor);
            editor->findChild<QComboBox*>("cboxName")->setEditText("Call Bob");
            editor->findChild<QPushButton*>(c.ok ? "btnOK" : "btnCancel")->click();
        });
        // The editor of the round before took the activation, and Insert needs the main window
        // active again.
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
        QTest::keyClick(View(All), Qt::Key_Insert);
        EXPECT_TRUE(answer.Seen);
        EXPECT_EQ(answer.Title, "Mindlark - New task");
        EXPECT_TRUE(openWhileShown);
        EXPECT_FALSE(IsOpen(OpenDialogs::Kind::Editor));
        EXPECT_EQ(Tasks().size(), c.tasks);
        EXPECT_EQ(Names(All).contains("Call Bob"), c.ok);
        EXPECT_EQ(Saved().count("Call Bob"), c.ok ? 1u : 0u);
    }
    // Seven tasks were loaded, so 7 comes next although six remained after "Far" was deleted.
    // Counting the tasks would have given 6.
    EXPECT_EQ(Task("Call Bob")->ID, 7);
}

} // namespace

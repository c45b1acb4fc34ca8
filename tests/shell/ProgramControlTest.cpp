// The bus interface's commands in the real tray program: what they change in the lists, the
// task file and the reminder windows. (Called directly here; tests/cli runs them over a bus.)
#include "ProgramControl.h"
#include "EventuallyTrue.h"
#include "TrayProgramFixture.h"
#include "reminders/MsgFrm.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace {

// Wednesday 15 May 2024, noon.
const TDateTime Now = EncodeDateTime(2024, 5, 15, 12, 0);

// Puts a ProgramControl on a real tray program whose task file holds one task, "Call", due exactly
// at the fixture's time. So "Call" is entry 0 in each test, and whatever a test adds comes after
// it.
class ProgramControlInProgram : public TrayProgramFixture {
protected:
    ProgramControlInProgram() : TrayProgramFixture(Now) {}

    void SetUp() override {
        TrayProgramFixture::SetUp();
        // Written before Open, so that the program finds the task when it starts.
        Write({TTask("Call", "", Now)});
        Open();
        // The tests raise the reminders themselves.
        Tick().Stop();
        Control = std::make_unique<ProgramControl>(*Program);
    }

    void TearDown() override {
        // The reverse of SetUp: the control goes before the program it was given.
        Control.reset();
        TrayProgramFixture::TearDown();
    }

    // Reads the first column of the top-level rows from the view's model, in model order. The name
    // must be that of a QTreeView in Form, which has to be open: the result of findChild is used
    // without a null check.
    QStringList Names(const char* list) const {
        QStringList names;
        const QAbstractItemModel* model = Form->findChild<QTreeView*>(list)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString();
        return names;
    }

    std::unique_ptr<ProgramControl> Control;
};

TEST_F(ProgramControlInProgram, AnAddedTaskShowsInTheListsAtOnceAndIsSaved) {
    const int id = Control->AddTask("Dentist", "2024-05-15T18:00", "", "", "1 day");
    // "Call" has 0, so the next is 1.
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(Names("lvAll").contains("Dentist")) << Names("lvAll").join(", ").toStdString();
    // 18:00 is six hours after the fixture's noon, well inside the "1 day" passed last.
    EXPECT_TRUE(Names("lvHot").contains("Dentist")) << "due within its Hot lead time";

    TaskList saved;
    // A separate TaskFile reads the folder again, so this checks what reached the disk and not the
    // program's own list.
    ASSERT_TRUE(TaskFile(Dir.path()).LoadTasks(saved, Now).ok);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1]->Name, "Dentist");
    QFile names(Dir.filePath("names.dat"));
    ASSERT_TRUE(names.open(QIODevice::ReadOnly));
    // Only the added name is there: "Call" came from the task file, not through AddTask.
    EXPECT_EQ(names.readAll(), "Dentist\r\n");

    // Refused: nothing is added.
    EXPECT_EQ(Control->AddTask("Late", "2024-05-15T25:00", "", "", "1 day"), -1);
    // Each refused call has a single bad argument, first the hour 25 and here the unit, so neither
    // refusal can hide behind the other.
    EXPECT_EQ(Control->AddTask("Late", "2024-05-15T18:00", "", "1 fortnight", "1 day"), -1);
    EXPECT_EQ(Tasks().size(), 2u);
}

TEST_F(ProgramControlInProgram, AnImportAddsAsTheWindowsImportDoes) {
    QStringList notes;
    EXPECT_EQ(Control->Import(QStringLiteral(MINDLARK_TEST_DATA "/ical/monthly-2mo.ics"), notes),
              1);
    EXPECT_EQ(notes, QStringList({"Club: became a one-time task (this program cannot repeat "
                                  "BYDAY=2MO)"}));
    EXPECT_TRUE(Names("lvAll").contains("Club")) << Names("lvAll").join(", ").toStdString();
    TaskList saved;
    ASSERT_TRUE(TaskFile(Dir.path()).LoadTasks(saved, Now).ok);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1]->UID, "second-monday@test");
    QFile names(Dir.filePath("names.dat"));
    ASSERT_TRUE(names.open(QIODevice::ReadOnly));
    EXPECT_EQ(names.readAll(), "Club\r\n");

    // Known by its UID now; a broken file adds nothing.
    notes.clear();
    EXPECT_EQ(Control->Import(QStringLiteral(MINDLARK_TEST_DATA "/ical/monthly-2mo.ics"), notes),
              0);
    // The list was emptied before this second run, so the note is a new one, although no task was
    // added.
    EXPECT_EQ(notes.size(), 1);
    EXPECT_EQ(Control->Import(QStringLiteral(MINDLARK_TEST_DATA "/ical/broken-end.ics"), notes), 0);
    // Comparing the whole list also catches a second "Club".
    EXPECT_EQ(Names("lvAll"), QStringList({"Call", "Club"}));
}

TEST_F(ProgramControlInProgram, AnswersGoToTheOpenReminderWindow) {
    Tick().ReminderRaised();
    Program->Reminders().Raise(Book().Hold(0));
    // The window may appear only once events are processed, so this waits, and stops the test if
    // none comes: the steps below need an open one.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Program->ReminderWindows().WindowOf(0) != nullptr; }, 5000));

    // A postponement the rules refuse leaves the window open.
    Control->Postpone(0, "soon");
    EXPECT_NE(Program->ReminderWindows().WindowOf(0), nullptr);

    Control->Accept(0);
    EXPECT_EVENTUALLY(Program->ReminderWindows().WindowOf(0) == nullptr);
    EXPECT_TRUE(Tasks()[0]->Ended);
}

} // namespace

namespace {

TEST_F(ProgramControlInProgram, ShowBringsTheWindowBackAndQuitEndsAsExitDoes) {
    Form->hide();
    Control->Show();
    EXPECT_TRUE(Form->isVisible());

    // The spy has to exist before Quit. Its wait succeeds only on a signal that arrives during the
    // wait, which fits an ending left to the event loop.
    QSignalSpy closed(Form, &TMindlarkMainForm::Closed);
    Control->Quit();
    EXPECT_EQ(closed.count(), 0) << "the reply goes out before the program ends";
    EXPECT_TRUE(closed.wait(5000));
}

// A program started into the tray has no window until the bus asks for it, and ends without
// one.
TEST_F(ProgramControlInProgram, ShowBuildsTheWindowAndQuitNeedsNone) {
    // Each round starts a fresh program without a window, so the window built by the Show round
    // cannot affect the Quit round.
    for (const bool show : {true, false}) {
        Control.reset();
        Close();
        OpenWithoutWindow();
        Control = std::make_unique<ProgramControl>(*Program);
        // With no main window to report Closed, the program's own signal marks the end.
        QSignalSpy ended(Program.get(), &TrayProgram::Ended);
        if (show) {
            Control->Show();
            ASSERT_TRUE(Program->HasWindow());
            EXPECT_TRUE(Program->Window().isVisible());
            continue;
        }
        Control->Quit();
        EXPECT_TRUE(ended.wait(5000));
        // Quitting must not build a window just to close it.
        EXPECT_FALSE(Program->HasWindow());
    }
}

} // namespace

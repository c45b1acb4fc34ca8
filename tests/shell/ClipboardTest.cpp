// Copying a task to the clipboard as text and pasting it back, through the real window and the
// offscreen platform's clipboard.
#include "ModalAnswerer.h"
#include "TrayProgramFixture.h"
#include "storage/ClipboardText.h"
#include "storage/TaskFileFormat.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>

namespace {

// Copies tasks from the All list, pastes them back through the window's actions, and checks the
// task list, the task file and when the actions are enabled. The fixture stores two tasks,
// "Meeting" and "Later", and a test selects one with SelectAllRow before it copies. Some tests
// then edit the clipboard text to make input that copying these tasks would not give. A direct
// paste adds the task at once, while the special paste goes through the editor and adds it on OK.
const TDateTime Now = EncodeDateTime(2024, 5, 15, 12);

// Every stored field but ID and Name, to compare a copy with its original.
std::string FieldsButIdAndName(const TTask& task) {
    TTask copy = task;
    copy.ID = 0;
    copy.Name.clear();
    std::string text;
    // The fixed '.' gives both sides the same number format whatever the system's locale is.
    AppendTaskKeyLines(text, copy, '.');
    return text;
}

class Clipboard : public TrayProgramFixture {
protected:
    Clipboard() : TrayProgramFixture(Now) {}

    void SetUp() override {
        TrayProgramFixture::SetUp();
        // Dates count in days, so Now + 0.5 is midnight at the start of 16 May. The line break in
        // the text and the many fields filled in make a field lost in the round trip show up.
        TTask meeting("Meeting", "Room 4\r\nBring notes", Now + 0.5, 0.0, false, "<< Default >>", 0,
                      1, 3, 2, 1);
        meeting.ToHotDesc = "2 days";
        meeting.ToHot = 2.0;
        Write({meeting, TTask("Later", "", Now + 10)});
        Open();
        Form->show();
        // The clipboard outlives a single test, and a task left there by an earlier one would
        // enable Paste from the start.
        QGuiApplication::clipboard()->clear();
    }

    void SelectAllRow(int row) {
        Form->findChild<QTabWidget*>("pcPagesCtrl")->setCurrentIndex(1);
        QTreeView* all = Form->findChild<QTreeView*>("lvAll");
        // Copy works on exactly one row, so the old selection goes first. Row 0 is "Meeting" and
        // row 1 "Later".
        all->selectionModel()->clearSelection();
        all->selectionModel()->select(all->model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QAction* Act(const char* name) { return Form->findChild<QAction*>(name); }
};

TEST_F(Clipboard, CopyPutsTheTaskTextAndTwoPastesAddTwoCopies) {
    SelectAllRow(0);
    ASSERT_TRUE(Act("ActionCopy")->isEnabled());
    Act("ActionCopy")->trigger();
    // Used again after the pastes: the list holds pointers, so its growth from two to four does
    // not move the task.
    const TTask& original = *Tasks()[0];
    // The clipboard text uses the system's decimal separator, not the fixed '.' of
    // FieldsButIdAndName.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              FormatClipboardTask(original, TaskFile::SystemDecimalSeparator()));
    EXPECT_TRUE(Act("ActionPaste")->isEnabled());
    EXPECT_TRUE(Act("ActionSlowPaste")->isEnabled());

    Act("ActionPaste")->trigger();
    Act("ActionPaste")->trigger();
    ASSERT_EQ(Tasks().size(), 4u);
    for (size_t i : {2u, 3u}) {
        const TTask& copy = *Tasks()[i];
        // The two originals take places 0 and 1, and each copy's ID equals its place in the list.
        EXPECT_EQ(copy.ID, static_cast<int32_t>(i));
        // The second paste reads the same clipboard text again, so the prefix is not doubled.
        EXPECT_EQ(copy.Name, "Copy: Meeting");
        EXPECT_EQ(FieldsButIdAndName(copy), FieldsButIdAndName(original));
    }
    // Saved at once.
    TaskList saved;
    ASSERT_TRUE(File->LoadTasks(saved, Now).ok);
    EXPECT_EQ(saved.size(), 4u);
}

TEST_F(Clipboard, WhatCanBeCopiedAndPasted) {
    SelectAllRow(0);
    Act("ActionCopy")->trigger();
    // Several rows: nothing to copy.
    Form->findChild<QTreeView*>("lvAll")->selectAll();
    EXPECT_FALSE(Act("ActionCopy")->isEnabled());
    // Not on the Trash tab, whatever the clipboard holds.
    Form->findChild<QTabWidget*>("pcPagesCtrl")->setCurrentIndex(2);
    EXPECT_FALSE(Act("ActionPaste")->isEnabled());
    EXPECT_FALSE(Act("ActionCopy")->isEnabled());
    Form->findChild<QTabWidget*>("pcPagesCtrl")->setCurrentIndex(1);
    // The clipboard has not changed, so it was the Trash tab that disabled Paste.
    EXPECT_TRUE(Act("ActionPaste")->isEnabled());
    // Text that is no task.
    QGuiApplication::clipboard()->setText("just a note");
    EXPECT_FALSE(Act("ActionPaste")->isEnabled());
    EXPECT_FALSE(Act("ActionSlowPaste")->isEnabled());
}

TEST_F(Clipboard, ABadNumberShowsTheErrorAndAddsNothing) {
    SelectAllRow(0);
    Act("ActionCopy")->trigger();
    QString text = QGuiApplication::clipboard()->text();
    // "Meeting" is stored with CycleMode 1, which is what gives this replacement something to
    // find.
    text.replace("CycleMode=1", "CycleMode=one");
    QGuiApplication::clipboard()->setText(text);
    // Whether Paste is enabled does not depend on the numbers being valid; the bad one comes to
    // light when the paste reads it.
    ASSERT_TRUE(Act("ActionPaste")->isEnabled());
    ModalAnswerer ok(QMessageBox::Ok);
    Act("ActionPaste")->trigger();
    EXPECT_TRUE(ok.Seen);
    EXPECT_EQ(ok.Text, "'one' is not a valid integer value");
    EXPECT_EQ(Tasks().size(), 2u);
}

TEST_F(Clipboard, SpecialPasteGoesThroughTheEditor) {
    SelectAllRow(1);
    Act("ActionCopy")->trigger();
    const QByteArray before = FileHash();
    {
        // The block ends this answerer's life before the next one waits for the same editor.
        ModalAnswerer cancel("MindlarkAddForm", [](QDialog* editor) {
            editor->findChild<QPushButton*>("btnCancel")->click();
        });
        Act("ActionSlowPaste")->trigger();
        EXPECT_TRUE(cancel.Seen);
        EXPECT_EQ(Tasks().size(), 2u);
        // A cancelled editor must leave the task file byte for byte as it was.
        EXPECT_EQ(FileHash(), before);
        EXPECT_FALSE(IsOpen(OpenDialogs::Kind::Editor));
    }
    ModalAnswerer ok("MindlarkAddForm",
                     [](QDialog* editor) { editor->findChild<QPushButton*>("btnOK")->click(); });
    Act("ActionSlowPaste")->trigger();
    EXPECT_TRUE(ok.Seen);
    ASSERT_EQ(Tasks().size(), 3u);
    EXPECT_EQ(Tasks()[2]->Name, "Copy: Later");
    EXPECT_NE(FileHash(), before);
}

TEST_F(Clipboard, ATaskFromTheTrashIsPastedIntoTheTrash) {
    SelectAllRow(1);
    Act("ActionCopy")->trigger();
    QString text = QGuiApplication::clipboard()->text();
    // The Removed field decides where the copy goes: the All tab is still active during the paste,
    // yet the task lands in the Trash list.
    text.replace("Removed=0", "Removed=1");
    QGuiApplication::clipboard()->setText(text);
    Act("ActionPaste")->trigger();
    ASSERT_EQ(Tasks().size(), 3u);
    EXPECT_TRUE(Tasks()[2]->Removed);
    QAbstractItemModel* trash = Form->findChild<QTreeView*>("lvTrash")->model();
    ASSERT_EQ(trash->rowCount(), 1);
    EXPECT_EQ(trash->index(0, 0).data().toString(), "Copy: Later");
}

} // namespace

// The main window, driven for real on the offscreen platform, over a fixture task file and a
// fixed clock.
#include "AccessibilityAudit.h"
#include "AnimatedTrayIcon.h"
#include "DateTimeConversion.h"
#include "EventuallyTrue.h"
#include "MindlarkMainForm.h"
#include "ModalAnswerer.h"
#include "Reminder.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TaskFile.h"
#include "TaskListModel.h"
#include "TrayProgramFixture.h"
#include "reminders/MsgFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>

#include <utility>

namespace {

TDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return EncodeDateTime(year, month, day, hour, minute);
}

TTask Single(const char* name, TDateTime start) {
    return TTask(name, "", start);
}

// Wednesday 15 May 2024, noon.
const TDateTime Now = At(2024, 5, 15, 12);

class MainForm : public TrayProgramFixture {
protected:
    MainForm() : TrayProgramFixture(Now) {}

    // The extra windows have no parent, so nothing else deletes them. The base class tears down
    // first, while they still exist.
    void TearDown() override {
        TrayProgramFixture::TearDown();
        for (QWidget* w : Extra)
            delete w;
    }

    // Tests address these tasks by position: 0 Standup, 1 Dentist, 3 "Overdue silent". "Old" sits
    // in the Trash, so list rows after it differ from book positions: Rent is 5 in the book but
    // row 4 of lvAll, Snoozed 6 but row 5.
    void WriteFixture() {
        std::vector<TTask> tasks;
        tasks.push_back(TTask("Standup", "", At(2024, 5, 1, 9, 30), 0.0, false, "", 0, 1, 2, 1));
        tasks.push_back(Single("Dentist", At(2024, 5, 20, 10)));
        tasks.push_back(Single("Overdue call", At(2024, 5, 14, 10)));
        tasks.push_back(Single("Overdue silent", At(2024, 5, 14, 10)));
        tasks.back().DontRemindWhenOvertime = true;
        tasks.push_back(Single("Old", At(2024, 4, 1, 10)));
        // The trailing blanks and the second line are deliberate: the Trash list has to show this
        // text as "first line...", cut at the line end and trimmed.
        tasks.back().Text = "first line  \r\nsecond";
        tasks.back().Removed = true;
        tasks.push_back(
            TTask("Rent", "", At(2024, 1, 31, 9), At(2024, 12, 31), false, "", 0, 2, 32, 1));
        // Rent falls on the last day of each month, so it is next due on 31 May, just under 16
        // days after Now. A lead of 30 days makes it Hot already.
        tasks.back().ToHot = 30.0;
        tasks.push_back(Single("Snoozed", At(2024, 5, 15, 9)));
        tasks.back().Snoozed = true;
        // The snooze moves the reminder from 09:00 to 12:30. The lists show this later time,
        // marked with an asterisk.
        tasks.back().Activation = At(2024, 5, 15, 12, 30);
        Write(tasks);
    }

    QTreeView* View(const char* name) { return Form->findChild<QTreeView*>(name); }

    // Reads the display text from the model, so it works for a list whose tab is hidden or whose
    // window was never shown.
    QStringList Column(const char* view, int column) {
        QStringList texts;
        QAbstractItemModel* model = View(view)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }

    // Stands in for a dialog or for a foreign window. It is shown at once, so it may take the
    // activation from the main window, and it is kept in Extra for TearDown to delete.
    QWidget* Window(const QString& caption) {
        auto* w = new QWidget;
        w->setWindowTitle(caption);
        w->show();
        Extra.push_back(w);
        return w;
    }

    std::vector<QWidget*> Extra;
};

TEST_F(MainForm, ListsFollowTheHotRuleAndTheTrash) {
    WriteFixture();
    Open();
    EXPECT_EQ(Form->windowTitle(), "Mindlark 1.0 beta 1");
    EXPECT_EQ(Column("lvAll", 0), QStringList({"Standup", "Dentist", "Overdue call",
                                               "Overdue silent", "Rent", "Snoozed"}));
    // Dentist is five days off and not yet Hot. "Overdue silent" is missing although it is as late
    // as "Overdue call", because it is not to be reminded when overdue.
    EXPECT_EQ(Column("lvHot", 0), QStringList({"Standup", "Overdue call", "Rent", "Snoozed"}));
    EXPECT_EQ(Column("lvTrash", 0), QStringList({"Old"}));
    EXPECT_EQ(Column("lvTrash", 3), QStringList({"first line..."}));
    EXPECT_EQ(Column("lvAll", 2)[0], QString::fromUtf8("· uncontinous ·"));
    EXPECT_EQ(Column("lvAll", 3)[5], FormatDateTime(At(2024, 5, 15, 12, 30), Locale) + " * (Wed)");
    EXPECT_EQ(Column("lvAll", 4)[4], "each last day of every 1 month");

    QList<int> states;
    QAbstractItemModel* all = View("lvAll")->model();
    // One state for each lvAll row: the repeating Standup and Rent give 0, the one-time tasks give
    // 1, and "Overdue silent" gives 2.
    for (int row = 0; row < all->rowCount(); ++row)
        states << all->index(row, 0).data(TaskListModel::StateImageRole).toInt();
    EXPECT_EQ(states, QList<int>({0, 1, 1, 2, 0, 1}));

    // A Hot-only rebuild applies the looser rule, which does not look at
    // DontRemindWhenOvertime.
    Tasks()[3]->Ended = false;
    // The same task is listed after a HotOnly rebuild and gone after a Both rebuild, so the two
    // scopes are not interchangeable even where only the Hot list matters.
    Program->Status().Refresh(ListScope::HotOnly);
    EXPECT_TRUE(Column("lvHot", 0).contains("Overdue silent"));
    Program->Status().Refresh(ListScope::Both);
    EXPECT_FALSE(Column("lvHot", 0).contains("Overdue silent"));

    // A task held by a window leaves the Hot list at the next rebuild and comes back.
    Tasks()[0]->InUse = true;
    Program->Status().Refresh(ListScope::Both);
    // InUse has no effect until the next rebuild, so each change of the flag is followed by a
    // Refresh before the list is read.
    EXPECT_FALSE(Column("lvHot", 0).contains("Standup"));
    Tasks()[0]->InUse = false;
    Program->Status().Refresh(ListScope::Both);
    EXPECT_TRUE(Column("lvHot", 0).contains("Standup"));
}

TEST_F(MainForm, SelectionEnablesChangeAndDeleteAndTheThirdButtonFollowsTheTab) {
    WriteFixture();
    Open();
    QAction* change = Form->findChild<QAction*>("ActionChange");
    QAction* del = Form->findChild<QAction*>("ActionDelete");
    EXPECT_FALSE(change->isEnabled());
    QTreeView* all = View("lvAll");
    all->selectionModel()->select(all->model()->index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(change->isEnabled());
    EXPECT_TRUE(del->isEnabled());
    // Adds a second row to the first. Change works on a single task and goes off, while Delete
    // takes several and stays on.
    all->selectionModel()->select(all->model()->index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_FALSE(change->isEnabled());
    EXPECT_TRUE(del->isEnabled());

    auto* third = Form->findChild<QToolButton*>("btnTaskThird");
    auto* pages = Form->findChild<QTabWidget*>("pcPagesCtrl");
    EXPECT_EQ(third->defaultAction(), del);
    // Page 2 is the Trash, where the third button removes instead of deleting. Going back to page
    // 0 has to restore Delete, so the button follows the tab in both directions.
    pages->setCurrentIndex(2);
    EXPECT_EQ(third->defaultAction(), Form->findChild<QAction*>("ActionRemoveFromTrash"));
    pages->setCurrentIndex(0);
    EXPECT_EQ(third->defaultAction(), del);
}

TEST_F(MainForm, ActionsCarryTheirTextsAndStartStates) {
    Open();
    struct Expected {
        const char* name;
        const char* caption;
        const char* hint;
        const char* status;
        QKeySequence key;
        bool enabled;
    };
    // The program was opened without tasks and nothing is selected, so commands that need a task
    // start disabled, while Add and Exit are ready. Empty braces mean that the action has no
    // shortcut.
    const Expected actions[] = {
        {"ActionAdd", "&Add...", "Add", "Adds new task", Qt::Key_Insert, true},
        {"ActionStop", "S&top", "Stop", "Stops selected task",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backslash), false},
        {"ActionSlowPaste",
         "Special paste...",
         "Special paste...",
         "Opens 'Add task' window with data from clipboard",
         {},
         false},
        {"ActionUndelete", "&Undelete", "Undelete", "Undeletes task(s)", Qt::Key_Backspace, false},
        {"ActionExit", "&Exit", "Exit", "Exits from Mindlark", {}, true},
    };
    for (const Expected& e : actions) {
        QAction* a = Form->findChild<QAction*>(e.name);
        // Stops the test at a missing action, since the lines below use the pointer.
        ASSERT_NE(a, nullptr) << e.name;
        EXPECT_EQ(a->text(), e.caption);
        EXPECT_EQ(a->toolTip(), e.hint);
        EXPECT_EQ(a->statusTip(), e.status);
        EXPECT_EQ(a->shortcut(), e.key) << e.name;
        EXPECT_EQ(a->isEnabled(), e.enabled) << e.name;
    }
}

// The overdue call fell due before the start: this start says so below the title.
QString MissedCallNotice(const QLocale& locale) {
    // Two tasks were due on 14 May at 10:00, but "Overdue silent" is not counted, hence one
    // reminder. The text starts with a line break so that it can be appended straight to a title.
    return "\n1 reminder fell due while Mindlark was not running (since " +
           FormatDateTime(At(2024, 5, 14, 10), locale) + ")";
}

TEST_F(MainForm, TrayTooltipNamesTheComingTaskWhenEnhanced) {
    WriteFixture();
    Open();
    EXPECT_EQ(Program->Tray().Icon().Hint(), "Mindlark" + MissedCallNotice(Locale));

    Close();
    // Written between Close and Open, so the next start picks it up.
    Settings->WriteRegInteger(Keys::EnhancedTooltip, 1);
    Open();
    // An overdue task that still awaits its reminder counts as the coming one, so "Overdue call"
    // of the day before is named ahead of Snoozed at 12:30 today.
    EXPECT_EQ(Program->Tray().Icon().Hint(), QString::fromUtf8("[Mindlark] • Overdue call • ") +
                                                 FormatDateTime(At(2024, 5, 14, 10), Locale) +
                                                 " (Tue)" + MissedCallNotice(Locale));
    EXPECT_EQ(Book().NextTask()->Name, "Overdue call");
}

TEST_F(MainForm, TheSettingsDialogChangesWhatTheWindowKeeps) {
    WriteFixture();
    Open();
    Form->show();
    EXPECT_EQ(Program->Tray().Icon().Hint(), "Mindlark" + MissedCallNotice(Locale));

    // Applied, then cancelled: the applied values hold, and the window reads them again.
    bool openWhileShown = false;
    // Made before the menu command is triggered, because the dialog keeps trigger() from returning
    // until a button closes it.
    ModalAnswerer settings("MindlarkSettingsForm", [&](QDialog* dialog) {
        openWhileShown = IsOpen(OpenDialogs::Kind::Settings);
        QWidget* tray = dialog->findChild<QWidget*>("FTray");
        tray->findChild<QCheckBox*>("LMDCheckBox1")->setChecked(true); // enhanced tooltip
        dialog->findChild<QWidget*>("FConfirmation")
            ->findChild<QCheckBox*>("LMDCheckBox2") // confirm task deletion
            ->setChecked(true);
        // Apply has to take effect at once, and the Cancel after it must not undo what was
        // applied.
        dialog->findChild<QPushButton*>("btnApply")->click();
        dialog->findChild<QPushButton*>("btnCancel")->click();
    });
    Program->Tray().Menu()->findChild<QAction*>("MnuItmSettings")->trigger();
    ASSERT_TRUE(settings.Seen);
    EXPECT_EQ(settings.Title, "Mindlark - Settings");
    EXPECT_TRUE(openWhileShown);
    EXPECT_FALSE(IsOpen(OpenDialogs::Kind::Settings));
    EXPECT_TRUE(Program->Kept().EnhancedTooltip);
    EXPECT_TRUE(Program->Kept().ConfirmDelete);
    // Compares the beginning only, as the due time and the notice about the missed reminder
    // follow.
    EXPECT_TRUE(
        Program->Tray().Icon().Hint().startsWith(QString::fromUtf8("[Mindlark] • Overdue call")));
}

TEST_F(MainForm, ShowCommandBringsForwardTheFirstOpenDialog) {
    Open();
    Form->show();
    QWidget* settings = Window("Mindlark - Settings");
    QWidget* editor = Window("Mindlark - Edit task");
    QWidget* cycle = Window("Mindlark - Cycle settings");
    Window("Somebody else");

    using Kind = OpenDialogs::Kind;
    // Registers a dialog as open for as long as the Hold lives. Holding it by pointer lets the
    // test drop one with reset(), as if that dialog had closed, while its window stays on screen.
    auto open = [this](Kind kind, QWidget* window) {
        return std::make_unique<OpenDialogs::Hold>(Program->Dialogs(), kind, window);
    };
    auto editorOpen = open(Kind::Editor, editor);
    auto cycleOpen = open(Kind::CycleSettings, cycle);
    auto settingsOpen = open(Kind::Settings, settings);
    // "Somebody else" was shown last and is not registered, so the command has to bring a
    // registered dialog forward. With all three held it is the settings; once they are released,
    // the cycle settings come before the editor.
    Form->MnuItmShowClick();
    EXPECT_EVENTUALLY(QApplication::activeWindow() == settings);

    settingsOpen.reset();
    Form->MnuItmShowClick();
    EXPECT_EVENTUALLY(QApplication::activeWindow() == cycle);
    EXPECT_TRUE(editor->isVisible());

    // A dialog whose window is not on screen is passed over.
    cycleOpen.reset();
    editorOpen.reset();
    QWidget* about = Window("Mindlark - About...");
    about->hide();
    auto aboutOpen = open(Kind::About, about);
    // "About" is registered but hidden. With no dialog left to bring forward, the command falls
    // back to the main window and, as that is showing, minimizes it.
    Form->MnuItmShowClick();
    EXPECT_EVENTUALLY(Form->isMinimized());
}

TEST_F(MainForm, ShowCommandTogglesTheMainWindowOrBringsTheReminder) {
    // Due exactly at the fixed Now, so the single tick made by hand below raises its reminder
    // without waiting for a timer.
    Write({Single("Due", Now)});
    Open();
    Form->show();
    Tick().TimerTimer();
    EXPECT_EVENTUALLY(Program->ReminderWindows().Windows().size() == 1u);
    TMsgFrm* reminder = Program->ReminderWindows().Windows().front();
    Window("Somebody else");
    // An open reminder comes before the toggling: it is activated, and the main window is not
    // minimized.
    Form->MnuItmShowClick();
    EXPECT_EVENTUALLY(QApplication::activeWindow() == reminder);
    EXPECT_FALSE(Form->isMinimized());

    reminder->okButtonClicked();
    // Closing runs through the event loop. The next show command has to wait until no reminder
    // counts as open, or it would not toggle the main window.
    EXPECT_EVENTUALLY(Tick().OpenReminders() == 0);
    Form->MnuItmShowClick();
    EXPECT_EVENTUALLY(Form->isMinimized());
    // Without MinimizeToTray it stays on the taskbar; the show command leaves it there.
    EXPECT_TRUE(Form->isVisible());

    // A second copy of the program always brings it back.
    Form->MnuItmShowClick(TMindlarkMainForm::ShowOrigin::SecondCopy);
    EXPECT_EVENTUALLY(!Form->isMinimized());
    EXPECT_TRUE(Form->isVisible());
    // Repeated on purpose: with the window already up, a second call from the tray would minimize
    // it, but a second copy of the program leaves it showing.
    Form->MnuItmShowClick(TMindlarkMainForm::ShowOrigin::SecondCopy);
    EXPECT_FALSE(Form->isMinimized());

    // So does the tray's when the window waits minimized on the taskbar.
    Form->showMinimized();
    EXPECT_EVENTUALLY(Form->isMinimized());
    Form->MnuItmShowClick();
    EXPECT_EVENTUALLY(!Form->isMinimized());
    EXPECT_TRUE(Form->isVisible());

    Form->hide();
    // Hidden is a third starting state, beside showing and minimized: the command shows the window
    // and must not leave it minimized.
    Form->MnuItmShowClick();
    EXPECT_EVENTUALLY(Form->isVisible());
    EXPECT_FALSE(Form->isMinimized());
}

TEST_F(MainForm, TrayMenuDisablesDialogsWhileAReminderOrDialogIsOpen) {
    Open();
    QMenu* menu = Program->Tray().Menu();
    auto item = [menu](const char* name) { return menu->findChild<QAction*>(name); };
    for (int reminders : {0, 1}) {
        // Sets the count of open reminders without raising any window; the menu goes by the count
        // alone.
        SetOpenReminders(reminders);
        // The items are brought up to date just before the menu opens, so the test sends that
        // signal itself and never has to pop the menu up.
        emit menu->aboutToShow();
        for (const char* name : {"MnuItmSettings", "MnuItmCheckVersion", "MnuItmAbout"})
            EXPECT_EQ(item(name)->isEnabled(), reminders == 0) << name;
        EXPECT_TRUE(item("MnuItmShow")->isEnabled());
        EXPECT_TRUE(item("MnuItmExit")->isEnabled());
        // The tool bar's own buttons are not touched.
        EXPECT_TRUE(Form->findChild<QAction*>("ActionSettings")->isEnabled());
    }
    SetOpenReminders(0);
    // The reminder count is back at zero, so only this Hold can be what disables the items. A null
    // window is enough for a dialog to count as open.
    OpenDialogs::Hold editorOpen(Program->Dialogs(), OpenDialogs::Kind::Editor, nullptr);
    emit menu->aboutToShow();
    EXPECT_FALSE(item("MnuItmAbout")->isEnabled());
    EXPECT_EQ(menu->defaultAction(), item("MnuItmShow"));
    EXPECT_EQ(item("MnuItmShow")->text(), "&Show");
}

TEST_F(MainForm, MinimizeGoesToTheTrayOnlyWhenAskedAndATrayExists) {
    struct Case {
        int minimizeToTray;
        bool tray;
        int reminders;
        bool visible, minimized;
    };
    // Hiding needs all three: the setting, a tray and no open reminder. Each later case changes
    // one of them from the first, and the last is restored instead of staying minimized.
    const Case cases[] = {
        {1, true, 0, false, true}, // hidden in the tray
        {0, true, 0, true, true},  // on the taskbar
        {1, false, 0, true, true}, // no tray: never hidden
        {1, true, 1, true, false}, // a reminder is open: restored at once
    };
    Open();
    for (const Case& c : cases) {
        // The program is opened once before the loop, so the setting has to be read again at each
        // minimize for these cases to hold.
        Settings->WriteRegInteger(Keys::MinimizeToTray, c.minimizeToTray);
        TrayAvailable = c.tray;
        SetOpenReminders(c.reminders);
        // Brings the window back from whatever the case before left it in, hidden or minimized, so
        // each case starts alike.
        Form->showNormal();
        EXPECT_EVENTUALLY(Form->isVisible() && !Form->isMinimized());
        Form->showMinimized();
        // Lets the reaction to minimizing run first. Where the window is expected to stay visible
        // that is true beforehand, and a wrong hide coming a moment later would go unnoticed.
        QCoreApplication::processEvents();
        EXPECT_EVENTUALLY(Form->isVisible() == c.visible);
        EXPECT_EVENTUALLY(Form->isMinimized() == c.minimized);
    }
}

TEST_F(MainForm, ExitAsksWhenConfirmExitIsSet) {
    WriteFixture();
    // Taken before the program starts, so the later comparison shows that neither the start nor an
    // exit answered No has changed the task file.
    const QByteArray before = FileHash();
    Settings->WriteRegInteger(Keys::ConfirmExit, 1);
    Open();
    Form->show();
    QSignalSpy closed(Form, &TMindlarkMainForm::Closed);

    ModalAnswerer no(QMessageBox::No);
    Form->findChild<QAction*>("ActionExit")->trigger();
    EXPECT_TRUE(no.Seen);
    EXPECT_EQ(no.Text, "Do You really want to exit now?");
    EXPECT_EQ(no.Title, "Mindlark 1.0 beta 1");
    EXPECT_EQ(no.Icon, QMessageBox::Question);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(FileHash(), before);

    ModalAnswerer yes(QMessageBox::Yes);
    Form->findChild<QAction*>("ActionExit")->trigger();
    EXPECT_TRUE(yes.Seen);
    // The spy counts from its creation, so a total of one also confirms that the refused exit sent
    // nothing.
    EXPECT_EQ(closed.count(), 1);

    // Termination and the end of the session do not ask.
    Close();
    Open();
    Form->show();
    // Close and Open made a new window, so the earlier spy no longer watches the right one.
    // ConfirmExit is still set in the settings, yet the window closes.
    QSignalSpy closedAgain(Form, &TMindlarkMainForm::Closed);
    Form->EndWithoutQuestion();
    EXPECT_EQ(closedAgain.count(), 1);
}

TEST_F(MainForm, EndingSavesTheFileWithoutTasksDeletedForGood) {
    WriteFixture();
    Open();
    // Position 1 is Dentist. The test never calls Save itself; after Close the file must lack that
    // task, while "Old", which is only in the Trash, stays in it.
    Book().DeleteForGood(Tasks()[1]->ID);
    Close();

    TaskList reloaded;
    ASSERT_TRUE(File->LoadTasks(reloaded, Now).ok);
    QStringList names;
    for (const auto& task : reloaded)
        names << QString::fromStdString(task->Name);
    EXPECT_EQ(names,
              QStringList({"Standup", "Overdue call", "Overdue silent", "Old", "Rent", "Snoozed"}));
}

TEST_F(MainForm, ReminderClosedRefreshesSavesAndStopsFlashingWhenNothingIsHot) {
    // Five days ahead, so the Hot list starts out empty and what appears in it later comes from
    // the changes below.
    Write({Single("Later", At(2024, 5, 20, 10))});
    Open();
    // Raises the count by hand, without a reminder window, so that ReminderClosed has one to take
    // off again.
    Tick().ReminderRaised();
    Program->Status().StartFlashing();
    ASSERT_TRUE(Program->Tray().Icon().IsFlashing());
    const QByteArray before = FileHash();

    // The task moved meanwhile; the lists follow, and the file is written.
    Tasks()[0]->Activation = At(2024, 5, 15, 18);
    // The activation set above is six hours after Now, and together with the snooze it makes the
    // task Hot. The list shows this only after ReminderClosed rebuilds it.
    Tasks()[0]->Snoozed = true;
    Program->ReminderClosed(Reminder::NoTaskToEdit, 0);
    EXPECT_EQ(Tick().OpenReminders(), 0);
    EXPECT_EQ(Column("lvHot", 0), QStringList({"Later"}));
    // The hash differs because the moved time was written; no separate Save was needed.
    EXPECT_NE(FileHash(), before);
    EXPECT_TRUE(Program->Tray().Icon().IsFlashing()); // the Hot list is not empty

    Tick().ReminderRaised();
    // Ending the only task empties the Hot list at the next rebuild, and that is what has to stop
    // the flashing left on by the first round.
    Tasks()[0]->Ended = true;
    // As the reminders send it: through the event loop.
    ReminderSet& reminders = Program->Reminders();
    // The queued call returns before the signal is sent, so the count is awaited and not read
    // straight away.
    QMetaObject::invokeMethod(
        &reminders, [&reminders] { emit reminders.Closed(4711, 0); }, Qt::QueuedConnection);
    EXPECT_EVENTUALLY(Tick().OpenReminders() == 0);
    EXPECT_TRUE(Column("lvHot", 0).isEmpty());
    EXPECT_FALSE(Program->Tray().Icon().IsFlashing());
}

// Each list shows the text of the task under the pointer, for five seconds.
TEST_F(MainForm, EveryListHintShowsTheTextOfTheTaskUnderThePointer) {
    std::vector<TTask> tasks = {Single("Two lines", Now + 1), Single("One line", Now + 2),
                                Single("Hot", Now + 0.25), Single("Gone", Now + 3)};
    // Due in six hours with a lead of one day, so this is the one task in lvHot. In lvAll it is
    // row 2, after the two tasks that are not Hot.
    tasks[2].ToHot = 1.0;
    // The hint shows this with a plain line feed, so the carriage return has to be dropped on the
    // way.
    tasks[0].Text = "first\r\nsecond";
    tasks[1].Text = "only";
    tasks[2].Text = "hot text";
    tasks[3].Text = "gone text";
    tasks[3].Removed = true;
    Write(tasks);
    Open();
    Form->show();
    auto* tabs = Form->findChild<QTabWidget*>("pcPagesCtrl");
    // Asks for the hint as Qt would after the pointer has rested, but at once: the tooltip event
    // goes straight to the list's viewport. The result is empty when no hint is showing.
    auto hintAt = [this, tabs](const char* list, int row) {
        QTreeView* view = View(list);
        // The names stand in tab order, so the position of the list is also the number of its
        // page. The tab has to be in front for the row to have a place on screen.
        tabs->setCurrentIndex(QStringList({"lvHot", "lvAll", "lvTrash"}).indexOf(list));
        const QRect rect = view->visualRect(view->model()->index(row, 1));
        // A negative row stands for empty space: five pixels in from the left and bottom edges,
        // below the last of these few rows. The rectangle worked out above is then not used.
        const QPoint pos = row < 0 ? QPoint(5, view->viewport()->height() - 5) : rect.center();
        QHelpEvent help(QEvent::ToolTip, pos, view->viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(view->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    struct Case {
        const char* list;
        int row;
        QString hint;
    } const cases[] = {
        {"lvAll", 0, "first\nsecond"}, {"lvAll", 1, "only"},        {"lvAll", 2, "hot text"},
        {"lvHot", 0, "hot text"},      {"lvTrash", 0, "gone text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << " " << c.row);
        EXPECT_EQ(hintAt(c.list, c.row), c.hint);
        hintAt(c.list, -1); // no row under the pointer: the hint goes away
        // Qt may take a moment to hide a tooltip, so its disappearance is awaited before the next
        // case; a leftover hint could pass for the next one.
        EXPECT_EVENTUALLY(!QToolTip::isVisible());
    }

    // Shown for five seconds, not for the ten of a short hint.
    for (const char* list : {"lvTrash", "lvAll"}) {
        SCOPED_TRACE(list);
        // Without a visible hint the wait below would end at once, so this stops before anything
        // is timed.
        ASSERT_FALSE(hintAt(list, 0).isEmpty());
        QElapsedTimer shown;
        shown.start();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 12000));
        // The bounds lie around five seconds with room for a slow machine, and a hint lasting ten
        // would miss the upper one. The wait itself gives up after twelve.
        EXPECT_GT(shown.elapsed(), 4000);
        EXPECT_LT(shown.elapsed(), 7500);
    }
}

TEST_F(MainForm, FlashingStopsWhenTheHotTabIsShown) {
    Open();
    // Started directly, so no Hot task is needed and showing the tab is the only thing that can
    // stop it.
    Program->Status().StartFlashing();
    Form->findChild<QTabWidget*>("pcPagesCtrl")->setCurrentIndex(0);
    EXPECT_FALSE(Program->Tray().Icon().IsFlashing());
}

TEST_F(MainForm, AFailedSaveIsShownAndTheProgramGoesOn) {
    WriteFixture();
    Open();
    Form->show();
    const QByteArray before = FileHash();
    ASSERT_TRUE(QDir(Dir.path()).mkdir("tasks.dat$")); // the new file cannot be created
    ModalAnswerer ok(QMessageBox::Ok);
    EXPECT_FALSE(Book().Save());
    EXPECT_TRUE(ok.Seen);
    EXPECT_EQ(ok.Text, "Tasks saving ERROR.");
    EXPECT_EQ(ok.Title, "Mindlark 1.0 beta 1");
    EXPECT_EQ(ok.Icon, QMessageBox::Critical);
    // The failed save has to leave the old file exactly as it was, since it is still the only
    // complete copy on disk.
    EXPECT_EQ(FileHash(), before);
    // Clears the obstacle so that a save made while the program is being closed can succeed again.
    ASSERT_TRUE(QDir(Dir.path()).rmdir("tasks.dat$"));
}

TEST_F(MainForm, AnUnreadableTaskFileIsNeverOverwrittenAndTheRunSaysWhereItsWorkGoes) {
    // A directory under the task file's name exists but cannot be read as a file, which gives a
    // loading error without depending on file permissions.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("tasks.dat"));
    // The message comes up during Open, so the answerer has to be waiting before it.
    ModalAnswerer ok(QMessageBox::Ok);
    Open();
    EXPECT_TRUE(ok.Seen);
    EXPECT_TRUE(ok.Text.startsWith("Tasks loading ERROR.")) << ok.Text.toStdString();
    // Messages show the path with the platform's own separators, so this form is for comparing
    // text. The plain path taken below is for looking at the file.
    const QString aside = QDir::toNativeSeparators(Book().AsidePath());
    EXPECT_TRUE(ok.Text.contains(aside));
    auto* notice = Form->findChild<QLabel*>("SavingAsideNotice");
    ASSERT_NE(notice, nullptr);
    // The form is never shown in this test; isVisibleTo asks whether the notice would be seen if
    // it were.
    EXPECT_TRUE(notice->isVisibleTo(Form));
    EXPECT_TRUE(notice->text().contains(aside));
    EXPECT_TRUE(Program->Tray().Icon().Hint().contains(aside));
    Book().Append(std::make_unique<TTask>("added in this run"));
    EXPECT_TRUE(Book().Save());
    // Copied before Close, because the book belongs to the program that is about to end.
    const QString asidePath = Book().AsidePath();
    Close();
    // The unreadable entry is still what it was, and the work of this run lies in a file of its
    // own beside it.
    EXPECT_TRUE(QFileInfo(File->FilePath()).isDir());
    EXPECT_TRUE(QFileInfo(asidePath).isFile());

    // The next start names the file that kept the work.
    ModalAnswerer again(QMessageBox::Ok);
    Open();
    EXPECT_TRUE(again.Text.contains(aside)) << again.Text.toStdString();
    Close();
}

// A screen reader hears every control of the main window by a name of its own, on each tab,
// and the rows of a list say in words what their pictures show.
TEST_F(MainForm, EveryControlHasANameOnEachTab) {
    WriteFixture();
    Open();
    Form->show();
    auto* tabs = Form->findChild<QTabWidget*>("pcPagesCtrl");
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        // The controls on view and the third button change with the page, so the audit is repeated
        // for each one.
        tabs->setCurrentIndex(tab);
        // Joining the faults into one text and comparing it with an empty one makes a failure
        // print what was found.
        EXPECT_EQ(AccessibilityAudit::Faults(Form).join('\n').toStdString(), "") << "tab " << tab;
    }
    // The names below depend on the page: the third button is called "Delete" here, but on the
    // Trash page it carries another command.
    tabs->setCurrentIndex(1);
    const std::pair<const char*, const char*> names[] = {
        {"pcPagesCtrl", "Task lists"},  {"lvHot", "Hot tasks"},
        {"lvAll", "All tasks"},         {"lvTrash", "Tasks in the Trash"},
        {"lvHotPictures", "Hot tasks"}, {"btnTaskThird", "Delete"}};
    for (const auto& [objectName, name] : names)
        EXPECT_EQ(AccessibilityAudit::NameOf(Form->findChild<QWidget*>(objectName)).toStdString(),
                  name)
            << objectName;

    // The Standup row: a repeating task of the general type.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(View("lvAll"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->tableInterface(), nullptr);
    // Row 0, column 0 is Standup. Its spoken name adds the type and "repeating", which sighted
    // users get from the pictures.
    QAccessibleInterface* cell = list->tableInterface()->cellAt(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), "Standup, General, repeating");
}

} // namespace

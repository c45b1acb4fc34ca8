// The task editor over a real main window, on the offscreen platform, with a fixed clock.
#include "editor/AddForm.h"
#include "AccessibilityAudit.h"
#include "AppTitle.h"
#include "EventuallyTrue.h"
#include "MindlarkMainForm.h"
#include "ModalAnswerer.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TrayProgramFixture.h"
#include "VisibleText.h"
#include "common/ConfirmDel.h"
#include "editor/ComboBoxEx.h"
#include "reminders/MsgFrm.h"
#include "task/CycleArithmetic.h"
#include "task/ShutdownRequest.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <optional>

namespace {

TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return EncodeDateTime(year, month, day, hour, minute, second);
}

// Wednesday 15 May 2024, noon.
const TDateTime Now = At(2024, 5, 15, 12);
// The marker as a string, so that the tests can append a code or a readable text to it.
const std::string Marker(ShutdownMarker);
const QString Bullets = QString::fromUtf8("\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");

// Each test gets a main window that already holds one task, and opens editors over it through
// Edit. The members below reach the controls by object name, so renaming a control in the editor
// breaks the tests that ask for it.
class AddForm : public TrayProgramFixture {
protected:
    AddForm() : TrayProgramFixture(Now) {}

    // The task must be written before Open, because the main window reads the file as it starts.
    // The tick is stopped afterwards so that it does not act in the middle of a test.
    void SetUp() override {
        TrayProgramFixture::SetUp();
        Write({TTask("Call", "Ring Bob", At(2024, 5, 16, 9))});
        Open();
        Tick().Stop();
    }

    void TearDown() override {
        // The editor was given the fixture's settings, clock, main window and dialogs, so it has
        // to go before the base class takes them down. Deleting a null pointer is harmless when a
        // test never called Edit.
        delete Editor;
        TrayProgramFixture::TearDown();
    }

    // A fresh editor, loaded with `task` (none for a new task) and shown without blocking.
    TMindlarkAddForm& Edit(TTask* task) {
        // Every call replaces the former editor. Pointers from Get and the working task of the old
        // one are dead afterwards, so tests that open it again must copy what they still need
        // first.
        delete Editor;
        Editor = new TMindlarkAddForm(
            EditorContext{*Settings, Clock, Dir.filePath("names.dat"), Form, &Program->Dialogs()});
        Editor->LoadTask(task);
        Editor->show();
        return *Editor;
    }

    template <typename T> T* Get(const char* name) {
        T* child = Editor->findChild<T*>(name);
        // An ASSERT cannot be used in a function that returns a value. This check at least puts
        // the missing name into the output before the caller meets the null pointer.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void Trigger(const char* item) { Get<QAction>(item)->trigger(); }
    void PressOK() { Get<QPushButton>("btnOK")->click(); }
    // Both halves are needed: an OK that was refused leaves the window open, and a window closed
    // by Cancel has the other result.
    bool Accepted() const { return !Editor->isVisible() && Editor->result() == QDialog::Accepted; }

    QString NamesFile() const { return Dir.filePath("names.dat"); }
    // The word in angle brackets keeps a file that is absent or unreadable apart from one that is
    // empty.
    QByteArray Names() const {
        QFile file(NamesFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void WriteNames(const QByteArray& content) {
        QFile file(NamesFile());
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    TMindlarkAddForm* Editor = nullptr;
};

// A task with every field away from its default, and each field different from the others.
TTask FullTask() {
    TTask task("Dentist", "Bring the card\r\nand the bill", At(2024, 5, 20, 9, 30, 15),
               At(2024, 12, 31, 18, 5, 40), true, "/snd/bell.wav", 7, 1, 3, 2, 1, "/usr/bin/true",
               true, false, true, 12, 0.0, 3);
    task.NoWindow = true;
    // The lead time is kept twice, as a number of days and as text. Two hours are 2/24 of a day,
    // so the pair must agree.
    task.ToHot = 2.0 / 24.0;
    task.ToHotDesc = "2 hours";
    task.Activation = task.Start;
    return task;
}

// The lead time needs a blank between count and unit. A unit starting with m means minutes, so "1
// month" becomes "1 minute", stored as 1/1440 of a day. Zero and negative counts pass and keep the
// singular, as in "-2 hour". An empty box is a lead time of 0. For "x d" the unit is understood
// and only the number is refused, hence the different message.
TEST_F(AddForm, ShowInHotTexts) {
    struct Case {
        const char* text;
        bool stored;
        double toHot;
        const char* desc;
        const char* message; // the box refusing the text, when not stored
    };
    const Case cases[] = {
        {"10 m", true, 10.0 / 1440.0, "10 minutes", nullptr},
        {"1 month", true, 1.0 / 1440.0, "1 minute", nullptr},
        {"0 day", true, 0.0, "0 day", nullptr},
        {"-2 h", true, -2.0 / 24.0, "-2 hour", nullptr},
        {"", true, 0.0, "", nullptr},
        {"2 Days", true, 2.0, "2 days", nullptr},
        {"2days", false, 0, "", "I don't know when to show task as Hot..."},
        {"2 years", false, 0, "", "I don't know when to show task as Hot..."},
        {"x d", false, 0, "", "'x' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Edit(nullptr);
        Get<QComboBox>("cboxToHot")->setEditText(c.text);
        // The answerer must be waiting before the click: a modal box keeps PressOK from returning
        // until someone closes it.
        ModalAnswerer answer(QMessageBox::Ok);
        PressOK();
        if (c.stored) {
            EXPECT_FALSE(answer.Seen);
            ASSERT_TRUE(Accepted());
            EXPECT_DOUBLE_EQ(Editor->WorkTask()->ToHot, c.toHot);
            EXPECT_EQ(Editor->WorkTask()->ToHotDesc, c.desc);
            continue;
        }
        EXPECT_TRUE(answer.Seen);
        EXPECT_EQ(answer.Text, c.message);
        EXPECT_EQ(answer.Title, QString::fromUtf8(ApplicationTitle));
        EXPECT_TRUE(Editor->isVisible());
        // A refused text leaves the working copy at its opening lead time instead of a half-read
        // value.
        EXPECT_EQ(Editor->WorkTask()->ToHotDesc, "1 day");
    }
}

// One bad field holds back all the others: the new name typed beside it may not reach the task
// either. After the correction the same OK stores both.
TEST_F(AddForm, RefusedShowInHotLeavesTheTaskUntilCorrected) {
    TTask task = FullTask();
    Edit(&task);
    auto* toHot = Get<QComboBox>("cboxToHot");
    toHot->setEditText("2days");
    Get<QComboBox>("cboxName")->setEditText("Dentist at 10");
    {
        ModalAnswerer answer(QMessageBox::Ok);
        PressOK();
        EXPECT_EQ(answer.Icon, QMessageBox::Warning);
    }
    EXPECT_EQ(task.Name, "Dentist");
    EXPECT_EQ(task.ToHotDesc, "2 hours");
    // A combo box may pass the focus on to its inner line edit, so either one counts. Focus also
    // moves only as events are handled, which is why the check waits.
    EXPECT_EVENTUALLY(Editor->focusWidget() == toHot || toHot->isAncestorOf(Editor->focusWidget()));

    toHot->setEditText("2 d");
    PressOK();
    ASSERT_TRUE(Accepted());
    EXPECT_EQ(Editor->WorkTask()->Name, "Dentist at 10");
    EXPECT_EQ(Editor->WorkTask()->ToHotDesc, "2 days");
}

// The task's values differ from the defaults, so a control that was never filled shows up. The
// stored CR LF appears as a plain line feed, because the text box separates its lines that way.
// The spin box for the wait is enabled because the task sends an SMS.
TEST_F(AddForm, LoadsEveryFieldIntoItsControl) {
    TTask task = FullTask();
    Edit(&task);
    EXPECT_EQ(Editor->windowTitle(), "Mindlark - Edit task");
    EXPECT_EQ(Get<QComboBox>("cboxName")->currentText(), "Dentist");
    EXPECT_EQ(Get<QPlainTextEdit>("mmoText")->toPlainText(), "Bring the card\nand the bill");
    EXPECT_TRUE(Get<QCheckBox>("cboxNoWindow")->isChecked());
    EXPECT_EQ(Get<QComboBox>("cboxType")->currentText(), "Meeting");
    EXPECT_EQ(Get<QLineEdit>("edCommand")->text(), "/usr/bin/true");
    EXPECT_TRUE(Get<QCheckBox>("chkRunMinimized")->isChecked());
    EXPECT_FALSE(Get<QCheckBox>("chkMinimizeOthers")->isChecked());
    EXPECT_TRUE(Get<QCheckBox>("chkSendSMS")->isChecked());
    EXPECT_TRUE(Get<QSpinBox>("spinedSMSWait")->isEnabled());
    EXPECT_EQ(Get<QSpinBox>("spinedSMSWait")->value(), 12);
    EXPECT_EQ(Get<QDateEdit>("dtStartDate")->date(), QDate(2024, 5, 20));
    EXPECT_EQ(Get<QTimeEdit>("dtStartTime")->time(), QTime(9, 30, 15));
    EXPECT_TRUE(Get<QCheckBox>("chkEndDate")->isChecked());
    EXPECT_EQ(Get<QDateEdit>("dtEndDate")->date(), QDate(2024, 12, 31));
    EXPECT_EQ(Get<QTimeEdit>("dtEndTime")->time(), QTime(18, 5, 40));
    EXPECT_TRUE(Get<QTimeEdit>("dtEndTime")->isEnabled());
    EXPECT_TRUE(Get<QCheckBox>("chkDontRemind")->isChecked());
    EXPECT_EQ(Get<QLabel>("lblSound")->toolTip(), "/snd/bell.wav");
    EXPECT_EQ(Get<QLabel>("lblCycle")->text(), QString::fromStdString(CycleDescription(task)));
    EXPECT_EQ(Get<QComboBox>("cboxToHot")->currentText(), "2 hours");
    EXPECT_TRUE(Get<QAction>("MnuItmNoWeekend")->isChecked());
    EXPECT_TRUE(Get<QAction>("MnuItmConfirm")->isChecked());
}

TEST_F(AddForm, OkTakesEveryFieldIntoTheWorkingCopy) {
    const TTask original = FullTask();
    // The editor gets a copy, and the results are compared with the original that it never saw.
    TTask loaded = original;
    loaded.Snoozed = true;
    loaded.Ended = true;
    Edit(&loaded);
    PressOK();
    ASSERT_TRUE(Accepted());
    ASSERT_NE(Editor->WorkTask(), nullptr);
    const TTask& task = *Editor->WorkTask();
    const TTask expected = original;
    EXPECT_EQ(task.Name, expected.Name);
    EXPECT_EQ(task.Text, expected.Text);
    EXPECT_EQ(task.Command, expected.Command);
    EXPECT_EQ(task.RunMinimized, expected.RunMinimized);
    EXPECT_EQ(task.MinimizeOthers, expected.MinimizeOthers);
    EXPECT_EQ(task.Start, expected.Start);
    EXPECT_EQ(task.Stop, expected.Stop);
    EXPECT_EQ(task.DontRemindWhenOvertime, expected.DontRemindWhenOvertime);
    EXPECT_EQ(task.Sound, expected.Sound);
    EXPECT_EQ(task.ID, expected.ID);
    EXPECT_EQ(task.Type, expected.Type);
    EXPECT_EQ(task.SendSMS, expected.SendSMS);
    EXPECT_EQ(task.WaitForSMS, expected.WaitForSMS);
    EXPECT_EQ(task.CycleMode, expected.CycleMode);
    EXPECT_EQ(task.Cycle_1, expected.Cycle_1);
    EXPECT_EQ(task.Cycle_2, expected.Cycle_2);
    // The number is worked out again from the text in the box, so it is compared with a small
    // tolerance.
    EXPECT_DOUBLE_EQ(task.ToHot, expected.ToHot);
    EXPECT_EQ(task.ToHotDesc, expected.ToHotDesc);
    EXPECT_EQ(task.NoWindow, expected.NoWindow);
    EXPECT_EQ(task.NoWeekend, expected.NoWeekend);
    // Confirmation on; the task commands start the course from these values.
    EXPECT_TRUE(Editor->ConfirmEachCycle());
    EXPECT_EQ(task.Accepted, expected.Accepted) << "the course is the commands' to set";
}

// With no repeat rule there is no end to set, and with no SMS no wait, so both controls start
// disabled. Only one of the two minimizing boxes is checked, which shows whether they were swapped
// on the way to the task.
TEST_F(AddForm, NewTaskTakesTheControlsAndStartsNow) {
    Edit(nullptr);
    EXPECT_EQ(Editor->windowTitle(), "Mindlark - New task");
    EXPECT_EQ(Get<QLabel>("lblCycle")->text(), "<< None >>");
    EXPECT_FALSE(Get<QCheckBox>("chkEndDate")->isEnabled());
    EXPECT_FALSE(Get<QSpinBox>("spinedSMSWait")->isEnabled());
    Get<QComboBox>("cboxName")->setEditText("Pay rent");
    Get<QPlainTextEdit>("mmoText")->setPlainText("first\nsecond");
    Get<QComboBox>("cboxType")->setCurrentIndex(2);
    Get<QCheckBox>("chkMinimizeOthers")->setChecked(true);
    Get<QCheckBox>("chkSendSMS")->setChecked(true);
    Get<QSpinBox>("spinedSMSWait")->setValue(4);
    PressOK();
    ASSERT_TRUE(Accepted());
    const TTask& task = *Editor->WorkTask();
    EXPECT_EQ(task.Name, "Pay rent");
    EXPECT_EQ(task.Text, "first\r\nsecond");
    EXPECT_EQ(task.Type, 2);
    EXPECT_TRUE(task.MinimizeOthers);
    EXPECT_FALSE(task.RunMinimized);
    EXPECT_TRUE(task.SendSMS);
    EXPECT_EQ(task.WaitForSMS, 4);
    // Nothing was typed into the start boxes, so the start is the time of the fixed clock.
    EXPECT_EQ(task.Start, Now);
    EXPECT_EQ(task.Stop, 0.0);
    EXPECT_EQ(task.Sound, "<< Default >>");
    EXPECT_TRUE(Editor->ConfirmEachCycle());
}

// Name, lead time, rule and command are all changed before Cancel, so a control that wrote
// straight into the caller's task would be caught. No working task remains afterwards, and the
// names file keeps its exact bytes.
TEST_F(AddForm, CancelWritesNeitherTaskNorNames) {
    WriteNames("Meeting room\r\n");
    TTask task = FullTask();
    Edit(&task);
    Get<QComboBox>("cboxName")->setEditText("Other name");
    Get<QComboBox>("cboxToHot")->setEditText("5 minutes");
    Trigger("MnuItmNoCycle");
    Trigger("MnuItmRestart");
    Get<QPushButton>("btnCancel")->click();
    EXPECT_EQ(Editor->result(), QDialog::Rejected);
    EXPECT_EQ(Editor->WorkTask(), nullptr);
    EXPECT_EQ(task.Name, "Dentist");
    EXPECT_EQ(task.ToHotDesc, "2 hours");
    EXPECT_EQ(task.CycleMode, 1);
    EXPECT_EQ(task.Command, "/usr/bin/true");
    EXPECT_EQ(Names(), "Meeting room\r\n");
}

// A name that differs only in letter case counts as known, and an empty one is not remembered,
// though the task is still stored. Each expected file is in alphabetical order regardless of case,
// while the file written before has "Meeting room" ahead of "meet".
TEST_F(AddForm, NameHistoryOnOk) {
    struct Case {
        const char* name;
        QByteArray file;
    };
    const Case cases[] = {
        {"MEETING ROOM", "meet\r\nMeeting room\r\n"},
        {"", "meet\r\nMeeting room\r\n"},
        {"Dentist", "Dentist\r\nmeet\r\nMeeting room\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is written again for each row, since the OK of the row before has changed it,
        // and before Edit, which loads the two names.
        WriteNames("Meeting room\r\nmeet\r\n");
        Edit(nullptr);
        EXPECT_EQ(Get<TComboBoxEx>("cboxName")->count(), 2);
        Get<QComboBox>("cboxName")->setEditText(c.name);
        PressOK();
        ASSERT_TRUE(Accepted());
        EXPECT_EQ(Editor->WorkTask()->Name, c.name);
        EXPECT_EQ(Names(), c.file);
    }
}

TEST_F(AddForm, NamesThatCannotBeWrittenAreReportedAndTheTaskIsStored) {
    // A folder with the file's name makes the writing fail whatever rights the user running the
    // test has.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("names.dat"));
    TTask task = FullTask();
    Edit(&task);
    Get<QComboBox>("cboxName")->setEditText("Dentist at 10");
    ModalAnswerer answer(QMessageBox::Ok);
    PressOK();
    EXPECT_TRUE(answer.Seen);
    EXPECT_EQ(answer.Title, QString::fromUtf8(ApplicationTitle));
    // The history is a side matter: the message is shown, but OK still goes through.
    ASSERT_TRUE(Accepted());
    EXPECT_EQ(Editor->WorkTask()->Name, "Dentist at 10");
}

// While editing, the box shows a request in words; the task stores only the marker and a code.
// Restart is 4 and force adds 16, so the task gets 20. Loading 20 must bring back the same words
// and the checked menu item.
TEST_F(AddForm, ShutdownRequestTextAndCode) {
    Edit(nullptr);
    auto* command = Get<QLineEdit>("edCommand");
    // Force means nothing for an ordinary command.
    command->setText("/usr/bin/true");
    Trigger("MnuItmForce");
    EXPECT_FALSE(Get<QAction>("MnuItmForce")->isChecked());
    EXPECT_EQ(command->text(), "/usr/bin/true");

    Trigger("MnuItmRestart");
    Trigger("MnuItmForce");
    EXPECT_EQ(command->text(),
              QString::fromStdString(Marker) + "Shutdown and restart (force) " + Bullets);
    PressOK();
    ASSERT_TRUE(Accepted());
    TTask task = *Editor->WorkTask();
    EXPECT_EQ(task.Command, Marker + "20");

    Edit(&task);
    EXPECT_TRUE(Get<QAction>("MnuItmForce")->isChecked());
    EXPECT_EQ(Get<QLineEdit>("edCommand")->text(),
              QString::fromStdString(Marker) + "Shutdown and restart (force) " + Bullets);
    // Force is switched off and the action replaced, which leaves 8, the code for logging off
    // alone.
    Trigger("MnuItmForce");
    Trigger("MnuItmLogoff");
    PressOK();
    ASSERT_TRUE(Accepted());
    EXPECT_EQ(Editor->WorkTask()->Command, Marker + "8");
}

// Only the marker at the start followed by a number is shown in words. Anything else stays plain
// text, and OK must store it unchanged, not turn it into a code.
TEST_F(AddForm, CommandsThatAreNoRequestStayAsTyped) {
    struct Case {
        std::string stored;
        std::string typedAfter; // empty: nothing typed
        std::string result;
    };
    const Case cases[] = {
        // A code that is not a number opens as typed text and is kept so.
        {Marker + "reboot", "", Marker + "reboot"},
        // Editing a request so that the marker is gone makes an ordinary command.
        {Marker + "4", "echo" + Marker + "4", "echo" + Marker + "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        TTask task = FullTask();
        task.Command = c.stored;
        Edit(&task);
        EXPECT_EQ(Get<QLineEdit>("edCommand")->text().isEmpty(), false);
        if (!c.typedAfter.empty())
            Get<QLineEdit>("edCommand")->setText(QString::fromStdString(c.typedAfter));
        else
            EXPECT_EQ(Get<QLineEdit>("edCommand")->text(), QString::fromStdString(c.stored));
        PressOK();
        ASSERT_TRUE(Accepted());
        EXPECT_EQ(Editor->WorkTask()->Command, c.result);
    }
}

// A held command is released in two ways, by checking the box or by replacing the text. OK alone
// is not enough: the untouched command stays held, so saving some other change to the task does
// not release it.
TEST_F(AddForm, AHeldCommandRunsOnlyOnceTheUserAllowsItOrTypesTheirOwn) {
    struct Case {
        const char* what;
        bool held;
        bool allow;
        std::string typed; // empty: left as it came
        bool stillHeld;
    };
    const Case cases[] = {
        {"left alone", true, false, "", true},
        {"allowed", true, true, "", false},
        {"replaced by the user's own", true, false, "/usr/bin/mine", false},
        {"never held", false, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTask task = FullTask();
        task.CommandHeld = c.held;
        Edit(&task);
        auto* allow = Get<QCheckBox>("chkAllowCommand");
        // The box appears only for a held command and always opens unchecked, so permission is
        // given anew each time.
        EXPECT_EQ(allow->isVisible(), c.held);
        EXPECT_FALSE(allow->isChecked());
        if (c.allow)
            allow->click();
        if (!c.typed.empty())
            Get<QLineEdit>("edCommand")->setText(QString::fromStdString(c.typed));
        PressOK();
        ASSERT_TRUE(Accepted());
        EXPECT_EQ(Editor->WorkTask()->CommandHeld, c.stillHeld);
    }
}

// The task's own choices for an unanswered reminder show as tri-state boxes: partly checked
// leaves them to the settings; a click walks on from there and is what the task keeps.
TEST_F(AddForm, ReminderChoicesAreTriStateBoxes) {
    struct Case {
        int32_t stored;
        Qt::CheckState shown;
        int clicks;
        int32_t kept;
    };
    const Case cases[] = {
        {-1, Qt::PartiallyChecked, 0, -1},
        {1, Qt::Checked, 0, 1},
        {0, Qt::Unchecked, 1, -1}, // unchecked -> partly checked
        {-1, Qt::PartiallyChecked, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " clicked " << c.clicks);
        TTask task = FullTask();
        task.RepeatSound = c.stored;
        task.Speak = c.stored;
        Edit(&task);
        // Qt moves a tri-state box from unchecked to partly checked to checked. One click
        // therefore takes a stored 0 to -1, and a stored -1 to 1.
        for (const char* name : {"chkRepeatSound", "chkSpeak"}) {
            auto* box = Get<QCheckBox>(name);
            EXPECT_EQ(box->checkState(), c.shown) << name;
            for (int i = 0; i < c.clicks; ++i)
                box->click();
        }
        PressOK();
        ASSERT_TRUE(Accepted());
        EXPECT_EQ(Editor->WorkTask()->RepeatSound, c.kept);
        EXPECT_EQ(Editor->WorkTask()->Speak, c.kept);
    }
}

// Both opening states are tried with one click each, so neither a box that ignores the task nor an
// OK that ignores the box can pass.
TEST_F(AddForm, NoWakeShowsAndIsTakenBack) {
    for (const bool noWake : {false, true}) {
        SCOPED_TRACE(noWake);
        TTask task = FullTask();
        task.NoWake = noWake;
        Edit(&task);
        auto* box = Get<QCheckBox>("chkNoWake");
        EXPECT_EQ(box->isChecked(), noWake);
        box->click();
        PressOK();
        ASSERT_TRUE(Accepted());
        EXPECT_EQ(Editor->WorkTask()->NoWake, !noWake);
    }
}

// The items are triggered in order on a fresh editor. Skipping weekends works with weeks and
// months but not with the daily rule, whichever is chosen first, and choosing it twice switches it
// off again. Removing the rule also clears the weekend and confirmation choices and restores -1
// and 0.
TEST_F(AddForm, QuickCycleMenu) {
    struct Case {
        std::vector<const char*> items;
        int32_t mode, cycle1, cycle2, noWeekend;
        bool confirm;
    };
    const Case cases[] = {
        {{}, 0, -1, 0, -1, true},
        {{"MnuItmEveryYear"}, 1, 5, 1, -1, true},
        {{"MnuItmNoWeekend", "MnuItmEveryThreeMonths"}, 1, 4, 3, 1, true},
        {{"MnuItmEveryMonth", "MnuItmNoWeekend"}, 1, 4, 1, 1, true},
        {{"MnuItmEveryWeek", "MnuItmNoWeekend", "MnuItmNoWeekend"}, 1, 3, 1, -1, true},
        {{"MnuItmNoWeekend", "MnuItmEveryday"}, 1, 2, 1, -1, true},
        {{"MnuItmEveryday", "MnuItmNoWeekend"}, 1, 2, 1, -1, true},
        {{"MnuItmEveryWeek", "MnuItmConfirm"}, 1, 3, 1, -1, false},
        // Any item writes the editor's rule, which starts as 0 for a new task.
        {{"MnuItmConfirm", "MnuItmConfirm"}, 0, 0, 0, -1, true},
        {{"MnuItmEveryWeek", "MnuItmNoWeekend", "MnuItmNoCycle"}, 0, -1, 0, -1, false},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const char* item : c.items)
            trace += std::string(item) + " ";
        SCOPED_TRACE(trace);
        Edit(nullptr);
        for (const char* item : c.items)
            Trigger(item);
        // In the task, 1 means that weekends are skipped and -1 that they are not.
        EXPECT_EQ(Get<QAction>("MnuItmNoWeekend")->isChecked(), c.noWeekend == 1);
        EXPECT_EQ(Get<QAction>("MnuItmConfirm")->isChecked(), c.confirm);
        // The label and the end box both follow the rule: without one, the label shows the text
        // for none and no end can be set.
        EXPECT_EQ(Get<QLabel>("lblCycle")->text() == "<< None >>", c.mode == 0);
        EXPECT_EQ(Get<QCheckBox>("chkEndDate")->isEnabled(), c.mode != 0);
        PressOK();
        ASSERT_TRUE(Accepted());
        const TTask& task = *Editor->WorkTask();
        EXPECT_EQ(task.CycleMode, c.mode);
        EXPECT_EQ(task.Cycle_1, c.cycle1);
        EXPECT_EQ(task.Cycle_2, c.cycle2);
        EXPECT_EQ(task.NoWeekend, c.noWeekend);
        EXPECT_EQ(Editor->ConfirmEachCycle(), c.confirm);
    }
}

// The cycle dialog is answered once with Cancel and once with OK. Cancel must leave the editor's
// rule as it was, so the new task keeps -1 and 0.
TEST_F(AddForm, SetCycleTakesTheCycleDialogsAnswer) {
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        Edit(nullptr);
        // The answerer is created before the menu item is triggered, because the dialog blocks
        // until one of its buttons is clicked.
        ModalAnswerer answer("MindlarkCycleForm", [ok](QDialog* cycle) {
            cycle->findChild<QAbstractButton*>(ok ? "btnOK" : "btnCancel")->click();
        });
        Trigger("MnuItmSetCycle");
        EXPECT_TRUE(answer.Seen);
        EXPECT_EQ(answer.Title, "Mindlark - Cycle settings");
        EXPECT_EQ(Get<QLabel>("lblCycle")->text() == "<< None >>", !ok);
        PressOK();
        ASSERT_TRUE(Accepted());
        // The dialog opened on no rule shows "every 1 minute(s)"; OK takes it.
        EXPECT_EQ(Editor->WorkTask()->CycleMode, ok ? 1 : 0);
        EXPECT_EQ(Editor->WorkTask()->Cycle_1, ok ? 0 : -1);
        EXPECT_EQ(Editor->WorkTask()->Cycle_2, ok ? 1 : 0);
    }
}

// Adding one month keeps the day where it can: 30 November gives 30 December, and 15 December runs
// into the next year. 31 January has no partner in February, so the end falls on the 28th, the
// last day of that month in 2025.
TEST_F(AddForm, DefaultPeriodGivesTheEnd) {
    struct Case {
        TDateTime start;
        QDate end;
    };
    const Case cases[] = {
        {At(2024, 11, 30, 10, 20), QDate(2024, 12, 30)},
        {At(2024, 12, 15, 10, 20), QDate(2025, 1, 15)},
        {At(2025, 1, 31, 10, 20), QDate(2025, 2, 28)},
    };
    Settings->WriteRegString(Keys::DefTaskPeriod, "1 month");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end.toString().toStdString());
        TTask task("Backup", "", c.start);
        Edit(&task);
        // The rule has to come first: without it the end box is disabled, and a click on it would
        // do nothing.
        Trigger("MnuItmEveryWeek");
        Get<QCheckBox>("chkEndDate")->click();
        EXPECT_TRUE(Get<QCheckBox>("chkEndDate")->isChecked());
        EXPECT_EQ(Get<QDateEdit>("dtEndDate")->date(), c.end);
        // The end takes over the start's time of day, 10:20.
        EXPECT_EQ(Get<QTimeEdit>("dtEndTime")->time(), QTime(10, 20));
        PressOK();
        ASSERT_TRUE(Accepted());
        EXPECT_EQ(Editor->WorkTask()->Stop,
                  EncodeDateTime(c.end.year(), c.end.month(), c.end.day(), 10, 20));
    }
}

// Moving the start to 10 January 2025 pulls the end from 31 December to the same day. Its time of
// 18:05:40 may stay, being later than 09:30:15. A start at 20:00 then passes it, so the end time
// follows to 20:00.
TEST_F(AddForm, EndFollowsStartAndNeedsARepeatRule) {
    TTask task = FullTask(); // weekly, ends 31 December 18:05:40
    Edit(&task);
    auto* endDate = Get<QDateEdit>("dtEndDate");
    auto* endTime = Get<QTimeEdit>("dtEndTime");
    // An end on the start's day never lies before the start.
    Get<QDateEdit>("dtStartDate")->setDate(QDate(2025, 1, 10));
    EXPECT_EQ(endDate->date(), QDate(2025, 1, 10));
    EXPECT_EQ(endTime->time(), QTime(18, 5, 40));
    Get<QTimeEdit>("dtStartTime")->setTime(QTime(20, 0));
    EXPECT_EQ(endTime->time(), QTime(20, 0));
    // A later end stays as it is.
    endDate->setDate(QDate(2025, 3, 1));
    Get<QTimeEdit>("dtStartTime")->setTime(QTime(21, 0));
    EXPECT_EQ(endDate->date(), QDate(2025, 3, 1));
    EXPECT_EQ(endTime->time(), QTime(20, 0));

    // Without a repeat rule the end is gone.
    Trigger("MnuItmNoCycle");
    EXPECT_FALSE(Get<QCheckBox>("chkEndDate")->isEnabled());
    PressOK();
    ASSERT_TRUE(Accepted());
    // A stop of 0.0 means no end. The start keeps the edited date and time, as only the end
    // depends on the rule.
    EXPECT_EQ(Editor->WorkTask()->Stop, 0.0);
    EXPECT_EQ(Editor->WorkTask()->Start, At(2025, 1, 10, 21, 0));
}

// What each window's title bar offers, as the desktop is asked for it.
TEST_F(AddForm, TitleBarButtonsOfTheDialogs) {
    // The editor, a reminder and the delete question are all shown first, since native windows
    // exist only after that.
    Edit(nullptr);
    TMsgFrm* reminder = OpenReminderWindow(Tasks()[0]->ID);
    TFrmConfirmDel confirm(Form);
    confirm.show();
    using F = Qt::WindowType;
    struct Case {
        const char* window;
        QWidget* widget;
        std::vector<F> present;
        std::vector<F> absent;
    } const cases[] = {
        // A dialog border and a caption, no buttons at all.
        {"reminder",
         reminder,
         {F::CustomizeWindowHint, F::WindowTitleHint, F::WindowStaysOnTopHint},
         {F::WindowSystemMenuHint, F::WindowMinimizeButtonHint, F::WindowMaximizeButtonHint,
          F::WindowCloseButtonHint, F::WindowContextHelpButtonHint}},
        {"delete question",
         &confirm,
         {F::CustomizeWindowHint, F::WindowTitleHint},
         {F::WindowSystemMenuHint, F::WindowMinimizeButtonHint, F::WindowMaximizeButtonHint,
          F::WindowCloseButtonHint, F::WindowContextHelpButtonHint}},
        // The system menu with its close button, and the help button.
        {"editor",
         Editor,
         {F::CustomizeWindowHint, F::WindowTitleHint, F::WindowSystemMenuHint,
          F::WindowCloseButtonHint, F::WindowContextHelpButtonHint},
         {F::WindowMinimizeButtonHint, F::WindowMaximizeButtonHint}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // The flags of the native window are read below, so the handle must exist.
        ASSERT_NE(c.widget->windowHandle(), nullptr);
        // The widget's flags are what was asked for, and the window handle's flags are what goes
        // on to the platform. Both must agree with the table.
        for (const Qt::WindowFlags flags :
             {c.widget->windowFlags(), c.widget->windowHandle()->flags()}) {
            // The window type is a value spread over several bits, so it is compared under its
            // mask; testing single bits could mistake one type for another.
            EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
            for (F flag : c.present)
                EXPECT_TRUE(flags.testFlag(flag)) << std::hex << int(flag);
            for (F flag : c.absent)
                EXPECT_FALSE(flags.testFlag(flag)) << std::hex << int(flag);
        }
    }
    // The reminder window is freed by hand, while the delete question lives on the stack and goes
    // by itself.
    delete reminder;
}

// While the end is unchecked its date box only mirrors the start: the task's own for an existing
// task, the clock's date for a new one. It also keeps following when the start date is changed.
TEST_F(AddForm, AnUncheckedEndShowsTheStartDate) {
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing);
        TTask task("Call", "", At(2024, 6, 3, 9)); // no end
        Edit(existing ? &task : nullptr);
        auto* endDate = Get<QDateEdit>("dtEndDate");
        EXPECT_FALSE(Get<QCheckBox>("chkEndDate")->isChecked());
        EXPECT_EQ(endDate->date(), existing ? QDate(2024, 6, 3) : QDate(2024, 5, 15));
        Get<QDateEdit>("dtStartDate")->setDate(QDate(2024, 7, 1));
        EXPECT_EQ(endDate->date(), QDate(2024, 7, 1));
    }
}

// The arrows of a time box step the section under the cursor; minutes and seconds carry into
// the next section, and past midnight into the date box beside it.
TEST_F(AddForm, TimeArrowsCarryIntoTheHourAndTheDate) {
    TTask task = FullTask(); // starts 20 May 2024 09:30:15, ends 31 December 18:05:40
    Edit(&task);
    struct Case {
        const char* dateBox;
        const char* timeBox;
        QDate date;
        QTime time;
        QDateTimeEdit::Section section;
        int steps;
        QDate expectedDate;
        QTime expectedTime;
    } const cases[] = {
        {"dtStartDate", "dtStartTime", QDate(2024, 5, 20), QTime(9, 59, 0),
         QDateTimeEdit::MinuteSection, 1, QDate(2024, 5, 20), QTime(10, 0, 0)},
        {"dtStartDate", "dtStartTime", QDate(2024, 5, 20), QTime(10, 0, 0),
         QDateTimeEdit::MinuteSection, -1, QDate(2024, 5, 20), QTime(9, 59, 0)},
        {"dtStartDate", "dtStartTime", QDate(2024, 5, 20), QTime(9, 58, 59),
         QDateTimeEdit::SecondSection, 1, QDate(2024, 5, 20), QTime(9, 59, 0)},
        {"dtStartDate", "dtStartTime", QDate(2024, 5, 20), QTime(23, 59, 30),
         QDateTimeEdit::MinuteSection, 1, QDate(2024, 5, 21), QTime(0, 0, 30)},
        {"dtStartDate", "dtStartTime", QDate(2024, 5, 21), QTime(0, 0, 30),
         QDateTimeEdit::MinuteSection, -1, QDate(2024, 5, 20), QTime(23, 59, 30)},
        {"dtStartDate", "dtStartTime", QDate(2024, 5, 20), QTime(9, 30, 0),
         QDateTimeEdit::MinuteSection, 5, QDate(2024, 5, 20), QTime(9, 35, 0)},
        {"dtStartDate", "dtStartTime", QDate(2024, 5, 20), QTime(23, 10, 0),
         QDateTimeEdit::HourSection, 1, QDate(2024, 5, 20), QTime(23, 10, 0)},
        {"dtEndDate", "dtEndTime", QDate(2024, 12, 31), QTime(18, 59, 40),
         QDateTimeEdit::MinuteSection, 1, QDate(2024, 12, 31), QTime(19, 0, 40)},
    };
    // Rows share one editor. Minutes carry into the hour, and past midnight into the date in both
    // directions, with the seconds kept: 23:59:30 plus a minute is 00:00:30 the next day. The hour
    // itself does not carry, so a step up from 23:10 changes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.timeBox << " " << c.time.toString().toStdString() << " " << c.steps);
        auto* date = Get<QDateEdit>(c.dateBox);
        auto* time = Get<QTimeEdit>(c.timeBox);
        // Each row sets its own date and time, because the steps of the row before have moved
        // them.
        date->setDate(c.date);
        time->setTime(c.time);
        time->setFocus();
        // A step acts on the current section, so it has to be chosen before stepping.
        time->setCurrentSection(c.section);
        time->stepBy(c.steps);
        EXPECT_EQ(date->date(), c.expectedDate);
        EXPECT_EQ(time->time(), c.expectedTime);
    }
}

TEST_F(AddForm, SmsWaitAndSoundMenu) {
    // The favourite sound is set before the editor is created, since the menu item is shown only
    // when there is one. The end of the test empties the setting and opens a new editor to see the
    // item gone.
    Settings->WriteRegString(Keys::FavouriteSound, "/snd/fav.wav");
    Edit(nullptr);
    auto* wait = Get<QSpinBox>("spinedSMSWait");
    Get<QCheckBox>("chkSendSMS")->setChecked(true);
    EXPECT_TRUE(wait->isEnabled());
    wait->setValue(9);
    Get<QCheckBox>("chkSendSMS")->setChecked(false);
    EXPECT_FALSE(wait->isEnabled());
    // A disabled box must also look disabled, so its background may not be the same colour as an
    // active one.
    EXPECT_NE(wait->palette().color(QPalette::Disabled, QPalette::Base),
              wait->palette().color(QPalette::Active, QPalette::Base));

    EXPECT_TRUE(Get<QAction>("MnuItmFavouriteSound")->isVisible());
    Trigger("MnuItmFavouriteSound");
    // The task keeps this fixed text and not the path, as the stored value below shows.
    EXPECT_EQ(Get<QLabel>("lblSound")->text(), "<< Favourite >>");
    PressOK();
    ASSERT_TRUE(Accepted());
    EXPECT_EQ(Editor->WorkTask()->Sound, "<< Favourite >>");
    // The wait is stored even when no SMS goes out.
    EXPECT_FALSE(Editor->WorkTask()->SendSMS);
    EXPECT_EQ(Editor->WorkTask()->WaitForSMS, 9);

    Settings->WriteRegString(Keys::FavouriteSound, "");
    Edit(nullptr);
    EXPECT_FALSE(Get<QAction>("MnuItmFavouriteSound")->isVisible());
}

// The folder is remembered as soon as the command changes, without waiting for OK. A shutdown
// request is no path, so the menu item must leave the remembered folder alone.
TEST_F(AddForm, CommandRemembersItsFolder) {
    Edit(nullptr);
    Get<QLineEdit>("edCommand")->setText("/opt/tools/backup.sh");
    EXPECT_EQ(Settings->ReadRegString(Keys::CommandRecentDir), "/opt/tools");
    Trigger("MnuItmShutdown");
    EXPECT_EQ(Settings->ReadRegString(Keys::CommandRecentDir), "/opt/tools");
}

// A Qt control normally inherits its parent's font, so making the group bold could spread to the
// controls inside. The text box must stay in normal weight, and the former group must lose its
// bold caption when the focus moves on.
TEST_F(AddForm, GroupCaptionIsBoldWhileTheFocusIsInside) {
    Edit(nullptr);
    Editor->activateWindow();
    auto* main = Get<QGroupBox>("gboxMain");
    auto* command = Get<QGroupBox>("gboxCommand");
    Get<QPlainTextEdit>("mmoText")->setFocus();
    EXPECT_EVENTUALLY(main->font().bold());
    EXPECT_FALSE(Get<QPlainTextEdit>("mmoText")->font().bold());
    Get<QLineEdit>("edCommand")->setFocus();
    EXPECT_EVENTUALLY(command->font().bold() && !main->font().bold());
}

// The main window is put in the screen's corner, where centring the editor on it would push it off
// the edge. The editor must instead stop 10 pixels inside the area that the panels leave free.
TEST_F(AddForm, PlacedClearOfThePanels) {
    Form->move(0, 0);
    Form->show();
    Edit(nullptr);
    const QRect area = Editor->screen()->availableGeometry().adjusted(10, 10, -10, -10);
    // Centred on the main window in the corner, it would stick out above and to the left.
    EXPECT_EQ(Editor->size(), QSize(729, 514));
    EXPECT_EVENTUALLY(Editor->frameGeometry().topLeft() == area.topLeft());
}

TEST_F(AddForm, ChangeOpensTheSelectedTaskAndSavesAfterOk) {
    // This reference is still read after OK, so the edited values must be stored into the same
    // task object and not into a new one in its place.
    TTask& call = *Tasks()[0];
    auto* list = Form->findChild<QTreeView*>("lvAll");
    list->selectionModel()->select(list->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    struct Case {
        bool ok;
        const char* name;
    };
    // Cancel runs first, while the name is still the old one. The file may change only with OK,
    // which the hash before and after shows.
    for (const Case c : {Case{false, "Call"}, Case{true, "Call Bob"}}) {
        SCOPED_TRACE(c.ok);
        const QByteArray before = FileHash();
        // This is noted inside the dialog's answer because the trigger returns only after the
        // editor has closed, when the task has already been released.
        bool heldWhileOpen = false;
        ModalAnswerer answer("MindlarkAddForm", [&](QDialog* editor) {
            heldWhileOpen = call.InUse && IsOpen(OpenDialogs::Kind::Editor);
            editor->findChild<QComboBox*>("cboxName")->setEditText("Call Bob");
            editor->findChild<QPushButton*>(c.ok ? "btnOK" : "btnCancel")->click();
        });
        Form->findChild<QAction*>("ActionChange")->trigger();
        EXPECT_TRUE(answer.Seen);
        EXPECT_EQ(answer.Title, "Mindlark - Edit task");
        EXPECT_TRUE(heldWhileOpen);
        EXPECT_FALSE(call.InUse);
        EXPECT_FALSE(IsOpen(OpenDialogs::Kind::Editor));
        EXPECT_EQ(call.Name, c.name);
        EXPECT_EQ(FileHash() != before, c.ok);
        EXPECT_EQ(list->model()->index(0, 0).data().toString(), c.name);
    }

    // A double-click (which selects the row first) does the same; a task held elsewhere is
    // not opened.
    list->selectionModel()->select(list->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ModalAnswerer answer("MindlarkAddForm", [](QDialog* editor) { editor->reject(); });
    emit list->doubleClicked(list->model()->index(0, 0));
    EXPECT_TRUE(answer.Seen);
    call.InUse = true;
    // The held task should open nothing. The answerer waits all the same, so that an editor opened
    // by mistake is closed and reported and does not block the test.
    ModalAnswerer none(
        "MindlarkAddForm", [](QDialog* editor) { editor->reject(); }, 300);
    emit list->doubleClicked(list->model()->index(0, 0));
    EXPECT_FALSE(none.Seen);
}

TEST_F(AddForm, ReminderEditTaskOpensTheEditor) {
    TTask& call = *Tasks()[0];
    // The test opens the reminder window itself, so the tick is told of it here. The count can
    // then fall back to 0 once the editor has replaced the reminder.
    Tick().ReminderRaised();
    TMsgFrm* reminder = OpenReminderWindow(call.ID);
    ModalAnswerer answer("MindlarkAddForm", [](QDialog* editor) {
        editor->findChild<QComboBox*>("cboxName")->setEditText("Call Ann");
        editor->findChild<QPushButton*>("btnOK")->click();
    });
    reminder->findChild<QAction*>("EditTask")->trigger();
    // The editor does not have to open within the trigger call, so the result is waited for. After
    // its OK the task has the new name and is no longer held.
    EXPECT_EVENTUALLY(answer.Seen);
    EXPECT_EQ(answer.Title, "Mindlark - Edit task");
    EXPECT_EVENTUALLY(call.Name == "Call Ann" && Tick().OpenReminders() == 0);
    EXPECT_FALSE(call.InUse);
}

TEST_F(AddForm, EveryControlSaysWhatItIsForToAScreenReader) {
    Edit(nullptr);
    // A repeating task with an end, so that every control of the window is in use.
    Trigger("MnuItmEveryday");
    Get<QCheckBox>("chkEndDate")->click();
    ASSERT_TRUE(Get<QDateEdit>("dtEndDate")->isEnabled());
    // The faults are joined into one text and compared with an empty one, so a failure prints them
    // and not only their number.
    EXPECT_EQ(AccessibilityAudit::Faults(Editor).join("\n").toStdString(), "");

    const std::pair<const char*, const char*> names[] = {
        {"cboxName", "Name:"},
        {"mmoText", "Text:"},
        {"cboxType", "Type:"},
        {"edCommand", "Command"},
        {"btnCommandBrowse", "Choose a command file"},
        {"btnShutdown", "Shutdown request"},
        {"spinedSMSWait", "Minutes to wait before the SMS"},
        {"dtStartDate", "Start date"},
        {"dtStartTime", "Start time"},
        {"chkEndDate", "Use an end date"},
        {"dtEndDate", "End date"},
        {"dtEndTime", "End time"},
        {"cboxToHot", "Show in Hot"}, // the group's title
        {"btnCycle", "Set cycle"},
        {"btnSound", "Choose a sound file"},
    };
    // The expected names hold no mnemonic marks. Buttons and boxes with little or no caption of
    // their own, such as the date and time boxes, need a name that tells them apart.
    for (const auto& [object, name] : names)
        EXPECT_EQ(AccessibilityAudit::NameOf(Get<QWidget>(object)), name) << object;
    // The captions show as before; only their mnemonics are new.
    EXPECT_EQ(VisibleText(Get<QCheckBox>("cboxNoWindow")->text()), "no window");
    EXPECT_EQ(VisibleText(Get<QGroupBox>("gboxToHot")->title()), "Show in Hot");
    EXPECT_EQ(VisibleText(Get<QToolButton>("btnSound")->text()), "Sound");
}

// The shortcuts are N for the name, T for the text and A for the start date. Changing a caption's
// mnemonic, or giving two controls the same letter, breaks this path.
TEST_F(AddForm, AltLetterReachesTheField) {
    Edit(nullptr);
    Editor->activateWindow();
    // Key shortcuts reach only an active window, so the test cannot go on before this one is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Editor));
    // The focus starts in another group, so only the key press can have brought it to the name.
    Get<QLineEdit>("edCommand")->setFocus();
    auto* name = Get<TComboBoxEx>("cboxName");
    QTest::keyClick(Editor, Qt::Key_N, Qt::AltModifier);
    EXPECT_EVENTUALLY(name->hasFocus() || name->lineEdit()->hasFocus());
    QTest::keyClick(Editor, Qt::Key_T, Qt::AltModifier);
    EXPECT_EVENTUALLY(Get<QPlainTextEdit>("mmoText")->hasFocus());
    QTest::keyClick(Editor, Qt::Key_A, Qt::AltModifier);
    EXPECT_EVENTUALLY(Get<QDateEdit>("dtStartDate")->hasFocus());
}

} // namespace

// The cycle dialog on the offscreen platform: opened on a rule, driven through its controls.
#include "editor/CycleForm.h"
#include "AccessibilityAudit.h"
#include "AppTitle.h"
#include "EventuallyTrue.h"
#include "ModalAnswerer.h"
#include "VisibleText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Reads the entries in index order. The order matters because the dialog stores the index itself
// as the rule's value: index 3 of the unit list is "week(s)" and comes back as Cycle1 = 3.
QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// Each test opens a form with Open, works its controls by object name and ends in ExpectAccepted
// or ExpectRefusal. Mind the two opposite orders: Open takes confirm, noWeekend, cycle2, cycle1,
// mode, while the braces given to ExpectAccepted list mode, cycle1, cycle2, noWeekend, confirm.
class CycleForm : public testing::Test {
protected:
    // Opens the dialog over a stand-in for the task editor, as "Set cycle..." does.
    TMindlarkCycleForm& Open(bool confirm, int32_t noWeekend, int32_t cycle2, int32_t cycle1,
                             int32_t cycleMode) {
        // Replacing the editor deletes the previous one together with the form it owns, so Form
        // has to be assigned again right after.
        Editor = std::make_unique<QWidget>();
        Editor->setGeometry(200, 150, 600, 500);
        Editor->show();
        Form = new TMindlarkCycleForm(Editor.get(), confirm, noWeekend, cycle2, cycle1, cycleMode);
        Form->show();
        return *Form;
    }

    // The lookup matches both class and object name, so a control that changed its type is
    // reported just like a missing one. The failure message carries the name being looked for.
    template <typename T> T* Get(const char* name) {
        T* child = Form->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Takes row numbers, with Sundays as row 0. Each checked row becomes one bit of Cycle1, so
    // rows 0 and 6 give 1 + 64 = 65.
    void CheckDays(std::initializer_list<int> days) {
        auto* list = Get<QListWidget>("chklbDays");
        for (int day : days)
            list->item(day)->setCheckState(Qt::Checked);
    }

    // Presses OK, expecting the refusal box; answers it.
    void ExpectRefusal() {
        // click() returns only after the button's handler has run, so the answerer must be in
        // place before the button is pressed.
        ModalAnswerer answerer(QMessageBox::Ok);
        Get<QPushButton>("btnOK")->click();
        EXPECT_TRUE(answerer.Seen);
        EXPECT_EQ(answerer.Text, "Inproper cycle settings!");
        EXPECT_EQ(answerer.Title, QString::fromUtf8(ApplicationTitle));
        EXPECT_EQ(answerer.Icon, QMessageBox::Critical);
        EXPECT_TRUE(Form->isVisible());
        // A QDialog's result is Rejected until it is finished, so this line proves something only
        // together with the visibility check: the dialog is still open and has accepted nothing.
        EXPECT_EQ(Form->result(), QDialog::Rejected);
    }

    // Reads the result from the form's fields after it has closed. That works because closing only
    // hides the form; it lives until its editor is destroyed.
    void ExpectAccepted(TCycleValues expected) {
        EXPECT_FALSE(Form->isVisible());
        EXPECT_EQ(Form->result(), QDialog::Accepted);
        EXPECT_EQ(Form->FCycleMode, expected.CycleMode);
        EXPECT_EQ(Form->FCycle1, expected.Cycle1);
        EXPECT_EQ(Form->FCycle2, expected.Cycle2);
        EXPECT_EQ(Form->FNoWeekend, expected.NoWeekend);
        EXPECT_EQ(Form->FConfirm, expected.Confirm);
    }

    std::unique_ptr<QWidget> Editor;
    TMindlarkCycleForm* Form = nullptr; // owned by Editor
};

TEST_F(CycleForm, CaptionsAndLists) {
    // Mode 0 stands for no rule, which is why the cycle values 0 and -1 do not show up in the
    // controls.
    Open(false, -1, 0, -1, 0);
    EXPECT_EQ(Form->windowTitle(), "Mindlark - Cycle settings");
    EXPECT_EQ(Items(Get<QComboBox>("cboxUnit")),
              QStringList({"minute(s)", "hour(s)", "day(s)", "week(s)", "month(s)", "year(s)"}));
    EXPECT_EQ(
        Items(Get<QComboBox>("cboxDay")),
        QStringList({"1st",  "2nd",  "3rd",  "4th",  "5th",          "6th",  "7th",  "8th",  "9th",
                     "10th", "11st", "12nd", "13rd", "14th",         "15th", "16th", "17th", "18th",
                     "19th", "20th", "21st", "22nd", "23rd",         "24th", "25th", "26th", "27th",
                     "28th", "29th", "30th", "31st", "next to last", "last"}));
    // The rows must run from Sunday to Saturday, as a row's position decides its bit in the
    // weekday mask.
    auto* days = Get<QListWidget>("chklbDays");
    QStringList dayNames;
    for (int i = 0; i < days->count(); ++i)
        dayNames << days->item(i)->text();
    EXPECT_EQ(dayNames, QStringList({"Sundays", "Mondays", "Tuesdays", "Wednesdays", "Thursdays",
                                     "Fridays", "Saturdays"}));
    EXPECT_FALSE(days->isVisible());

    QStringList labels;
    for (const char* name :
         {"lblWeeksEvery", "lblWeeksOn", "lblEach", "lblDayEvery", "lblMonths", "lblEvery"})
        labels << VisibleText(Get<QLabel>(name)->text());
    EXPECT_EQ(labels,
              QStringList({"every", "week(s) on", "each", "day every", "month(s)", "every"}));
    EXPECT_EQ(VisibleText(Get<QCheckBox>("cboxNoWeekend")->text()),
              "activate on Friday if weekend");
    EXPECT_EQ(VisibleText(Get<QCheckBox>("cboxConfirm")->text()), "confirm each cycle");
    EXPECT_EQ(Get<QPushButton>("btnOK")->text(), "&OK");
    EXPECT_EQ(Get<QPushButton>("btnCancel")->text(), "&Cancel");
    EXPECT_EQ(Get<QPushButton>("btnNoCycle")->text(), "&No cycle");

    // Without a rule: the first row on "minute(s)", the others disabled, every count 1.
    EXPECT_TRUE(Get<QRadioButton>("rbEvery")->isChecked());
    EXPECT_EQ(Get<QComboBox>("cboxUnit")->currentIndex(), 0);
    // The day list stays without a selection until its row is chosen; selecting rbEach is what
    // puts it on "1st".
    EXPECT_EQ(Get<QComboBox>("cboxDay")->currentIndex(), -1);
    EXPECT_FALSE(Get<QComboBox>("cboxDay")->isEnabled());
    EXPECT_FALSE(Get<QSpinBox>("seWeeks")->isEnabled());
    EXPECT_FALSE(Get<QToolButton>("btnDays")->isEnabled());
    EXPECT_FALSE(Get<QCheckBox>("cboxNoWeekend")->isEnabled());
    for (const char* name : {"seUnits", "seMonths", "seWeeks"})
        EXPECT_EQ(Get<QSpinBox>(name)->value(), 1) << name;
}

TEST_F(CycleForm, OpensCentredOverTheEditor) {
    Open(false, -1, 0, -1, 0);
    // The centres are compared after rounding to whole pixels, hence the tolerance of two pixels,
    // x and y distances added. The check is repeated because the final position may not be in
    // place as soon as show() returns.
    EXPECT_EVENTUALLY(
        (Form->frameGeometry().center() - Editor->frameGeometry().center()).manhattanLength() <= 2);
}

TEST_F(CycleForm, WeeklyRuleOffersTheWeekendAndOkWritesItOff) {
    // Mode 1 is the "every" row, with unit 3 for weeks and count 1. The weekend value goes in as
    // -1 and comes out as 0: the box was offered and left unchecked, whereas -1 remains where it
    // is not offered.
    Open(false, -1, 1, 3, 1);
    EXPECT_EQ(Get<QComboBox>("cboxUnit")->currentIndex(), 3);
    EXPECT_TRUE(Get<QComboBox>("cboxUnit")->isEnabled());
    EXPECT_TRUE(Get<QCheckBox>("cboxNoWeekend")->isEnabled());
    EXPECT_FALSE(Get<QCheckBox>("cboxNoWeekend")->isChecked());
    Get<QPushButton>("btnOK")->click();
    ExpectAccepted({1, 3, 1, 0, false});
}

TEST_F(CycleForm, WeekdayMaskComesBackUnchanged) {
    // The mask 34 is 2 + 32, bits 1 and 5, so Mondays and Fridays must be checked and all other
    // rows clear.
    Open(true, -1, 2, 34, 3);
    EXPECT_TRUE(Get<QRadioButton>("rbWeeks")->isChecked());
    EXPECT_TRUE(Get<QSpinBox>("seWeeks")->isEnabled());
    EXPECT_FALSE(Get<QSpinBox>("seUnits")->isEnabled());
    auto* days = Get<QListWidget>("chklbDays");
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(days->item(day)->checkState() == Qt::Checked, day == 1 || day == 5) << day;
    EXPECT_TRUE(Get<QCheckBox>("cboxConfirm")->isChecked());
    Get<QPushButton>("btnOK")->click();
    ExpectAccepted({3, 34, 2, -1, true});
}

TEST_F(CycleForm, DayCountDecidesTheWeekendBox) {
    // Unit 2 is "day(s)". With a count of 1 the weekend box is disabled; raising the count to 2
    // enables it.
    Open(false, -1, 1, 2, 1);
    auto* weekend = Get<QCheckBox>("cboxNoWeekend");
    auto* count = Get<QSpinBox>("seUnits");
    EXPECT_FALSE(weekend->isEnabled());

    // The count takes no typing, only the arrows.
    count->setFocus();
    // If typing were accepted, the digit would change the value; it has to remain 1, so that the
    // arrow key then leads to exactly 2.
    QTest::keyClicks(count, "7");
    EXPECT_EQ(count->value(), 1);
    QTest::keyClick(count, Qt::Key_Up);
    EXPECT_EQ(count->value(), 2);
    EXPECT_TRUE(weekend->isEnabled());
    // Checks the box while it is enabled. This mark is the 1 expected as the weekend value at the
    // end.
    weekend->click();

    // Back to hours: disabled, mark kept; to weeks again: offered and still checked.
    Get<QComboBox>("cboxUnit")->setCurrentIndex(1);
    EXPECT_FALSE(weekend->isEnabled());
    EXPECT_TRUE(weekend->isChecked());
    // Index 2 is "day(s)" and the count is still 2, so the box is enabled again.
    Get<QComboBox>("cboxUnit")->setCurrentIndex(2);
    EXPECT_TRUE(weekend->isEnabled());

    Get<QPushButton>("btnOK")->click();
    ExpectAccepted({1, 2, 2, 1, false});
}

TEST_F(CycleForm, SelectingRowsSwitchesControlsAndWeekendRule) {
    Open(false, -1, 1, 0, 1);
    auto* weekend = Get<QCheckBox>("cboxNoWeekend");

    // Selecting this row fills its empty day list with the first entry, enables its own controls
    // and disables those of the "every" row.
    Get<QRadioButton>("rbEach")->click();
    EXPECT_EQ(Get<QComboBox>("cboxDay")->currentIndex(), 0); // "1st"
    EXPECT_TRUE(Get<QComboBox>("cboxDay")->isEnabled());
    EXPECT_TRUE(Get<QLabel>("lblMonths")->isEnabled());
    EXPECT_FALSE(Get<QComboBox>("cboxUnit")->isEnabled());
    EXPECT_FALSE(Get<QLabel>("lblEvery")->isEnabled());
    EXPECT_TRUE(weekend->isEnabled());
    // The mark set here must not reach the result: the weekday row chosen next disables the box,
    // and the rule is written with -1.
    weekend->click();

    Get<QRadioButton>("rbWeeks")->click();
    EXPECT_FALSE(weekend->isEnabled());
    EXPECT_TRUE(Get<QToolButton>("btnDays")->isEnabled());
    EXPECT_FALSE(Get<QComboBox>("cboxDay")->isEnabled());
    CheckDays({0, 6});
    Get<QPushButton>("btnOK")->click();
    // The weekday row never offers the weekend choice.
    ExpectAccepted({3, 65, 1, -1, false});
}

TEST_F(CycleForm, MonthDayRuleWithWeekend) {
    // Day values are list positions, so 0 to 30 are the 1st to the 31st, 31 is "next to last" and
    // 32 is "last".
    Open(false, 1, 3, 31, 2);
    EXPECT_EQ(Get<QComboBox>("cboxDay")->currentText(), "next to last");
    EXPECT_EQ(Get<QSpinBox>("seMonths")->value(), 3);
    EXPECT_TRUE(Get<QCheckBox>("cboxNoWeekend")->isChecked());
    // Position 10 is the eleventh day, and the result holds the position 10, not the day number
    // 11.
    Get<QComboBox>("cboxDay")->setCurrentIndex(10);
    Get<QPushButton>("btnOK")->click();
    ExpectAccepted({2, 10, 3, 1, false});
}

TEST_F(CycleForm, WeekdayRowWithoutDaysIsRefusedUntilADayIsChecked) {
    Open(false, -1, 1, 0, 1);
    Get<QRadioButton>("rbWeeks")->click();
    ExpectRefusal();
    // Row 3 is Wednesdays, whose bit has the value 8.
    CheckDays({3});
    Get<QPushButton>("btnOK")->click();
    ExpectAccepted({3, 8, 1, -1, false});
}

TEST_F(CycleForm, UnitOutsideTheListLeavesItEmptyAndIsRefused) {
    // A unit of -1 matches no entry. The form opens with nothing selected instead of falling back
    // to minutes, and OK must refuse that state.
    Open(false, -1, 1, -1, 1);
    EXPECT_EQ(Get<QComboBox>("cboxUnit")->currentIndex(), -1);
    ExpectRefusal();
    // Selecting the row again fills the empty list.
    Get<QRadioButton>("rbEach")->click();
    // The row was already selected, so the test goes by way of rbEach to make this a real change
    // of row, which puts the unit list on its first entry.
    Get<QRadioButton>("rbEvery")->click();
    EXPECT_EQ(Get<QComboBox>("cboxUnit")->currentIndex(), 0);
    Get<QPushButton>("btnOK")->click();
    ExpectAccepted({1, 0, 1, -1, false});
}

TEST_F(CycleForm, NoCycleAcceptsTheEmptyRule) {
    // Opens on a full rule with the confirm mark set, so that the expected values, confirm = false
    // among them, can only come from the button and not from what the controls show.
    Open(true, 1, 2, 14, 2);
    Get<QCheckBox>("cboxConfirm")->setChecked(true);
    Get<QPushButton>("btnNoCycle")->click();
    ExpectAccepted({0, -1, 0, -1, false});
}

TEST_F(CycleForm, CancelAndEscapeReject) {
    // Open is not used here because exec() shows the form itself.
    for (bool escape : {false, true}) {
        Editor = std::make_unique<QWidget>();
        Form = new TMindlarkCycleForm(Editor.get(), false, -1, 1, 3, 1);
        // exec() blocks until the dialog is finished, so the key or click is queued beforehand and
        // runs once its event loop starts. With Form as context the call is dropped if the form is
        // gone.
        QTimer::singleShot(0, Form, [this, escape] {
            if (escape)
                QTest::keyClick(Form, Qt::Key_Escape);
            else
                Get<QPushButton>("btnCancel")->click();
        });
        EXPECT_EQ(Form->exec(), QDialog::Rejected) << (escape ? "Escape" : "Cancel");
    }
}

TEST_F(CycleForm, DaysButtonTogglesTheWeekdayList) {
    // Mode 3 opens on the weekday row, the one on which the days button is enabled; the mask 2
    // means Mondays.
    Open(false, -1, 1, 2, 3);
    // A widget can have the keyboard focus only in the active window, and the focus checks below
    // depend on that.
    QApplication::setActiveWindow(Form);
    auto* list = Get<QListWidget>("chklbDays");
    auto* button = Get<QToolButton>("btnDays");

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EVENTUALLY(list->hasFocus());
    // It floats over the rows below the weekday row.
    EXPECT_GE(list->y(), button->mapTo(Form, QPoint(0, button->height())).y());

    // Loss of focus closes the list too, as the last step shows. This click must therefore end
    // with the list closed, not closed and opened again.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(list->isVisible());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(list->isVisible());
    Get<QCheckBox>("cboxConfirm")->setFocus();
    EXPECT_EVENTUALLY(!list->isVisible());
}

TEST_F(CycleForm, EveryControlSaysWhatItIsForToAScreenReader) {
    // On the weekday row with its list open, so that every control is shown.
    Open(false, -1, 1, 2, 3);
    Get<QToolButton>("btnDays")->click();
    ASSERT_TRUE(Get<QListWidget>("chklbDays")->isVisible());
    // Joining the faults and comparing with an empty string makes a failure print every fault
    // found, not just their number.
    EXPECT_EQ(AccessibilityAudit::Faults(Form).join("\n").toStdString(), "");

    const std::pair<const char*, const char*> names[] = {
        {"rbWeeks", "Every few weeks on chosen days"},
        {"rbEach", "A day of every few months"},
        {"rbEvery", "Every few time units"},
        {"seWeeks", "Number of weeks"},
        {"seMonths", "Number of months"},
        {"seUnits", "Number of units"},
        {"cboxDay", "Day of the month"},
        {"cboxUnit", "Unit"},
        {"btnDays", "Days of the week"},
        {"chklbDays", "Weekdays"},
    };
    // Looking the controls up as plain QWidget lets one loop cover radio buttons, spin boxes and
    // lists alike.
    for (const auto& [object, name] : names)
        EXPECT_EQ(AccessibilityAudit::NameOf(Get<QWidget>(object)), name) << object;
}

TEST_F(CycleForm, AltLetterSelectsARow) {
    Open(false, -1, 1, 0, 1);
    Form->activateWindow();
    // Without an active window the Alt shortcuts would not reach the form, so the test stops here
    // rather than fail later in a misleading way.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
    QTest::keyClick(Form, Qt::Key_A, Qt::AltModifier);
    EXPECT_EVENTUALLY(Get<QRadioButton>("rbEach")->isChecked());
    EXPECT_TRUE(Get<QComboBox>("cboxDay")->isEnabled());
    // Alt+E belongs to the weekday row, not to the row whose label reads "every".
    QTest::keyClick(Form, Qt::Key_E, Qt::AltModifier);
    EXPECT_EVENTUALLY(Get<QRadioButton>("rbWeeks")->isChecked());
}

} // namespace

/*
 * Checks the table model that presents tasks as rows, in its HotOrAll and Trash kinds, without
 * needing a view. The tests start from one single-task template, change a few fields, hand the
 * tasks over as shared pointers through Reset or Append, and read back what the model returns for
 * each role. Cell texts come from a table of cases, pictures are examined pixel by pixel, and the
 * row tests follow IDs and ownership while rows come and go. Each model gets the same fixed German
 * locale, so expected dates and day names do not depend on the machine.
 */
#include "TaskListModel.h"

#include "DateTimeConversion.h"
#include "common/Icons.h"
#include "task/TaskList.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QStringList>

#include <functional>
#include <memory>

namespace {

using Kind = TaskListModel::Kind;

const QLocale German(QLocale::German, QLocale::Germany);

// 2002-04-30 was a Tuesday.
const TDateTime Tuesday1300 = EncodeDateTime(2002, 4, 30, 13, 0);
// Differs from the start in both day and time, so a Stop cell that showed the start by mistake
// would fail.
const TDateTime May31Stop = EncodeDateTime(2002, 5, 31, 18, 30);

// A single task due at Tuesday 13:00 and starting then.
TTask SingleTask(int32_t id = 7) {
    TTask task("Dentist", "Bring the card", Tuesday1300);
    task.ID = id;
    // The picture tests rely on this type having an icon. The cycle fields stay untouched, which
    // is what makes the task a single one.
    task.Type = 1;
    return task;
}

// An invalid QVariant also turns into an empty string here, so expecting "" covers both a cell
// with no data and a cell with empty text.
QString Cell(const TaskListModel& model, int row, int column, int role = Qt::DisplayRole) {
    return model.data(model.index(row, column), role).toString();
}

// Expected dates go through FormatDateTime, so a table case checks which date is shown. The
// literal format is pinned separately, in ActivationCellUsesShortDateTimeAndDayName.
QString Date(TDateTime value) {
    return FormatDateTime(value, German);
}

TEST(TaskListModel, ActivationCellUsesShortDateTimeAndDayName) {
    auto task = std::make_shared<TTask>(SingleTask());
    // Snoozing puts the star between the time and the day name: "30.04.02 13:00", then "*", then
    // "(Di.)" for Dienstag.
    task->Snoozed = true;
    TaskListModel model(Kind::HotOrAll, German);
    model.Reset({task});
    EXPECT_EQ(Cell(model, 0, TaskListModel::FourthColumn),
              QStringLiteral("30.04.02 13:00 * (Di.)"));
}

// One row of the cell table: the change is applied to a fresh single task, then the text at the
// given column is compared. The first field only labels a failure.
struct CellCase {
    const char* what;
    Kind kind;
    std::function<void(TTask&)> change;
    int column;
    QString expected;
};

class TaskListCells : public testing::TestWithParam<CellCase> {};

TEST_P(TaskListCells, ShowText) {
    const CellCase& c = GetParam();
    auto task = std::make_shared<TTask>(SingleTask());
    // Applied before Reset, so the model first sees the task in its final state, and to a task of
    // its own, so no case affects another.
    c.change(*task);
    TaskListModel model(c.kind, German);
    model.Reset({task});
    EXPECT_EQ(Cell(model, 0, c.column), c.expected) << c.what;
}

// Fills the change slot for unchanged tasks, because calling an empty std::function would throw.
void NoChange(TTask&) {}

// These three values together make the Cycle column read "every 2 hours".
void EveryTwoHours(TTask& task) {
    task.CycleMode = 1;
    task.Cycle_1 = 1;
    task.Cycle_2 = 2;
}

void EveryTwoHoursUntilMay31(TTask& task) {
    EveryTwoHours(task);
    task.Stop = May31Stop;
}

// Fills the Stop column of a task without an end: for cycle tasks in both kinds, but for single
// tasks only in Trash. In HotOrAll a single task's Stop cell stays empty, even when a stop is set.
const QString Uncontinuous = QStringLiteral("\u00B7 uncontinous \u00B7");

// Column 3 depends on the kind: activation in HotOrAll, text in Trash. The text is cut at its
// first line break, loses trailing blanks and gains "..." for what was dropped, so "Bring the card
// \r\nand the money\r\n" becomes "Bring the card...". A leading line break leaves just "...", and
// empty text stays empty.
INSTANTIATE_TEST_SUITE_P(
    Columns, TaskListCells,
    testing::Values(
        CellCase{"name", Kind::HotOrAll, NoChange, 0, QStringLiteral("Dentist")},
        CellCase{"UTF-8 name", Kind::HotOrAll, [](TTask& t) { t.Name = "Zahnärztin"; }, 0,
                 QStringLiteral("Zahnärztin")},
        CellCase{"start", Kind::HotOrAll, NoChange, 1, Date(Tuesday1300)},
        CellCase{"single task has no stop", Kind::HotOrAll, NoChange, 2, QString()},
        CellCase{"single task with a stop still shows none", Kind::HotOrAll,
                 [](TTask& t) { t.Stop = May31Stop; }, 2, QString()},
        CellCase{"cycle task without end", Kind::HotOrAll, EveryTwoHours, 2, Uncontinuous},
        CellCase{"cycle task with end", Kind::HotOrAll, EveryTwoHoursUntilMay31, 2,
                 Date(May31Stop)},
        CellCase{"activation", Kind::HotOrAll, NoChange, 3, Date(Tuesday1300) + " (Di.)"},
        CellCase{"later activation", Kind::HotOrAll,
                 [](TTask& t) { t.Activation = EncodeDateTime(2002, 5, 5, 7, 5); }, 3,
                 Date(EncodeDateTime(2002, 5, 5, 7, 5)) + " (So.)"},
        CellCase{"snoozed activation", Kind::HotOrAll, [](TTask& t) { t.Snoozed = true; }, 3,
                 Date(Tuesday1300) + " * (Di.)"},
        CellCase{"single task cycle", Kind::HotOrAll, NoChange, 4, QString()},
        CellCase{"cycle", Kind::HotOrAll, EveryTwoHours, 4, QStringLiteral("every 2 hours")},
        CellCase{"trash name", Kind::Trash, NoChange, 0, QStringLiteral("Dentist")},
        CellCase{"trash start", Kind::Trash, NoChange, 1, Date(Tuesday1300)},
        CellCase{"trash single task without end", Kind::Trash, NoChange, 2, Uncontinuous},
        CellCase{"trash single task with end", Kind::Trash, [](TTask& t) { t.Stop = May31Stop; }, 2,
                 Date(May31Stop)},
        CellCase{"trash cycle task without end", Kind::Trash, EveryTwoHours, 2, Uncontinuous},
        CellCase{"one-line text whole", Kind::Trash, NoChange, 3, QStringLiteral("Bring the card")},
        CellCase{"multi-line text: first line, blanks cut", Kind::Trash,
                 [](TTask& t) { t.Text = "Bring the card  \r\nand the money\r\n"; }, 3,
                 QStringLiteral("Bring the card...")},
        CellCase{"text beginning with a line break", Kind::Trash,
                 [](TTask& t) { t.Text = "\r\nsecond line"; }, 3, QStringLiteral("...")},
        CellCase{"UTF-8 first line", Kind::Trash, [](TTask& t) { t.Text = "Größe\r\nx"; }, 3,
                 QStringLiteral("Größe...")},
        CellCase{"empty text", Kind::Trash, [](TTask& t) { t.Text.clear(); }, 3, QString()},
        CellCase{"trash cycle", Kind::Trash, EveryTwoHours, 4, QStringLiteral("every 2 hours")}));

TEST(TaskListModel, HeadersNameTheColumnsOfEachKind) {
    // Headers are read from a model without rows, so they must not depend on any task being
    // present.
    const auto captions = [](Kind kind) {
        TaskListModel model(kind, German);
        QStringList result;
        for (int column = 0; column < model.columnCount(); ++column)
            result << model.headerData(column, Qt::Horizontal).toString();
        return result;
    };
    EXPECT_EQ(captions(Kind::HotOrAll),
              QStringList({"Name", "Start", "Stop", "Activation", "Cycle"}));
    EXPECT_EQ(captions(Kind::Trash), QStringList({"Name", "Start", "Stop", "Text", "Cycle"}));
}

TEST(TaskListModel, RolesCarryIdAndStateAndRowsAreNotEditable) {
    TTask single = SingleTask(7);
    TTask cycle = SingleTask(8);
    EveryTwoHours(cycle);
    TTask ended = SingleTask(9);
    EveryTwoHours(ended);
    // The cycle fields stay set, so the state image expected below, 2 and not the 0 of a running
    // cycle, shows that Ended takes precedence.
    ended.Ended = true;
    TaskListModel model(Kind::HotOrAll, German);
    model.Reset({std::make_shared<TTask>(single), std::make_shared<TTask>(cycle),
                 std::make_shared<TTask>(ended)});

    // Reads column 2 rather than the name column, so the ID and the state must be available
    // outside column 0.
    const auto role = [&](int row, int role) { return model.data(model.index(row, 2), role); };
    EXPECT_EQ(role(0, TaskListModel::TaskIdRole).toInt(), 7);
    EXPECT_EQ(role(2, TaskListModel::TaskIdRole).toInt(), 9);
    EXPECT_EQ(role(0, TaskListModel::StateImageRole).toInt(), 1);
    EXPECT_EQ(role(1, TaskListModel::StateImageRole).toInt(), 0);
    EXPECT_EQ(role(2, TaskListModel::StateImageRole).toInt(), 2);
    EXPECT_FALSE(role(0, Qt::ToolTipRole).isValid());

    const Qt::ItemFlags flags = model.flags(model.index(0, 0));
    EXPECT_TRUE(flags.testFlag(Qt::ItemIsSelectable));
    EXPECT_TRUE(flags.testFlag(Qt::ItemIsEnabled));
    EXPECT_FALSE(flags.testFlag(Qt::ItemIsEditable));
}

// Whether any pixel of `area` of a row picture is drawn.
bool HasInk(const QPixmap& picture, const QRect& area) {
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal ratio = picture.devicePixelRatio();
    // The area is given in logical pixels but the image holds physical ones: at a ratio of 2, a 16
    // by 16 square at x = 16 becomes 32 by 32 at x = 32.
    const QRect physical(area.topLeft() * ratio, area.size() * ratio);
    for (int y = physical.top(); y <= physical.bottom(); ++y)
        for (int x = physical.left(); x <= physical.right(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

TEST(TaskListModel, RowPictureShowsStateLeftOfType) {
    auto typed = std::make_shared<TTask>(SingleTask(1));
    auto untyped = std::make_shared<TTask>(SingleTask(2));
    // No icon belongs to this type, so the right part of the picture must stay transparent while
    // the state on the left is still drawn.
    untyped->Type = 99;
    TaskListModel model(Kind::HotOrAll, German);
    model.Reset({typed, untyped});

    const auto picture = [&](int row) {
        return model.data(model.index(row, 0), Qt::DecorationRole).value<QPixmap>();
    };
    // Only the name column carries the picture; other columns must return an invalid value.
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::DecorationRole).isValid());

    const QPixmap small = picture(0);
    ASSERT_FALSE(small.isNull());
    // Small layout: 16 pixels for the state, then a type icon 16 pixels wide.
    EXPECT_EQ(small.deviceIndependentSize().toSize(), QSize(32, 16));
    EXPECT_TRUE(HasInk(small, QRect(0, 0, 16, 16)));
    EXPECT_TRUE(HasInk(small, QRect(16, 0, 16, 16)));
    const QPixmap noType = picture(1);
    EXPECT_TRUE(HasInk(noType, QRect(0, 0, 16, 16)));
    EXPECT_FALSE(HasInk(noType, QRect(16, 0, 16, 16)));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.SetLargeIcons(true);
    ASSERT_EQ(changed.count(), 1);
    // A single signal must span the first to the last row and stay within column 0, since no other
    // column has a picture to repaint.
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), model.index(0, 0));
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), model.index(1, 0));
    const QPixmap large = picture(0);
    EXPECT_EQ(large.deviceIndependentSize().toSize(), QSize(48, 32));
    // Large layout: the type icon takes 32 by 32 from x = 16, while the state keeps its 16 by 16
    // size and sits at the bottom left, leaving the square above it empty.
    EXPECT_TRUE(HasInk(large, QRect(0, 16, 16, 16)));
    EXPECT_FALSE(HasInk(large, QRect(0, 0, 16, 16)));
    EXPECT_TRUE(HasInk(large, QRect(16, 0, 32, 32)));
}

// The type picture in a row is what the type's icon paints in its place, in both sizes.
TEST(TaskListModel, RowPictureShowsTheTypeIconAsItPaints) {
    auto task = std::make_shared<TTask>(SingleTask(1));
    TaskListModel model(Kind::HotOrAll, German);
    model.Reset({task});
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "small");
        model.SetLargeIcons(large);
        const QPixmap row = model.data(model.index(0, 0), Qt::DecorationRole).value<QPixmap>();
        // The height equals the side of the type icon, 16 or 32; the width would also include the
        // 16 pixels of the state.
        const int side = model.IconSize().height();
        QPixmap expected(QSize(side, side) * row.devicePixelRatio());
        expected.setDevicePixelRatio(row.devicePixelRatio());
        // A new QPixmap has undefined content, so without this fill the pixels the icon leaves
        // alone could differ from those in the row.
        expected.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is read.
            QPainter painter(&expected);
            Icons::TaskType(task->Type).paint(&painter, QRect(0, 0, side, side));
        }
        // Skips the state's 16 logical pixels and converts to physical ones, because copy works on
        // the raw image. Both sides then get the same format, as QImage equality also compares
        // formats.
        const QRect typeArea(QPoint(16, 0) * row.devicePixelRatio(), expected.size());
        EXPECT_EQ(row.toImage().copy(typeArea).convertToFormat(QImage::Format_ARGB32),
                  expected.toImage().convertToFormat(QImage::Format_ARGB32));
    }
}

class TaskListRows : public testing::Test {
protected:
    void SetUp() override {
        // The task at index i has the ID i + 1; the tests below pass indexes to Pointers but IDs
        // to RemoveTaskRows.
        for (int32_t id = 1; id <= 6; ++id)
            tasks.push_back(std::make_unique<TTask>(SingleTask(id)));
    }
    // Copies the shared pointers, so the list and the model own the same records together.
    std::vector<std::shared_ptr<TTask>> Pointers(std::initializer_list<int> indexes) {
        std::vector<std::shared_ptr<TTask>> result;
        for (int i : indexes)
            result.push_back(tasks[i]);
        return result;
    }
    static QList<int32_t> Ids(const TaskListModel& model) {
        QList<int32_t> result;
        for (int row = 0; row < model.rowCount(); ++row)
            result << model.IdAt(row);
        return result;
    }

    TaskList tasks;
};

TEST_F(TaskListRows, ResetAppendAndRemoveKeepOrder) {
    TaskListModel model(Kind::Trash, German);
    model.Reset(Pointers({0, 1, 2, 3}));
    EXPECT_EQ(Ids(model), QList<int32_t>({1, 2, 3, 4}));
    EXPECT_EQ(model.TaskAt(2), tasks[2].get());
    EXPECT_EQ(model.RowOfId(3), 2);
    // Lookups that find nothing do not fail: an unknown ID gives row -1, a row past the end gives
    // a null task, and a negative row gives ID -1.
    EXPECT_EQ(model.RowOfId(42), -1);
    EXPECT_EQ(model.TaskAt(4), nullptr);
    EXPECT_EQ(model.IdAt(-1), -1);

    model.Append(tasks[4]);
    model.Append(tasks[5]);
    EXPECT_EQ(Ids(model), QList<int32_t>({1, 2, 3, 4, 5, 6}));

    // Two separate runs of rows and an ID without a row.
    model.RemoveTaskRows({2, 3, 6, 42});
    // IDs 2 and 3 sat in rows 1 and 2, ID 6 in row 5. The rest close up in their old order, and 42
    // is ignored.
    EXPECT_EQ(Ids(model), QList<int32_t>({1, 4, 5}));
    EXPECT_EQ(model.TaskAt(1), tasks[3].get());
    EXPECT_EQ(Cell(model, 2, 0), QStringLiteral("Dentist"));

    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(TaskListRows, RowKeepsTheIdItWasAddedWith) {
    TaskListModel model(Kind::Trash, German);
    model.Append(tasks[0]);
    tasks[0]->ID = -10; // deleted for good while its row is still shown
    EXPECT_EQ(model.IdAt(0), 1);
    EXPECT_EQ(model.data(model.index(0, 0), TaskListModel::TaskIdRole).toInt(), 1);
    // Removal goes by the ID stored with the row, 1, and not by the task's present -10; otherwise
    // this row could no longer be removed by the ID it reports.
    model.RemoveTaskRows({1});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(TaskListRows, ARowHoldsItsRecordUntilItGoes) {
    TaskListModel model(Kind::Trash, German);
    // A weak pointer watches the record without keeping it alive, so it expires only when the last
    // owner lets go.
    std::weak_ptr<TTask> watch = tasks[0];
    model.Append(tasks[0]);
    tasks[0].reset(); // the book lets go: the row still shows the task
    EXPECT_EQ(Cell(model, 0, 0), QStringLiteral("Dentist"));
    EXPECT_FALSE(watch.expired());
    // The row was the last owner, so removing it destroys the task.
    model.RemoveTaskRows({1});
    EXPECT_TRUE(watch.expired());
}

TEST_F(TaskListRows, ModelStaysConsistentThroughChanges) {
    TaskListModel model(Kind::HotOrAll, German);
    // Attached before the first change, the tester checks the model's signals and indexes through
    // each step below and aborts on the first inconsistency.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.Reset(Pointers({0, 1, 2}));
    model.Append(tasks[3]);
    // Takes out the first and the last row at once, two separate runs, leaving IDs 2 and 3.
    model.RemoveTaskRows({1, 4});
    model.SetLargeIcons(true);
    model.Reset(Pointers({5, 4, 3, 2}));
    // These IDs are all the rows there are, in descending order, so the model is already empty
    // when Clear is called.
    model.RemoveTaskRows({6, 5, 4, 3});
    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

// The pictures of the name column in words, for a screen reader: type and state.
TEST(TaskListModel, NameCellTellsTypeAndStateInWords) {
    TaskListModel model(Kind::HotOrAll, German);
    auto single = std::make_shared<TTask>(SingleTask(1)); // type 1: Anniversary
    auto repeating = std::make_shared<TTask>(SingleTask(2));
    repeating->Type = 3;
    repeating->CycleMode = 1;
    repeating->Cycle_1 = 1;
    repeating->Cycle_2 = 1;
    auto ended = std::make_shared<TTask>(SingleTask(3));
    ended->Type = 0;
    ended->Ended = true;
    model.Reset({single, repeating, ended});
    const int text = Qt::AccessibleTextRole;
    const int description = Qt::AccessibleDescriptionRole;
    // The text role puts the task's name in front, while the description role gives just type and
    // state, as the name is already the cell's text.
    EXPECT_EQ(Cell(model, 0, 0, text), "Dentist, Anniversary, single");
    EXPECT_EQ(Cell(model, 1, 0, description), "Meeting, repeating");
    // This task has no cycle, so "finished" replaces "single" as well; the two are not combined.
    EXPECT_EQ(Cell(model, 2, 0, description), "General, finished");
    // Cells without a picture are read by their text.
    EXPECT_EQ(Cell(model, 0, 1, text), "");
}

} // namespace

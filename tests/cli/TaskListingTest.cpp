// The streamed `list --json` text against the document Qt builds from the same tasks.
#include "TaskListing.h"
#include "JsonText.h"
#include "task/CycleArithmetic.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>
#include <random>

namespace {

// A fixed moment handed to both writers, so whatever depends on the current time agrees in the two
// texts.
const TDateTime Now = EncodeDateTime(2024, 5, 15, 12, 0);

std::string Streamed(const TaskList& tasks) {
    std::string text;
    WriteTaskListJson(tasks, Now, [&](std::string_view piece) { text += piece; });
    return text;
}

std::string BuiltWhole(const TaskList& tasks) {
    QJsonArray array;
    for (const auto& task : tasks)
        array.append(TaskToJson(*task, Now));
    return QJsonDocument(array).toJson(QJsonDocument::Indented).toStdString();
}

// A QJsonDocument has an array or object at its root, so the number goes into a one-element array
// and the brackets are cut off again: [0.5] is five characters, and mid(1, 3) leaves 0.5. NaN and
// infinity come back as null.
std::string NumberAsQtWritesIt(double value) {
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2).toStdString();
}

TEST(TaskListJson, WritesTheBytesOfTheDocumentQtBuilds) {
    TaskList tasks;
    // The ID is the list size before the push, so the tasks get 0, 1, 2 and 3; a change can still
    // override it.
    auto add = [&](auto change) {
        auto task = std::make_unique<TTask>("task", "", EncodeDateTime(2024, 5, 15, 9, 30));
        task->ID = static_cast<int32_t>(tasks.size());
        change(*task);
        tasks.push_back(std::move(task));
    };
    add([](TTask&) {});
    add([](TTask& t) {
        t.Name = "Zadzwo\xC5\x84 \"do\" \\ \xF0\x9F\x98\x80 \xEF\xBF\xBE";
        t.Text = "line\r\nnext\ttab\b\f\x01\x1F\x7F/";
        t.Command = "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2 1";
        t.Sound = "<< Default >>";
        t.CycleMode = 1;
        t.Cycle_1 = 2;
        t.Cycle_2 = 1;
        t.NoWeekend = 1;
        // Must follow the cycle fields it works from and precede the next line, which copies the
        // resulting Activation.
        ComputeActivation(t, Now);
        t.Accepted = t.Activation;
        t.ToHot = 1.0 / 24;
        t.ToHotDesc = "1 hour";
    });
    // Bytes that are not UTF-8: broken, overlong, a surrogate, past U+10FFFF, cut short.
    add([](TTask& t) {
        // The literal is split because b, c, d and e are hex digits: written in one piece, "\xFFb"
        // would be read as a single escape.
        t.Name = "a\xFF"
                 "b\xC0\xAF"
                 "c\xED\xA0\x80"
                 "d\xF4\x90\x80\x80"
                 "e\xE2\x82";
        t.Text = "\x80";
        t.InUse = true;
        t.Ended = true;
        t.Removed = true;
        t.Type = -7;
        t.WaitForSMS = 2147483647;
        // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that
        // literal would not be an int expression.
        t.Cycle_1 = -2147483647 - 1;
    });
    add([](TTask& t) {
        t.Start = 1e300;
        t.Stop = -5e-324;
        // 2^53 + 1 has no double of its own and is stored as 9007199254740992.
        t.Activation = 9007199254740993.0;
        t.ToHot = std::numeric_limits<double>::infinity();
        t.Accepted = -0.0;
        t.CycleMode = 3;
        t.Cycle_1 = 2 | 8;
        t.Cycle_2 = 2;
        t.RunMinimized = t.MinimizeOthers = t.SendSMS = t.NoWindow = true;
        t.DontRemindWhenOvertime = true;
        t.Snoozed = true;
        t.WeekendShifted = true;
    });
    EXPECT_EQ(Streamed(tasks), BuiltWhole(tasks));
    EXPECT_EQ(Streamed({}), BuiltWhole({}));

    // Enough tasks to be handed out in several pieces.
    TaskList many;
    for (int i = 0; i < 600; ++i) {
        many.push_back(std::make_unique<TTask>(*tasks[static_cast<size_t>(i) % tasks.size()]));
        many.back()->ID = i;
    }
    // Comparing the joined text cannot show whether it arrived in one piece, so the calls are
    // counted separately; the comparison after it shows that nothing is lost or doubled where
    // pieces meet.
    int pieces = 0;
    WriteTaskListJson(many, Now, [&](std::string_view) { ++pieces; });
    EXPECT_GT(pieces, 1);
    EXPECT_EQ(Streamed(many), BuiltWhole(many));
}

TEST(TaskListJson, NumbersAreWrittenAsQtWritesThem) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.5,
                                  1e-4,
                                  1.2e-4,
                                  0.001,
                                  1e15,
                                  1e16,
                                  9.1e15,
                                  1e21,
                                  1.5e-7,
                                  2958465.0,
                                  1e300,
                                  1e-300,
                                  5e-324,
                                  12e6,
                                  0.1,
                                  45000.5416666667,
                                  1e5 + 0.5,
                                  123456.789,
                                  9007199254740992.0,
                                  -9007199254740994.0,
                                  std::ldexp(1.0, 63),
                                  std::nan(""),
                                  std::numeric_limits<double>::infinity()};
    // Random magnitudes and digits, the dates and lead times of real tasks among them.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const double mantissa = std::uniform_real_distribution<double>(-10.0, 10.0)(random);
        const int exponent = std::uniform_int_distribution<int>(-30, 30)(random);
        values.push_back(mantissa * std::pow(10.0, exponent));
        // Rounding first leaves at most eight digits before scaling: 1.2345678 with exponent 3
        // becomes 1234568000, whereas the line above keeps the long run of digits.
        values.push_back(std::round(mantissa * 1e6) * std::pow(10.0, exponent));
        values.push_back(MsToDateTime(static_cast<int64_t>(random() % (MsPerDay * 3'000'000))));
    }
    // ASSERT ends the test at the first mismatch, so one wrong rule does not report thousands of
    // values.
    for (double value : values) {
        std::string text;
        AppendJsonNumber(text, value);
        ASSERT_EQ(text, NumberAsQtWritesIt(value)) << value;
    }
}

} // namespace

/*
 * Turns tasks into command-line output, either as a padded text table or as JSON. The table
 * gathers its cells before writing anything, because a column's width is known only after the last
 * row. The JSON list is streamed instead, task by task through one reused buffer. A single task
 * can also become a QJsonObject, and that object and the streamed text have to carry the same keys
 * and values. The caller's `now` is passed down to the Hot test, so one listing judges its tasks
 * against a single moment.
 */
#include "TaskListing.h"

#include "DateTimeConversion.h"
#include "JsonText.h"
#include "task/CycleArithmetic.h"
#include "task/TaskQueries.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

namespace {

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

QString TaskState(const TTask& task, TDateTime now) {
    // The order of the tests sets the precedence: a task that is both removed and ended shows
    // "Trash", and the Hot test is reached only when neither flag is set.
    if (task.Removed)
        return QStringLiteral("Trash");
    if (task.Ended)
        return QStringLiteral("ended");
    return IsHotForRebuild(task, now) ? QStringLiteral("Hot") : QString();
}

QString FormatTaskTable(const TaskList& tasks, TDateTime now, const QLocale& locale) {
    using Row = std::array<QString, 5>;
    std::vector<Row> rows;
    rows.reserve(tasks.size() + 1);
    // The header is an ordinary row, so it takes part in the width calculation, and an empty task
    // list still prints a header line.
    rows.push_back({"ID", "Name", "Activation", "Cycle", "State"});
    for (const auto& task : tasks) {
        // A one-line cell: a name never holds a line break, but a damaged file may.
        QString name = Utf8(task->Name);
        // Each character is replaced on its own, so a CR LF pair becomes two blanks.
        name.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        // An Activation of exactly 0.0 gives an empty cell instead of a formatted date.
        rows.push_back(
            {QString::number(task->ID), name,
             task->Activation == 0.0 ? QString() : FormatDateTime(task->Activation, locale),
             Utf8(CycleDescription(*task)), TaskState(*task, now)});
    }
    std::array<qsizetype, 5> widths{};
    // With IDs 7 and 12345 the first column becomes 5 wide, the longer of "ID" and "12345", and
    // the names start after 5 + 2 characters.
    for (const Row& row : rows)
        for (size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());

    QString text;
    for (const Row& row : rows) {
        QString line;
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                line += QStringLiteral("  ");
            line += row[c].leftJustified(widths[c]);
        }
        // Padding also fills the last column, so a task with an empty state would end in blanks.
        // The ID cell is never empty, which keeps the row from being trimmed away.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        text += line + QLatin1Char('\n');
    }
    return text;
}

// The order of these assignments does not matter, as QJsonObject sorts its keys. A key added,
// renamed or computed differently here needs the same change in AppendTaskJson, or the two forms
// drift apart.
QJsonObject TaskToJson(const TTask& task, TDateTime now) {
    QJsonObject o;
    o["ID"] = task.ID;
    o["Name"] = Utf8(task.Name);
    o["Text"] = Utf8(task.Text);
    o["Type"] = task.Type;
    o["NoWindow"] = task.NoWindow;
    o["Command"] = Utf8(task.Command);
    o["RunMinimized"] = task.RunMinimized;
    o["MinimizeOthers"] = task.MinimizeOthers;
    o["SendSMS"] = task.SendSMS;
    o["WaitForSMS"] = task.WaitForSMS;
    o["Start"] = task.Start;
    o["Stop"] = task.Stop;
    o["CycleMode"] = task.CycleMode;
    o["Cycle_1"] = task.Cycle_1;
    o["Cycle_2"] = task.Cycle_2;
    o["NoWeekend"] = task.NoWeekend;
    o["Activation"] = task.Activation;
    o["DontRemindWhenOvertime"] = task.DontRemindWhenOvertime;
    o["Sound"] = Utf8(task.Sound);
    o["ToHot"] = task.ToHot;
    o["ToHotDesc"] = Utf8(task.ToHotDesc);
    o["Ended"] = task.Ended;
    // As the task file stores it: a task held by a window counts as snoozed.
    o["Snoozed"] = task.Snoozed || task.InUse;
    o["Accepted"] = task.Accepted;
    o["Removed"] = task.Removed;
    o["WeekendShifted"] = task.WeekendShifted;
    o["Cycle"] = Utf8(CycleDescription(task));
    o["Hot"] = IsHotForRebuild(task, now);
    return o;
}

void AppendTaskJson(std::string& out, const TTask& task, TDateTime now) {
    using namespace std::string_view_literals; // literals of known length: no strlen
    // The keys in QJsonObject's order (sorted by name), each after the comma and line break
    // of the one before.
    out += "    {\n        \"Accepted\": "sv;
    // Real fields go through AppendJsonNumber and integer fields through AppendJsonInteger; a
    // whole real such as 2.0 is still written as 2.
    AppendJsonNumber(out, task.Accepted);
    out += ",\n        \"Activation\": "sv;
    AppendJsonNumber(out, task.Activation);
    out += ",\n        \"Command\": "sv;
    AppendJsonString(out, task.Command);
    out += ",\n        \"Cycle\": "sv;
    AppendJsonString(out, CycleDescription(task));
    out += ",\n        \"CycleMode\": "sv;
    AppendJsonInteger(out, task.CycleMode);
    // Sorting goes by character code: 'M' comes before '_', so CycleMode precedes Cycle_1. A new
    // key has to be put in its sorted place by hand.
    out += ",\n        \"Cycle_1\": "sv;
    AppendJsonInteger(out, task.Cycle_1);
    out += ",\n        \"Cycle_2\": "sv;
    AppendJsonInteger(out, task.Cycle_2);
    out += ",\n        \"DontRemindWhenOvertime\": "sv;
    AppendJsonBool(out, task.DontRemindWhenOvertime);
    out += ",\n        \"Ended\": "sv;
    AppendJsonBool(out, task.Ended);
    out += ",\n        \"Hot\": "sv;
    AppendJsonBool(out, IsHotForRebuild(task, now));
    out += ",\n        \"ID\": "sv;
    AppendJsonInteger(out, task.ID);
    out += ",\n        \"MinimizeOthers\": "sv;
    AppendJsonBool(out, task.MinimizeOthers);
    out += ",\n        \"Name\": "sv;
    AppendJsonString(out, task.Name);
    out += ",\n        \"NoWeekend\": "sv;
    AppendJsonInteger(out, task.NoWeekend);
    out += ",\n        \"NoWindow\": "sv;
    AppendJsonBool(out, task.NoWindow);
    out += ",\n        \"Removed\": "sv;
    AppendJsonBool(out, task.Removed);
    out += ",\n        \"RunMinimized\": "sv;
    AppendJsonBool(out, task.RunMinimized);
    out += ",\n        \"SendSMS\": "sv;
    AppendJsonBool(out, task.SendSMS);
    // As the task file stores it: a task held by a window counts as snoozed.
    out += ",\n        \"Snoozed\": "sv;
    AppendJsonBool(out, task.Snoozed || task.InUse);
    out += ",\n        \"Sound\": "sv;
    AppendJsonString(out, task.Sound);
    out += ",\n        \"Start\": "sv;
    AppendJsonNumber(out, task.Start);
    out += ",\n        \"Stop\": "sv;
    AppendJsonNumber(out, task.Stop);
    out += ",\n        \"Text\": "sv;
    AppendJsonString(out, task.Text);
    out += ",\n        \"ToHot\": "sv;
    AppendJsonNumber(out, task.ToHot);
    out += ",\n        \"ToHotDesc\": "sv;
    AppendJsonString(out, task.ToHotDesc);
    out += ",\n        \"Type\": "sv;
    AppendJsonInteger(out, task.Type);
    out += ",\n        \"WaitForSMS\": "sv;
    AppendJsonInteger(out, task.WaitForSMS);
    out += ",\n        \"WeekendShifted\": "sv;
    AppendJsonBool(out, task.WeekendShifted);
    // No comma or line break follows the brace, because only the caller knows whether another
    // element comes.
    out += "\n    }"sv;
}

void WriteTaskListJson(const TaskList& tasks, TDateTime now,
                       const std::function<void(std::string_view)>& write) {
    constexpr size_t PieceSize = 64 * 1024;
    std::string piece;
    // The extra 4096 bytes leave room for the task that carries the piece past the limit; a longer
    // task just makes the string grow.
    piece.reserve(PieceSize + 4096);
    piece += "[\n";
    for (size_t i = 0; i < tasks.size(); ++i) {
        AppendTaskJson(piece, *tasks[i], now);
        // JSON allows no comma after the last element, so that one gets a bare line break.
        piece += i + 1 < tasks.size() ? ",\n" : "\n";
        // The size is checked between tasks, so a piece can exceed the limit by up to one task's
        // text but never splits a task.
        if (piece.size() >= PieceSize) {
            // `write` receives a view of `piece`, which is cleared right afterwards, so it must
            // use or copy the bytes before it returns.
            write(piece);
            piece.clear();
        }
    }
    piece += "]\n";
    // This call is made even for an empty list, which gives "[\n]\n" in one piece. If the last
    // task has just filled a piece, this one holds only the closing bracket.
    write(piece);
}

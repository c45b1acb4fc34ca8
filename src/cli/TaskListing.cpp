#include "TaskListing.h"

#include "DateTimeConversion.h"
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
    rows.push_back({"ID", "Name", "Activation", "Cycle", "State"});
    for (const auto& task : tasks) {
        // A one-line cell: a name never holds a line break, but a damaged file may.
        QString name = Utf8(task->Name);
        name.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        rows.push_back(
            {QString::number(task->ID), name,
             task->Activation == 0.0 ? QString() : FormatDateTime(task->Activation, locale),
             Utf8(task->CycleDescription()), TaskState(*task, now)});
    }
    std::array<qsizetype, 5> widths{};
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
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        text += line + QLatin1Char('\n');
    }
    return text;
}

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
    o["Cycle"] = Utf8(task.CycleDescription());
    o["Hot"] = IsHotForRebuild(task, now);
    return o;
}

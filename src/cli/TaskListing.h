#pragma once

#include "task/TaskList.h"

#include <QJsonObject>
#include <QLocale>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

// How the command line shows tasks at a given moment.

// "Hot", "ended", "Trash" or "".
QString TaskState(const TTask& task, TDateTime now);

// A readable table: ID, name, next activation, cycle text and state, one row per task in
// task-list order, under a header line.
QString FormatTaskTable(const TaskList& tasks, TDateTime now, const QLocale& locale);

// One task under the task file's key names, plus WeekendShifted, Cycle and Hot.
QJsonObject TaskToJson(const TTask& task, TDateTime now);

// One task as an element of the `list --json` array: the object of TaskToJson with its keys
// in QJsonObject's order, indented one level deeper than the array.
void AppendTaskJson(std::string& out, const TTask& task, TDateTime now);

// The `list --json` text, byte for byte what QJsonDocument writes, indented, for the array
// of TaskToJson objects; handed to `write` in pieces of about 64 KiB as it is made, so the
// whole text never sits in memory.
void WriteTaskListJson(const TaskList& tasks, TDateTime now,
                       const std::function<void(std::string_view)>& write);

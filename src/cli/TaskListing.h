#pragma once

#include "task/TaskList.h"

#include <QJsonObject>
#include <QLocale>
#include <QString>

// How the command line shows tasks at a given moment.

// "Hot", "ended", "Trash" or "".
QString TaskState(const TTask& task, TDateTime now);

// A readable table: ID, name, next activation, cycle text and state, one row per task in
// task-list order, under a header line.
QString FormatTaskTable(const TaskList& tasks, TDateTime now, const QLocale& locale);

// One task under the task file's key names, plus WeekendShifted, Cycle and Hot.
QJsonObject TaskToJson(const TTask& task, TDateTime now);

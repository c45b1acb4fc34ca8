#pragma once

#include "task/Task.h"

#include <QLocale>
#include <QString>

// The tray icon's hint: "Mindlark", or, when the enhanced tooltip is on and there is a coming
// task, "[Mindlark] • <name> • <short date> hh:nn (<day>)" with the name shortened so that
// the hint stays below 64 characters. `allListHasRows` is whether the All list shows any
// task; `next` is the coming task or nullptr.
QString TrayTooltipText(const TTask* next, bool enhancedTooltip, bool allListHasRows, TDateTime now,
                        const QLocale& locale);

#pragma once

#include "SchedulerView.h"

#include <QStringList>

#include <vector>

// Stands in for the lists and the tray: shows the Hot IDs the test sets and records what the
// scheduler asked for.
class FakeSchedulerView : public SchedulerView {
public:
    std::vector<int32_t> HotListIds() const override { return Hot; }
    void RefreshLists(ListScope scope) override { Refreshes.push_back(scope); }
    void NewlyHot() override { ++NewlyHotCount; }
    void RefreshTooltip() override { ++TooltipRefreshes; }
    void TaskFailed(const QString& message) override { Failures << message; }

    std::vector<int32_t> Hot;
    std::vector<ListScope> Refreshes;
    int NewlyHotCount = 0;
    int TooltipRefreshes = 0;
    QStringList Failures;
};

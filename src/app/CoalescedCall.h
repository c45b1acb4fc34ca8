#pragma once

#include <QObject>

#include <functional>

// Runs a call once the event loop comes round, however often it was asked for meanwhile: a
// burst of changes (an import of thousands of tasks) costs one run. The call belongs to
// `context` and goes with it.
class CoalescedCall {
public:
    CoalescedCall(QObject* context, std::function<void()> call)
        : FContext(context), FCall(std::move(call)) {}

    void Request();

private:
    QObject* FContext;
    std::function<void()> FCall;
    bool FQueued = false;
};

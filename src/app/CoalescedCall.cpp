/*
 * Queues one call at a time; FQueued is cleared before FCall runs, so a request made inside it
 * queues another.
 */
#include "CoalescedCall.h"

void CoalescedCall::Request() {
    if (FQueued)
        return;
    FQueued = true;
    QMetaObject::invokeMethod(
        FContext,
        [this] {
            FQueued = false;
            FCall();
        },
        Qt::QueuedConnection);
}

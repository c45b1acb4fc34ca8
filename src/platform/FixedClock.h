#pragma once

#include "Clock.h"

#include <cstdint>
#include <mutex>

// A clock that shows what it is told: set it, advance it, or let every reading move it on
// by a fixed step. Safe to read from another thread while a test moves it.
class FixedClock : public Clock {
public:
    explicit FixedClock(TDateTime now = 0.0) : FNow(now) {}

    TDateTime Now() const override {
        std::lock_guard lock(FMutex);
        const TDateTime result = FNow;
        if (FStepMs != 0)
            FNow = MsToDateTime(DateTimeToMs(FNow) + FStepMs);
        return result;
    }

    void Set(TDateTime now) {
        std::lock_guard lock(FMutex);
        FNow = now;
    }

    // Moves the clock on by whole milliseconds, exactly.
    void AdvanceMs(int64_t ms) {
        std::lock_guard lock(FMutex);
        FNow = MsToDateTime(DateTimeToMs(FNow) + ms);
    }

    // Each later reading returns the time and then moves it on by `ms` (0: stand still).
    void SetStepMs(int64_t ms) {
        std::lock_guard lock(FMutex);
        FStepMs = ms;
    }

private:
    mutable std::mutex FMutex;
    mutable TDateTime FNow;
    int64_t FStepMs = 0;
};

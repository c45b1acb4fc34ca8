#pragma once

#include "Clock.h"

// The computer's clock, as local wall-clock time.
class SystemClock : public Clock {
public:
    TDateTime Now() const override;
};

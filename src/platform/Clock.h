#pragma once

#include "task/DateTime.h"

// The one source of "now". The program hands the system clock around; tests and the
// command line's --now hand in a fixed or stepping one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TDateTime Now() const = 0;
};

#pragma once

#include <atomic>

// One counter shared by the fakes, so a test can tell in which order they were called, even
// from different threads.
inline int NextCallNumber() {
    static std::atomic<int> counter{0};
    return ++counter;
}

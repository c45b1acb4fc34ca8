#pragma once

// The moments the wake helper takes, in seconds since the epoch: 2001-01-01 up to (not
// including) 2200-01-01. A reminder outside them is no reminder of ours; the program does not
// send one, and the helper refuses it.
inline constexpr long long WakeEarliestSeconds = 978307200LL;
inline constexpr long long WakeLatestSeconds = 7258118400LL;

#pragma once

#include "task/DateTime.h"

#include <string>
#include <string_view>

// One task changed on two machines since they last agreed on it: the synced text (see
// SyncedFields.h) both go on with. `base` is the text they last shared, "" when they never
// shared one.
//
// Field by field, a side that left a field as it was in `base` takes the other side's value;
// where both changed it, the later change wins (`localChanged` against `remoteChanged`; a tie
// keeps the local value). The reminder's progress (Activation, Accepted, Snoozed, Ended)
// moves as one: where both sides changed it, it comes from the side whose next occurrence is
// later, an ended task counting as the latest. So an accept or a postponement on either
// machine is never undone by the other, whatever their clocks say.
std::string MergeSyncedTexts(std::string_view base, std::string_view local, std::string_view remote,
                             TDateTime localChanged, TDateTime remoteChanged);

// Linux and the other Unix systems: the native store is an INI file, which keeps no types.
#include "NativeSettingsFormat.h"

namespace NativeSettingsFormat {

bool KeepsTypes() {
    return false;
}

} // namespace NativeSettingsFormat

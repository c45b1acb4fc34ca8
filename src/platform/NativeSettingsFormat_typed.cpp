// Windows and macOS: the native store is the registry or property lists, which keep types.
#include "NativeSettingsFormat.h"

namespace NativeSettingsFormat {

bool KeepsTypes() {
    return true;
}

} // namespace NativeSettingsFormat

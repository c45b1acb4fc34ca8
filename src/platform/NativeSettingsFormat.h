#pragma once

// What QSettings' native format is on this system. One source per system answers; CMake
// picks the one to build.
namespace NativeSettingsFormat {

// Whether the native store keeps a value's type apart from its text.
bool KeepsTypes();

} // namespace NativeSettingsFormat

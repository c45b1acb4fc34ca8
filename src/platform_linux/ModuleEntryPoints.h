#pragma once

// The entry points of the program's modules: plain C functions, looked up by name, that
// hand over a new instance of the module's service. The caller owns it.
class MailTransport;
class SoundPlayer;
class Speaker;

namespace ModuleEntryPoints {

inline constexpr const char* SoundModule = "mindlark-sound";
inline constexpr const char* CreateSoundPlayer = "MindlarkCreateSoundPlayer";
using CreateSoundPlayerFunction = SoundPlayer* (*)();

inline constexpr const char* MailModule = "mindlark-mail";
inline constexpr const char* CreateMailTransport = "MindlarkCreateMailTransport";
using CreateMailTransportFunction = MailTransport* (*)();

inline constexpr const char* SpeechModule = "mindlark-speech";
inline constexpr const char* CreateSpeaker = "MindlarkCreateSpeaker";
using CreateSpeakerFunction = Speaker* (*)();

} // namespace ModuleEntryPoints

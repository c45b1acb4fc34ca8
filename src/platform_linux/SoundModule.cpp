// The module mindlark-sound: the event sound through libcanberra and sound files through Qt
// Multimedia, loaded by ModuleSoundPlayer when the first sound plays.
#include "DesktopSoundPlayer.h"
#include "ModuleEntryPoints.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT SoundPlayer* MindlarkCreateSoundPlayer() {
    return new DesktopSoundPlayer;
}

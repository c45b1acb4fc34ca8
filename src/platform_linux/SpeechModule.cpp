// The module mindlark-speech: reminders read aloud through Qt's speech module, loaded by
// ModuleSpeaker the first time a reminder is spoken or the settings ask whether it can be.
#include "ModuleEntryPoints.h"
#include "TextToSpeechSpeaker.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT Speaker* MindlarkCreateSpeaker() {
    return new TextToSpeechSpeaker;
}

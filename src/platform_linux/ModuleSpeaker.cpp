/*
 * Forwards speech requests to a speaker that a module supplies. Say and Unavailable fetch it
 * through Loaded(), which creates it on first use and keeps it, while Stop uses only a speaker
 * that already exists. Without one, Say does nothing and Unavailable returns a text with the
 * module's error.
 */
#include "ModuleSpeaker.h"

#include "ModuleEntryPoints.h"

#include <QCoreApplication>

ModuleSpeaker::ModuleSpeaker(QStringList folders)
    : FModule(QString::fromLatin1(ModuleEntryPoints::SpeechModule), std::move(folders)) {}

// The speaker's code lives in the module, which stays loaded: it goes first.
ModuleSpeaker::~ModuleSpeaker() = default;

void ModuleSpeaker::Say(const QString& text, const QLocale& locale) {
    if (Speaker* speaker = Loaded())
        speaker->Say(text, locale);
}

void ModuleSpeaker::Stop() {
    if (FSpeaker != nullptr)
        FSpeaker->Stop();
}

QString ModuleSpeaker::Unavailable() {
    if (Speaker* speaker = Loaded())
        return speaker->Unavailable();
    // Loaded() has already tried the module at this point, so ErrorText() holds the reason of a
    // failed load.
    return QCoreApplication::translate("ModuleSpeaker",
                                       "Speech is not installed with Mindlark (%1).")
        .arg(FModule.ErrorText());
}

Speaker* ModuleSpeaker::Loaded() {
    if (FSpeaker == nullptr) {
        const auto create = reinterpret_cast<ModuleEntryPoints::CreateSpeakerFunction>(
            FModule.Resolve(ModuleEntryPoints::CreateSpeaker));
        if (create != nullptr)
            FSpeaker.reset(create());
    }
    return FSpeaker.get();
}

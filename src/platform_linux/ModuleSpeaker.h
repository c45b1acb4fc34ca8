#pragma once

#include "ProgramModule.h"
#include "Speaker.h"

#include <memory>

// The speaker of the module mindlark-speech, loaded the first time something is said or the
// settings ask whether it can be. Where the module cannot be loaded nothing is heard, and
// Unavailable() says so.
class ModuleSpeaker : public Speaker {
public:
    explicit ModuleSpeaker(QStringList folders = ProgramModule::DefaultFolders());
    ~ModuleSpeaker() override;

    void Say(const QString& text, const QLocale& locale) override;
    // Before the first word nothing speaks, and the module stays where it is.
    void Stop() override;
    QString Unavailable() override;

    bool IsLoaded() const { return FSpeaker != nullptr; }

private:
    Speaker* Loaded();

    ProgramModule FModule;
    std::unique_ptr<Speaker> FSpeaker;
};

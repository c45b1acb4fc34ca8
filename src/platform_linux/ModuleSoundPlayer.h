#pragma once

#include "ProgramModule.h"
#include "SoundPlayer.h"

#include <memory>

// The sound player of the module mindlark-sound, loaded when the first sound plays. Where
// the module cannot be loaded nothing is heard; the reason is logged once.
class ModuleSoundPlayer : public SoundPlayer {
public:
    explicit ModuleSoundPlayer(QStringList folders = ProgramModule::DefaultFolders());
    ~ModuleSoundPlayer() override;

    void PlayEventSound() override;
    void PlayFile(const QString& path) override;
    // Before the first sound nothing plays, and the module stays where it is.
    void Stop() override;

    bool IsLoaded() const { return FPlayer != nullptr; }

private:
    SoundPlayer* Player();

    ProgramModule FModule;
    std::unique_ptr<SoundPlayer> FPlayer;
};

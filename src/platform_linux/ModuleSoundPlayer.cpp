/*
 * Forwards sound requests to a player that a module supplies. Both play methods fetch it through
 * Player(), which creates it on first use and keeps it; a null player means the request is
 * dropped.
 */
#include "ModuleSoundPlayer.h"

#include "ModuleEntryPoints.h"

ModuleSoundPlayer::ModuleSoundPlayer(QStringList folders)
    : FModule(QString::fromLatin1(ModuleEntryPoints::SoundModule), std::move(folders)) {}

// The player's code lives in the module, which stays loaded: it goes first.
ModuleSoundPlayer::~ModuleSoundPlayer() = default;

void ModuleSoundPlayer::PlayEventSound() {
    if (SoundPlayer* player = Player())
        player->PlayEventSound();
}

void ModuleSoundPlayer::PlayFile(const QString& path) {
    if (SoundPlayer* player = Player())
        player->PlayFile(path);
}

void ModuleSoundPlayer::Stop() {
    if (FPlayer != nullptr)
        FPlayer->Stop();
}

SoundPlayer* ModuleSoundPlayer::Player() {
    if (FPlayer == nullptr) {
        const auto create = reinterpret_cast<ModuleEntryPoints::CreateSoundPlayerFunction>(
            FModule.Resolve(ModuleEntryPoints::CreateSoundPlayer));
        // After a failed lookup FPlayer stays null and the next call asks again, which FModule
        // answers from its recorded error.
        if (create != nullptr)
            FPlayer.reset(create());
    }
    return FPlayer.get();
}

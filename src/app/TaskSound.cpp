/*
 * Turns a task's Sound text into one call on the player, falling back to the event sound when the
 * chosen file is missing.
 */
#include "TaskSound.h"

#include "KeptSettings.h"
#include "SoundPlayer.h"
#include "task/Task.h"

#include <QFileInfo>

#include <string>

namespace {

// Matched exactly against the task's text; any other wording is taken as a file path.
const std::string DefaultSound = "<< Default >>";
const std::string FavouriteSoundName = "<< Favourite >>";

} // namespace

void TaskSound::Play(const TTask& task) const {
    if (task.Sound.empty() || FPlayer == nullptr)
        return;
    FPlayer->Stop();
    if (task.Sound == DefaultSound) {
        FPlayer->PlayEventSound();
        return;
    }
    QString file = task.Sound == FavouriteSoundName ? FKept.FavouriteSound
                                                    : QString::fromStdString(task.Sound);
    // A quoted path loses its quotes: "a.wav" with them has 7 characters, and mid(1, 5) leaves
    // a.wav.
    if (file.startsWith(QLatin1Char('"')))
        file = file.mid(1, file.size() - 2);
    if (!file.isEmpty() && QFileInfo(file).isFile())
        FPlayer->PlayFile(file);
    else
        FPlayer->PlayEventSound();
}

#pragma once

#include <QString>

// Plays the sounds of tasks that fall due. Without a sound device nothing is heard and
// nothing is reported.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // The desktop's information sound; a sound already playing is not cut off.
    virtual void PlayEventSound() = 0;
    // Plays a sound file through the one shared player, replacing whatever it plays; the
    // player closes the file when it has finished.
    virtual void PlayFile(const QString& path) = 0;
    // Silences whatever this player still plays, the event sound and the file alike.
    virtual void Stop() = 0;
};

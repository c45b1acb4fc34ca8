#pragma once

#include "SoundPlayer.h"

#include <QObject>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

struct ca_context;

// The event sound through the freedesktop sound theme (libcanberra), sound files through
// one media player. Both are set up on first use, so a program that never plays a sound
// never loads a sound back-end.
class DesktopSoundPlayer : public QObject, public SoundPlayer {
    Q_OBJECT

public:
    explicit DesktopSoundPlayer(QObject* parent = nullptr);
    ~DesktopSoundPlayer() override;

    void PlayEventSound() override;
    void PlayFile(const QString& path) override;
    void Stop() override;

    // Whether the shared player holds a file (it lets go of it once it stops).
    bool IsPlayerOpen() const;

private:
    // The player's end notice: once it is no longer playing, close the file.
    void PlayerNotify();

    ca_context* FEventContext = nullptr;
    bool FEventContextFailed = false;
    QMediaPlayer* Player = nullptr;
    QAudioOutput* FAudioOutput = nullptr;
};

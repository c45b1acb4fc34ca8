#pragma once

#include "SoundPlayer.h"

#include <QStringList>

// Records what would have been heard: "event" or "file:<path>". Played keeps every request;
// Sounding what would still be heard together, as nothing here ever ends on its own.
class FakeSoundPlayer : public SoundPlayer {
public:
    void PlayEventSound() override { Start(QStringLiteral("event")); }
    void PlayFile(const QString& path) override { Start(QStringLiteral("file:") + path); }
    void Stop() override { Sounding.clear(); }
    QStringList Played;
    QStringList Sounding;

private:
    void Start(const QString& sound) {
        Played << sound;
        Sounding << sound;
    }
};

#pragma once

#include "SoundPlayer.h"

#include <QStringList>

// Records what would have been heard: "event" or "file:<path>".
class FakeSoundPlayer : public SoundPlayer {
public:
    void PlayEventSound() override { Played << QStringLiteral("event"); }
    void PlayFile(const QString& path) override { Played << QStringLiteral("file:") + path; }
    QStringList Played;
};

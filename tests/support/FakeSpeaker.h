#pragma once

#include "Speaker.h"

#include <QStringList>

// Records what would have been said, with the language it was said in ("pl_PL: text").
class FakeSpeaker : public Speaker {
public:
    void Say(const QString& text, const QLocale& locale) override {
        Said << locale.name() + QStringLiteral(": ") + text;
    }
    void Stop() override { ++Stops; }
    QString Unavailable() override { return Problem; }

    QStringList Said;
    int Stops = 0;
    // What Unavailable() answers.
    QString Problem;
};

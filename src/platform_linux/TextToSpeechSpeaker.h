#pragma once

#include "Speaker.h"

#include <QObject>

class QTextToSpeech;

// Speaks through Qt's speech module, on the speech-dispatcher engine where it is installed (the
// desktop's own speech service, which screen readers use too), else on the first engine Qt
// finds. The engine is started the first time something is said or asked about.
class TextToSpeechSpeaker : public QObject, public Speaker {
    Q_OBJECT

public:
    explicit TextToSpeechSpeaker(QObject* parent = nullptr);
    ~TextToSpeechSpeaker() override;

    void Say(const QString& text, const QLocale& locale) override;
    void Stop() override;
    QString Unavailable() override;

private:
    // Null when Qt has no engine at all.
    QTextToSpeech* Engine();

    QTextToSpeech* FEngine = nullptr;
    bool FTried = false;
};

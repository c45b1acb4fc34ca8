#pragma once

#include <QLocale>
#include <QString>

// Reads texts aloud through the desktop's speech service. Without one nothing is heard and
// nothing is reported; Unavailable() says why for the settings.
class Speaker {
public:
    virtual ~Speaker() = default;
    // Says `text` in the language of `locale`, cutting off whatever it was saying.
    virtual void Say(const QString& text, const QLocale& locale) = 0;
    // Falls silent.
    virtual void Stop() = 0;
    // Empty when texts can be spoken; otherwise a line for the user saying why not.
    virtual QString Unavailable() = 0;
};

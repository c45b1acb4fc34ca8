#include "TextToSpeechSpeaker.h"

#include <QLoggingCategory>
#include <QTextToSpeech>

namespace {

Q_LOGGING_CATEGORY(lcSpeech, "mindlark.speech", QtCriticalMsg)

const QString PreferredEngine = QStringLiteral("speechd");

} // namespace

TextToSpeechSpeaker::TextToSpeechSpeaker(QObject* parent) : QObject(parent) {}

TextToSpeechSpeaker::~TextToSpeechSpeaker() = default;

QTextToSpeech* TextToSpeechSpeaker::Engine() {
    if (!FTried) {
        FTried = true;
        const QStringList engines = QTextToSpeech::availableEngines();
        qCDebug(lcSpeech) << "engines:" << engines;
        if (!engines.isEmpty()) {
            const QString engine =
                engines.contains(PreferredEngine) ? PreferredEngine : engines.constFirst();
            FEngine = new QTextToSpeech(engine, this);
            connect(FEngine, &QTextToSpeech::errorOccurred, this,
                    [](QTextToSpeech::ErrorReason, const QString& text) {
                        qCWarning(lcSpeech) << "speech failed:" << text;
                    });
        }
    }
    return FEngine;
}

void TextToSpeechSpeaker::Say(const QString& text, const QLocale& locale) {
    QTextToSpeech* engine = Engine();
    if (engine == nullptr || engine->state() == QTextToSpeech::Error)
        return;
    // A language the service has no voice for keeps the one it has.
    if (engine->availableLocales().contains(locale))
        engine->setLocale(locale);
    engine->say(text);
}

void TextToSpeechSpeaker::Stop() {
    // Only a voice that speaks is silenced: the engine tries to reach a service that did not
    // answer all over again on every stop.
    if (FEngine != nullptr && FEngine->state() == QTextToSpeech::Speaking)
        FEngine->stop();
}

QString TextToSpeechSpeaker::Unavailable() {
    QTextToSpeech* engine = Engine();
    if (engine == nullptr)
        return tr("No speech service is installed: reminders cannot be spoken.");
    if (engine->state() == QTextToSpeech::Error)
        return tr("The speech service does not answer: reminders cannot be spoken (%1).")
            .arg(engine->errorString());
    return QString();
}

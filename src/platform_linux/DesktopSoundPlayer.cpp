#include "DesktopSoundPlayer.h"

#include <QAudioOutput>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QUrl>

#include <canberra.h>

#include <cstdint>

Q_LOGGING_CATEGORY(lcSound, "mindlark.sound", QtCriticalMsg)

namespace {

// The id every event sound of ours is played under.
constexpr uint32_t EventSoundId = 1;

} // namespace

DesktopSoundPlayer::DesktopSoundPlayer(QObject* parent) : QObject(parent) {}

DesktopSoundPlayer::~DesktopSoundPlayer() {
    if (FEventContext != nullptr)
        ca_context_destroy(FEventContext);
}

void DesktopSoundPlayer::PlayEventSound() {
    if (FEventContext == nullptr && !FEventContextFailed) {
        if (ca_context_create(&FEventContext) != CA_SUCCESS) {
            FEventContext = nullptr;
            FEventContextFailed = true;
        }
    }
    if (FEventContext == nullptr)
        return;
    // Each request plays on its own; it does not stop one that is still sounding. All carry
    // one id, so that Stop can cancel them together.
    const int result =
        ca_context_play(FEventContext, EventSoundId, CA_PROP_EVENT_ID, "dialog-information",
                        CA_PROP_EVENT_DESCRIPTION, "Mindlark reminder", nullptr);
    if (result != CA_SUCCESS)
        qCWarning(lcSound) << "event sound:" << ca_strerror(result);
}

void DesktopSoundPlayer::PlayFile(const QString& path) {
    if (Player == nullptr) {
        Player = new QMediaPlayer(this);
        FAudioOutput = new QAudioOutput(this);
        Player->setAudioOutput(FAudioOutput);
        connect(Player, &QMediaPlayer::playbackStateChanged, this,
                &DesktopSoundPlayer::PlayerNotify);
        // A file that cannot be played may leave the player "playing" nothing: close it, so
        // that it is not held open for the rest of the run.
        connect(Player, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString& message) {
                    qCWarning(lcSound) << "sound file:" << message;
                    const QUrl failed = Player->source();
                    QMetaObject::invokeMethod(
                        this,
                        [this, failed] {
                            if (Player->source() != failed)
                                return; // another sound has started meanwhile
                            Player->stop();
                            Player->setSource(QUrl());
                        },
                        Qt::QueuedConnection);
                });
    }
    Player->stop();
    Player->setSource(QUrl::fromLocalFile(path));
    Player->play();
}

void DesktopSoundPlayer::Stop() {
    if (FEventContext != nullptr) {
        const int result = ca_context_cancel(FEventContext, EventSoundId);
        if (result != CA_SUCCESS)
            qCWarning(lcSound) << "stopping the event sound:" << ca_strerror(result);
    }
    if (Player != nullptr) {
        Player->stop();
        Player->setSource(QUrl());
    }
}

bool DesktopSoundPlayer::IsPlayerOpen() const {
    return Player != nullptr && !Player->source().isEmpty();
}

void DesktopSoundPlayer::PlayerNotify() {
    if (Player->playbackState() != QMediaPlayer::PlayingState)
        Player->setSource(QUrl());
}

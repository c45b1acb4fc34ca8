/*
 * Wraps the system tray icon, turning its activations into one request to show the window and
 * swapping its picture on a timer while flashing. The timer itself is the flashing state:
 * StartFlashing and StopFlashing do nothing when it already is as wanted.
 */
#include "AnimatedTrayIcon.h"

#include <QApplication>
#include <QMenu>

AnimatedTrayIcon::AnimatedTrayIcon(const QIcon& normal, std::function<QList<QIcon>()> frames,
                                   QObject* parent)
    : QObject(parent), FIcon(normal), FNormal(normal), FFramesSource(std::move(frames)) {
    FFrameTimer.setInterval(FrameIntervalMs);
    connect(&FFrameTimer, &QTimer::timeout, this, &AnimatedTrayIcon::NextFrame);
    // A child of ours, found among our parts like any other.
    FIcon.setParent(this);
    connect(&FIcon, &QSystemTrayIcon::activated, this, &AnimatedTrayIcon::Activated);
}

void AnimatedTrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger) {
        FLastClick.start();
        emit ShowRequested();
    } else if (reason == QSystemTrayIcon::DoubleClick) {
        // An XEmbed tray sends a click for the first press of a double-click: answered already.
        const bool answered =
            FLastClick.isValid() && FLastClick.elapsed() <= QApplication::doubleClickInterval();
        // Forgets the click, so that it can answer for one double-click only.
        FLastClick.invalidate();
        if (!answered)
            emit ShowRequested();
    }
}

void AnimatedTrayIcon::SetMenu(QMenu* menu) {
    FIcon.setContextMenu(menu);
}

void AnimatedTrayIcon::Show() {
    FIcon.show();
}

void AnimatedTrayIcon::SetHint(const QString& text) {
    FHint = text;
    FIcon.setToolTip(text);
}

void AnimatedTrayIcon::StartFlashing() {
    if (FFramesSource) {
        FFrames = FFramesSource();
        // Asked once only, even if it gave no frames; clearing it also releases whatever the
        // function holds.
        FFramesSource = nullptr;
    }
    if (FFrames.isEmpty() || IsFlashing())
        return;
    FFrame = 0;
    // The first frame shows at once; the timer brings the second after one interval.
    FIcon.setIcon(FFrames.first());
    FFrameTimer.start();
}

void AnimatedTrayIcon::StopFlashing() {
    if (!IsFlashing())
        return;
    FFrameTimer.stop();
    FIcon.setIcon(FNormal);
}

void AnimatedTrayIcon::NextFrame() {
    // Three frames run 0, 1, 2, 0. The size is not zero here, as the timer starts only when there
    // are frames.
    FFrame = (FFrame + 1) % FFrames.size();
    FIcon.setIcon(FFrames[FFrame]);
}

#include "AnimatedTrayIcon.h"

#include <QMenu>

AnimatedTrayIcon::AnimatedTrayIcon(const QIcon& normal, QList<QIcon> frames, QObject* parent)
    : QObject(parent), FIcon(normal), FNormal(normal), FFrames(std::move(frames)) {
    FFrameTimer.setInterval(FrameIntervalMs);
    connect(&FFrameTimer, &QTimer::timeout, this, &AnimatedTrayIcon::NextFrame);
    connect(&FIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    emit DoubleClicked();
            });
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
    if (FFrames.isEmpty() || IsFlashing())
        return;
    FFrame = 0;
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
    FFrame = (FFrame + 1) % FFrames.size();
    FIcon.setIcon(FFrames[FFrame]);
}

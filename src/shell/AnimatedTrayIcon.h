#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

#include <functional>

class QMenu;

// The tray icon: a normal picture, a hint, a menu, and a flashing state in which it cycles
// through its frames every 700 ms until it is switched off again. The frames are asked for
// when it first flashes, so that a start that never flashes never draws them.
class AnimatedTrayIcon : public QObject {
    Q_OBJECT

public:
    AnimatedTrayIcon(const QIcon& normal, std::function<QList<QIcon>()> frames,
                     QObject* parent = nullptr);

    void SetMenu(QMenu* menu);
    void Show();

    void SetHint(const QString& text);
    QString Hint() const { return FHint; }

    void StartFlashing();
    void StopFlashing();
    bool IsFlashing() const { return FFrameTimer.isActive(); }
    QIcon CurrentIcon() const { return FIcon.icon(); }

    static constexpr int FrameIntervalMs = 700;

signals:
    // The user asked for the window: a click (what a StatusNotifier tray sends) or a
    // double-click. The first click of a double-click and the double-click itself ask once.
    void ShowRequested();

private:
    void NextFrame();
    void Activated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon FIcon;
    QIcon FNormal;
    std::function<QList<QIcon>()> FFramesSource;
    QList<QIcon> FFrames;
    QTimer FFrameTimer;
    int FFrame = 0;
    QString FHint;
    QElapsedTimer FLastClick;
};

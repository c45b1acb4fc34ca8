#pragma once

#include <QRect>
#include <QWidget>

// The caption animation of a dialog opening or closing: a translucent frame that travels
// from one rectangle to another and then goes away. It runs on its own, so the dialog opens
// or closes at once and nothing waits for the frame; it takes no input and no focus.
class CaptionAnimation : public QWidget {
    Q_OBJECT

public:
    static constexpr int DurationMs = 180;

    // Shows a frame at `from` and moves it to `to` over DurationMs; the frame releases itself
    // when it arrives. Rectangles are in screen coordinates; an empty one is drawn one pixel
    // large.
    static CaptionAnimation* Run(const QRect& from, const QRect& to);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CaptionAnimation();
};

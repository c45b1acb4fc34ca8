#pragma once

#include <QLabel>
#include <QPixmap>

// The reminder's task name: bold red letters with a light edge below and right of them, so
// they look pressed into the window, shown and hidden in turn while the reminder waits. The red
// is the shade that stays readable on the window's background, light or dark.
//
// A reminder may stay open for days, blinking twice a second: the name is drawn once into a
// picture (again only when its text, size or look changes), and a blink only shows or leaves
// out that picture.
class BlinkingNameLabel : public QLabel {
    Q_OBJECT

public:
    explicit BlinkingNameLabel(QWidget* parent = nullptr);

    // Shows (true) or hides the letters; the label keeps its place either way.
    void SetLettersShown(bool shown);
    bool LettersShown() const { return FShown; }
    // The red the letters are drawn in, for the background the label stands on.
    QColor LetterColour() const;

    // Whether the name may blink: not when the user has turned the desktop's animations off.
    static bool BlinkingWanted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap Rendered();

    bool FShown = true;
    QPixmap FPicture;
    QString FPictureText;
};

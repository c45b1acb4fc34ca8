#pragma once

#include <QToolBar>

// One tool bar of the strip under the menu: it keeps the width the user left it with, where
// the row has room for it, so a restart shows the bands as they were.
class CoolBand : public QToolBar {
    Q_OBJECT

public:
    CoolBand(const QString& caption, QWidget* parent = nullptr);

    // 0: as wide as its buttons.
    int BandWidth() const { return FBandWidth; }
    void SetBandWidth(int width);

    QSize sizeHint() const override;

private:
    int FBandWidth = 0;
};

#pragma once

#include <QString>

// A caption as it shows on screen: the mnemonic markers gone, "&&" shown as one "&".
inline QString VisibleText(const QString& caption) {
    QString visible;
    visible.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                ++i;
            else
                continue;
        }
        visible.append(caption.at(i));
    }
    return visible;
}

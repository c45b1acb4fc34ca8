/*
 * Turns colours and fonts into single lines of text and back. FontToText and TextToFont use the
 * colour pair for their colour field and pass it the same system name, so an invalid colour
 * survives the round trip. Reading returns nothing at the first field it cannot accept, never a
 * half-filled font.
 */
#include "AppearanceValues.h"

#include <QStringList>

namespace AppearanceValues {

QString ColorToText(const QColor& color, const QString& systemName) {
    return color.isValid() ? color.name(QColor::HexRgb) : systemName;
}

std::optional<QColor> TextToColor(const QString& text, const QString& systemName) {
    const QString trimmed = text.trimmed();
    // The system name is matched before parsing because here an invalid colour is a proper result,
    // while after parsing it means failure.
    if (trimmed.compare(systemName, Qt::CaseInsensitive) == 0)
        return QColor();
    const QColor color = QColor::fromString(trimmed);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

QString FontToText(const QFont& font, const QColor& color) {
    // pointSize() is -1 for a font sized in pixels, so a 16 pixel font is written as -16.
    const int size = font.pointSize() > 0 ? font.pointSize() : -font.pixelSize();
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    return QStringList{
        font.family(),         QString::number(size), ColorToText(color, WindowTextColorName),
        flag(font.bold()),     flag(font.italic()),   flag(font.underline()),
        flag(font.strikeOut())}
        .join(QLatin1Char(','));
}

std::optional<StoredFont> TextToFont(const QString& text) {
    QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() < 7)
        return std::nullopt;
    // A face name may itself hold a comma: the last six fields are the fixed ones.
    const QStringList fixed = fields.mid(fields.size() - 6);
    // "A,B,10,clWindowText,0,1,0,0" splits into eight fields: the first two rejoin as the face
    // "A,B", and fixed[0] is "10".
    const QString family = fields.mid(0, fields.size() - 6).join(QLatin1Char(',')).trimmed();
    bool sizeOk = false;
    const int size = fixed[0].trimmed().toInt(&sizeOk);
    const std::optional<QColor> color = TextToColor(fixed[1], WindowTextColorName);
    // Zero is refused because the sign of the size tells points from pixels.
    if (family.isEmpty() || !sizeOk || size == 0 || !color)
        return std::nullopt;
    bool flags[4] = {};
    for (int i = 0; i < 4; ++i) {
        const QString value = fixed[2 + i].trimmed();
        if (value != QLatin1String("0") && value != QLatin1String("1"))
            return std::nullopt;
        flags[i] = value == QLatin1String("1");
    }
    QFont font;
    // One face: QFont would take a comma in the name for a list of faces.
    font.setFamilies({family});
    if (size > 0)
        font.setPointSize(size);
    else
        font.setPixelSize(-size);
    font.setBold(flags[0]);
    font.setItalic(flags[1]);
    font.setUnderline(flags[2]);
    font.setStrikeOut(flags[3]);
    return StoredFont{font, *color};
}

} // namespace AppearanceValues

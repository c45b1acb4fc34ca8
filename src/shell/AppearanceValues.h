#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

// How the main window's colours and fonts are written in the settings store.
namespace AppearanceValues {

// The system colours by the names the store uses; an invalid colour stands for each.
inline const QString WindowColorName = QStringLiteral("clWindow");
inline const QString WindowTextColorName = QStringLiteral("clWindowText");

// An invalid colour (the system's own) as `systemName`, any other as "#rrggbb".
QString ColorToText(const QColor& color, const QString& systemName);
// "#rrggbb", a colour name, or the system name (an invalid colour). Text that is none of
// these gives nothing.
std::optional<QColor> TextToColor(const QString& text, const QString& systemName);

// Seven comma-separated fields: face name, size, colour, then "0"/"1" for bold, italic,
// underline and strike-out. The size is in points; a font sized in pixels is written as the
// negative pixel height. An invalid colour is the window-text colour.
QString FontToText(const QFont& font, const QColor& color);

struct StoredFont {
    QFont Font;
    QColor Color; // invalid: the window-text colour
};
// Nothing for a text that is not a font of that form.
std::optional<StoredFont> TextToFont(const QString& text);

} // namespace AppearanceValues

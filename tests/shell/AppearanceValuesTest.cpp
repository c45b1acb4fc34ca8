/*
 * Checks the text forms in which colours and fonts are stored, in both directions, and that
 * malformed text is refused instead of being half read.
 */
#include "AppearanceValues.h"

#include <gtest/gtest.h>

using namespace AppearanceValues;

TEST(AppearanceValues, ColoursAreTheSystemNameOrHexText) {
    EXPECT_EQ(ColorToText(QColor(), WindowColorName), "clWindow");
    EXPECT_EQ(ColorToText(QColor(0x33, 0x66, 0x99), WindowColorName), "#336699");
    // An invalid QColor is a real answer here and means the system colour. Unknown text gives no
    // value at all, as the last check shows.
    EXPECT_EQ(TextToColor("clWindow", WindowColorName), QColor());
    EXPECT_EQ(TextToColor("#336699", WindowColorName), QColor(0x33, 0x66, 0x99));
    EXPECT_EQ(TextToColor("red", WindowColorName), QColor(Qt::red));
    EXPECT_FALSE(TextToColor("clNoSuchColour", WindowColorName));
}

TEST(AppearanceValues, FontsAreSevenFieldsAndRoundTrip) {
    QFont font(QStringLiteral("DejaVu Sans"), 11);
    font.setItalic(true);
    font.setStrikeOut(true);
    EXPECT_EQ(FontToText(font, QColor()), "DejaVu Sans,11,clWindowText,0,1,0,1");

    QFont pixels;
    pixels.setFamilies({QStringLiteral("Odd, Face")});
    pixels.setPixelSize(15);
    pixels.setBold(true);
    const QString text = FontToText(pixels, QColor(Qt::blue));
    // A negative size means pixels, so -15 is 15 pixels where 11 was points. The comma in the
    // family name makes eight pieces, so the six other fields have to be told apart from the end.
    EXPECT_EQ(text, "Odd, Face,-15,#0000ff,1,0,0,0");
    const auto back = TextToFont(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Font.family(), "Odd, Face");
    EXPECT_EQ(back->Font.pixelSize(), 15);
    EXPECT_TRUE(back->Font.bold());
    EXPECT_EQ(back->Color, QColor(Qt::blue));

    // In turn: nothing, six fields, a size that is no number, a flag other than 0 or 1, and no
    // family.
    for (const char* bad : {"", "Sans,10,clWindowText,0,0,0", "Sans,big,clWindowText,0,0,0,0",
                            "Sans,10,clWindowText,0,2,0,0", ",10,clWindowText,0,0,0,0"})
        EXPECT_FALSE(TextToFont(bad)) << bad;
}

#include "storage/TextTrim.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextTrim, EachSetDropsItsOwnCharactersFromBothEndsOnly) {
    struct Case {
        std::string text;
        std::string blanks;        // TTrimSet::Blanks
        std::string asciiControls; // TTrimSet::BlanksAndAsciiControls
        std::string controls;      // TTrimSet::BlanksAndControls
    };
    const Case cases[] = {
        {" \ta b\t ", "a b", "a b", "a b"},
        {"\r\n\x01x\x1F\n", "\r\n\x01x\x1F\n", "x", "x"},
        {"\x7Fx\x7F", "\x7Fx\x7F", "\x7Fx\x7F", "x"},
        // C1 controls, U+0085 and U+009F, mixed with blanks.
        {"\xC2\x85 x\t\xC2\x9F", "\xC2\x85 x\t\xC2\x9F", "\xC2\x85 x\t\xC2\x9F", "x"},
        // No-break space U+00A0 and U+2005 (whose last bytes look like a C1 control) stay.
        {"\xC2\xA0x\xE2\x80\x85", "\xC2\xA0x\xE2\x80\x85", "\xC2\xA0x\xE2\x80\x85",
         "\xC2\xA0x\xE2\x80\x85"},
        // A lone lead byte at the end is no character to drop.
        {"x\xC2", "x\xC2", "x\xC2", "x\xC2"},
        {" \t", "", "", ""},
        {"", "", "", ""},
        {std::string("\0x\0", 3), std::string("\0x\0", 3), "x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TrimText(c.text, TTrimSet::Blanks), c.blanks);
        EXPECT_EQ(TrimText(c.text, TTrimSet::BlanksAndAsciiControls), c.asciiControls);
        EXPECT_EQ(TrimText(c.text, TTrimSet::BlanksAndControls), c.controls);
    }
}

} // namespace

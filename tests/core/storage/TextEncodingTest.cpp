#include "storage/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

TEST(IsValidUtf8, AcceptsWellFormedAndRejectsMalformed) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ASCII text that is longer than eight bytes", true},
        {"za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE2\x80\xA2 \xF0\x9F\x98\x80", true},
        {"\xF4\x8F\xBF\xBF", true},     // U+10FFFF
        {"abcdefgh\x95 bullet", false}, // Windows-1250 byte after an ASCII run
        {"\xC5", false},                // truncated at the end
        {"\xE2\x80", false},            // truncated at the end
        {"\xC0\xAF", false},            // overlong '/'
        {"\xE0\x80\xAF", false},        // overlong
        {"\xF0\x80\x80\xAF", false},    // overlong
        {"\xED\xA0\x80", false},        // surrogate
        {"\xF4\x90\x80\x80", false},    // above U+10FFFF
        {"\xC5\x41", false},            // continuation missing
        {"\x80", false},                // lone continuation
        {"\xFF", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(Windows1250ToUtf8, MapsTheCodePage) {
    struct Case {
        std::string byte;
        std::string utf8;
    };
    const Case cases[] = {
        {"A", "A"},
        {"\x80", "\xE2\x82\xAC"}, // €
        {"\x95", "\xE2\x80\xA2"}, // •
        {"\x8C", "\xC5\x9A"},     // Ś
        {"\x9F", "\xC5\xBA"},     // ź
        {"\xA0", "\xC2\xA0"},     // no-break space
        {"\xA3", "\xC5\x81"},     // Ł
        {"\xA5", "\xC4\x84"},     // Ą
        {"\xB9", "\xC4\x85"},     // ą
        {"\xCA", "\xC4\x98"},     // Ę
        {"\xF1", "\xC5\x84"},     // ń
        {"\xF3", "\xC3\xB3"},     // ó
        {"\xFF", "\xCB\x99"},     // ˙
        {"\x81", "\xEF\xBF\xBD"}, // undefined
        {"\x98", "\xEF\xBF\xBD"}, // undefined
        {"\0"s, "\0"s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Windows1250ToUtf8(c.byte), c.utf8) << testing::PrintToString(c.byte);
}

TEST(DecodeFileText, KeepsUtf8DropsBomAndReadsTheRestAsWindows1250) {
    EXPECT_EQ(DecodeFileText("za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"),
              "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87");
    EXPECT_EQ(DecodeFileText("\xEF\xBB\xBFName=x"), "Name=x");
    EXPECT_EQ(DecodeFileText("\x95\x95\x95 1"), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2 1");
    // One invalid byte makes the whole file Windows-1250, including bytes that would
    // otherwise pair up as UTF-8.
    EXPECT_EQ(DecodeFileText("\xC4\x85 \xB9"), "\xC3\x84\xE2\x80\xA6 \xC4\x85");
}

} // namespace

#include "storage/VersionFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParseVersionFile, SplitsVersionAndFileName) {
    struct Case {
        std::string bytes;
        std::string version;
        std::string fileName;
        bool safe;
        bool nonEmpty;
    };
    const Case cases[] = {
        {"1.1\r\nmindlark-1.1.tar.gz", "1.1", "mindlark-1.1.tar.gz", true, true},
        {"1.1\nsetup.bin\n", "1.1", "setup.bin", true, true},     // lone LF
        {"1.1\r\nsetup.bin\r\n", "1.1", "setup.bin", true, true}, // the line break stays out
        {"1.1\r\n  setup.bin \t\r\nsecond line", "1.1", "setup.bin", true, true},
        {"1.0 beta 2\r\nsetup bin\rmore", "1.0 beta 2", "setup bin", true, true},
        {"", "", "", false, false},
        {"1.1", "", "", false, true},        // no line break: no version, nothing to fetch
        {"1.1\r\n", "1.1", "", false, true}, // no file name
        {"1.1\r\n../x", "1.1", "../x", false, true},
        {"1.1\r\na/b", "1.1", "a/b", false, true},
        {"1.1\r\na\\b", "1.1", "a\\b", false, true},
        {"1.1\r\n..", "1.1", "..", false, true},
        {"1.1\r\n.", "1.1", ".", false, true},
        {"1.1\r\n/etc/passwd", "1.1", "/etc/passwd", false, true},
        {std::string("1.1\r\na\0b", 8), "1.1", std::string("a\0b", 3), false, true},
        {"1.1\r\na\x1b[2Jb", "1.1", "a\x1b[2Jb", false, true},
    };
    for (const Case& c : cases) {
        const VersionFileContent content = ParseVersionFile(c.bytes);
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(content.Version, c.version);
        EXPECT_EQ(content.FileName, c.fileName);
        EXPECT_EQ(content.FileNameSafe, c.safe);
        EXPECT_EQ(content.NonEmpty, c.nonEmpty);
    }
}

TEST(ParseVersionFile, ReadsOnlyTheFirst511Bytes) {
    // The name's line runs past the limit: it is cut at byte 511.
    const std::string bytes = "1.1\r\n" + std::string(600, 'n');
    const VersionFileContent content = ParseVersionFile(bytes);
    EXPECT_EQ(content.FileName, std::string(511 - 5, 'n'));
    // A line break beyond the limit is not seen.
    const VersionFileContent late = ParseVersionFile(std::string(511, 'v') + "\r\nname");
    EXPECT_EQ(late.Version, "");
    EXPECT_EQ(late.FileName, "");
}

} // namespace

#include "task/VersionCompare.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IsNewerVersion, DecidesByBaseThenSuffix) {
    struct Case {
        std::string candidate;
        std::string own;
        bool newer;
    };
    const Case cases[] = {
        {"1.0", "1.0 beta 1", true}, // no suffix is newer than any beta
        {"1.0 beta 2", "1.0 beta 1", true},
        {"1.0 beta 1", "1.0 beta 1", false}, // the same release
        {"0.9", "1.0 beta 1", false},
        {"1.1 alpha", "1.0 beta 1", true}, // the base decides first
        {"1.0 rc", "1.0", false},          // a release candidate comes before its release
        {"1.10", "1.9", true},             // numbers, not text
        {"1.9", "1.10", false},
        {"2.0", "10.0", false},
        {"1.0.1", "1.0", true}, // a missing segment is smaller
        {"1.0", "1.0.1", false},
        {"1.01", "1.1", false}, // leading zeros do not count
        {"1.0 beta 10", "1.0 beta 2", true},
        {"1.0 beta 2", "1.0 beta 10", false},
        {"1.0 beta.3", "1.0 beta 2", true}, // suffix segments split on dots too
        {"1.0 rc", "1.0 beta 3", true},
        {"1.0 Beta 1", "1.0 beta 1", true}, // case only breaks a tie: lower case first
        {"1.0 beta 1", "1.0 Beta 1", false},
        {"1.0 Beta", "1.0 alpha", true}, // otherwise letters compare regardless of case
        {"1.1a", "1.1", true},           // a segment with letters compares as text
        {"99999999999999999999999.0", "99999999999999999999998.9", true}, // no overflow
        {"", "1.0 beta 1", false}, // a version file without a line break
        {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNewerVersion(c.candidate, c.own), c.newer)
            << '"' << c.candidate << "\" against own \"" << c.own << '"';
}

TEST(SplitVersion, SuffixIsZetaWithoutABlank) {
    EXPECT_EQ(SplitVersion("1.0 beta 1").Base, "1.0");
    EXPECT_EQ(SplitVersion("1.0 beta 1").Suffix, "beta 1");
    EXPECT_EQ(SplitVersion("1.1").Base, "1.1");
    EXPECT_EQ(SplitVersion("1.1").Suffix, "zeta");
}

TEST(VersionOfTitle, IsTheTitleAfterItsFirstBlank) {
    EXPECT_EQ(VersionOfTitle("Mindlark 1.0 beta 1"), "1.0 beta 1");
    EXPECT_EQ(VersionOfTitle("Mindlark"), "Mindlark");
}

} // namespace

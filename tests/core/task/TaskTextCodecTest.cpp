/*
 * Checks how a task's text is written on one line and read back: EncodeText turns each CR LF pair
 * into #0, and DecodeText turns each #0 into the pair again. The code has no escape, so text that
 * already holds #0 does not survive the round trip. The last test covers the opening values of a
 * new record.
 */
#include "task/Task.h"

#include <gtest/gtest.h>

namespace {

struct CodecCase {
    const char* text;
    const char* coded;
};

class TaskTextCodec : public testing::TestWithParam<CodecCase> {};

TEST_P(TaskTextCodec, EncodesAndDecodesBackToTheSameText) {
    TTask task;
    task.Text = GetParam().text;
    EXPECT_EQ(task.EncodeText(), GetParam().coded);

    TTask loaded;
    loaded.DecodeText(GetParam().coded);
    EXPECT_EQ(loaded.Text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TaskTextCodec,
    testing::Values(CodecCase{"", ""}, CodecCase{"one line", "one line"},
                    CodecCase{"first\r\nsecond\r\n", "first#0second#0"},
                    CodecCase{"a\r\n\r\nb", "a#0#0b"}, CodecCase{"\r\n", "#0"},
                    CodecCase{"za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\ng\xC4\x99\xC5\x9Bl\xC4\x85",
                              "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87#0g\xC4\x99\xC5\x9Bl\xC4\x85"}));

TEST(TaskTextCodec, LoneCarriageReturnOrLineFeedIsNotALineBreak) {
    TTask task;
    task.Text = "a\rb\nc\n\rd";
    EXPECT_EQ(task.EncodeText(), "a\rb\nc\n\rd");
}

// Only the two characters #0 are replaced, so "#05" becomes a line break followed by 5.
TEST(TaskTextCodec, LiteralHashZeroComesBackAsLineBreak) {
    TTask task;
    task.Text = "item #0 and #05";
    TTask loaded;
    loaded.DecodeText(task.EncodeText());
    EXPECT_EQ(loaded.Text, "item \r\n and \r\n5");
}

// A hash without a zero after it stays as it is, and nothing of the former text remains.
TEST(TaskTextCodec, DecodeReplacesWholeText) {
    TTask task;
    task.Text = "old";
    task.DecodeText("#");
    EXPECT_EQ(task.Text, "#");
}

TEST(TaskRecord, NewRecordStartsAtItsStartWithOneDayLeadTime) {
    const TTask task("n", "t", 40000.25);
    EXPECT_EQ(task.Activation, 40000.25);
    EXPECT_EQ(task.ToHot, 1.0);
    EXPECT_EQ(task.ToHotDesc, "1 day");
    EXPECT_EQ(task.Accepted, -1.0);
    EXPECT_EQ(task.ID, -1);
}

} // namespace

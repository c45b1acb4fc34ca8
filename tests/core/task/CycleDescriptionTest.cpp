/*
 * Pins the exact wording CycleDescription gives for a repeat rule, first as plain English and then
 * through a translation callback. Each case builds a task with CycleTask and compares the complete
 * text, so blanks and plurals count too. The second group passes callbacks that bracket or replace
 * phrases, which shows what is looked up on its own and how values reach the translated text.
 */
#include "CycleTestSupport.h"

#include "task/CycleArithmetic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    // A noWeekend of 1 adds the suffix, while 0 and -1 leave it out.
    int mode, cycle1, cycle2, noWeekend;
    const char* expected;
};

class CycleTexts : public testing::TestWithParam<Case> {};

TEST_P(CycleTexts, Describe) {
    const Case c = GetParam();
    EXPECT_EQ(CycleDescription(CycleTask(0.0, c.mode, c.cycle1, c.cycle2, c.noWeekend)),
              c.expected);
}

// In mode 2, cycle1 is a zero-based day, so 21 reads 22nd, while 30 and 32 both read last. In mode
// 3 it is a bit mask with Sunday at bit 0: 2 | 8 | 32 sets bits 1, 3 and 5. An empty mask leaves
// two blanks where the names would stand.
INSTANTIATE_TEST_SUITE_P(
    Rules, CycleTexts,
    testing::Values(Case{0, -1, 0, -1, ""}, Case{0, -1, 0, 1, " (no weekend)"},
                    Case{1, 1, 1, -1, "every 1 hour"}, Case{1, 1, 2, -1, "every 2 hours"},
                    Case{1, 3, 1, 1, "every 1 week (no weekend)"}, Case{1, 0, 0, -1, "every 0"},
                    Case{1, 5, 10, 0, "every 10 years"}, Case{1, 4, 1, -1, "every 1 month"},
                    Case{1, 2, 3, 1, "every 3 days (no weekend)"},
                    Case{2, 21, 2, -1, "each 22nd day of every 2 months"},
                    Case{2, 10, 1, -1, "each 11st day of every 1 month"},
                    Case{2, 11, 1, -1, "each 12nd day of every 1 month"},
                    Case{2, 12, 1, -1, "each 13rd day of every 1 month"},
                    Case{2, 14, 1, -1, "each 15th day of every 1 month"},
                    Case{2, 30, 1, -1, "each last day of every 1 month"},
                    Case{2, 32, 1, -1, "each last day of every 1 month"},
                    Case{2, 31, 3, -1, "each next to last day of every 3 months"},
                    Case{2, 0, 0, -1, "each 1st day of every 0"},
                    Case{3, 2 | 8 | 32, 2, -1, "on Mon, Wed, Fri every 2 weeks"},
                    Case{3, 1 | 64, 1, 1, "on Sun, Sat every 1 week (no weekend)"},
                    Case{3, 0, 1, -1, "on  every 1 week"}, Case{9, 1, 1, -1, ""}));

} // namespace

namespace {

// Every phrase goes through the window's translation, and the numbers and days are put into
// the translated phrases.
TEST(CycleTextsTranslated, EachPhraseIsTranslatedAndFilled) {
    std::vector<std::string> contexts;
    const TextTranslation bracket = [&contexts](const char* context, const char* text) {
        contexts.emplace_back(context);
        return "<" + std::string(text) + ">";
    };
    // Nested brackets mark separate lookups: 22nd is translated on its own and then placed in the
    // translated sentence around it.
    const struct {
        int mode, cycle1, cycle2, noWeekend;
        const char* expected;
    } cases[] = {
        {1, 1, 2, -1, "<every 2 hours>"},
        {1, 3, 1, 1, "<every 1 week>< (no weekend)>"},
        {1, 0, 0, -1, "<every 0>"},
        {2, 21, 2, -1, "<each <22nd> day of every 2 months>"},
        {2, 31, 1, -1, "<each <next to last> day of every 1 month>"},
        {3, 2 | 32, 1, -1, "<on <Mon>, <Fri> every 1 week>"},
    };
    for (const auto& c : cases) {
        const TTask task = CycleTask(0.0, c.mode, c.cycle1, c.cycle2, c.noWeekend);
        EXPECT_EQ(CycleDescription(task, bracket), c.expected);
    }
    for (const std::string& context : contexts)
        EXPECT_EQ(context, "CycleDescription");
}

TEST(CycleTextsTranslated, AValueIsNeverReadAsAPlaceHolder) {
    // Mon comes back as %2, which looks like a placeholder itself. Filling in several passes could
    // take it for a slot, so the expected text keeps it literally.
    const TextTranslation odd = [](const char*, const char* text) {
        return std::string(text) == "Mon" ? std::string("%2") : std::string(text);
    };
    EXPECT_EQ(CycleDescription(CycleTask(0.0, 3, 2, 3, -1), odd), "on %2 every 3 weeks");
}

} // namespace

/*
 * Checks the text built by TrayTooltipText against a table of cases, each run through one
 * parameterised test body. A row supplies the two switches, an optional coming task and its own
 * clock; the body builds the task, asks for the text under a fixed German locale and compares. The
 * rows cover the plain program name, the day words and the shortening of long names.
 */
#include "TrayTooltip.h"

#include "DateTimeConversion.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Fixed, so the expected "Fr." and "Mo." do not depend on the locale of the machine running the
// test.
const QLocale German(QLocale::German, QLocale::Germany);

// Tuesday 2002-04-30, 08:00.
const TDateTime Now = EncodeDateTime(2002, 4, 30, 8, 0);

struct TooltipCase {
    const char* what;
    bool enhanced;
    bool allListHasRows;
    std::optional<TDateTime> activation; // no value: no coming task
    const char* name;
    // Per row, so the midnight case can put its clock at 23:59 while the others share 08:00.
    TDateTime now;
    QString expected; // with %1 for the activation's date-time text
};

class TrayTooltip : public testing::TestWithParam<TooltipCase> {};

TEST_P(TrayTooltip, Text) {
    const TooltipCase& c = GetParam();
    // Stays empty for a row without an activation, and the call below then gets nullptr.
    std::optional<TTask> task;
    if (c.activation) {
        task.emplace(c.name);
        task->Activation = *c.activation;
    }
    const QString text =
        TrayTooltipText(task ? &*task : nullptr, c.enhanced, c.allListHasRows, c.now, German);
    // Rows with %1 take the date text from FormatDateTime; the "today" row spells out "30.04.02
    // 13:00", so it also pins the format itself.
    const QString expected = c.activation && c.expected.contains(QLatin1String("%1"))
                                 ? c.expected.arg(FormatDateTime(*c.activation, German))
                                 : c.expected;
    EXPECT_EQ(text, expected) << c.what;
    // Holds for every row, shortened or not; size() counts UTF-16 units, so an umlaut or the
    // bullet counts as one.
    EXPECT_LE(text.size(), 63) << c.what;
}

const TDateTime Today1300 = EncodeDateTime(2002, 4, 30, 13, 0);

// Day words follow the calendar date, not elapsed hours: 23:59 to 00:01 is two minutes, yet
// "tomorrow". 2 May 23:59 is still "after tomorrow", and one minute later the weekday takes over.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrayTooltip,
    testing::Values(
        TooltipCase{"enhanced off", false, true, Today1300, "Dentist", Now, "Mindlark"},
        TooltipCase{"no coming task", true, true, std::nullopt, "", Now, "Mindlark"},
        TooltipCase{"empty All list", true, false, Today1300, "Dentist", Now, "Mindlark"},
        TooltipCase{"today", true, true, Today1300, "Dentist", Now,
                    "[Mindlark] \u2022 Dentist \u2022 30.04.02 13:00 (today)"},
        TooltipCase{"tomorrow", true, true, EncodeDateTime(2002, 5, 1, 9, 30), "Dentist", Now,
                    "[Mindlark] \u2022 Dentist \u2022 %1 (tomorrow)"},
        TooltipCase{"after midnight is tomorrow even within hours", true, true,
                    EncodeDateTime(2002, 5, 1, 0, 1), "Dentist",
                    EncodeDateTime(2002, 4, 30, 23, 59),
                    "[Mindlark] \u2022 Dentist \u2022 %1 (tomorrow)"},
        TooltipCase{"after tomorrow", true, true, EncodeDateTime(2002, 5, 2, 23, 59), "Dentist",
                    Now, "[Mindlark] \u2022 Dentist \u2022 %1 (after tomorrow)"},
        TooltipCase{"three days ahead", true, true, EncodeDateTime(2002, 5, 3, 0, 0), "Dentist",
                    Now, "[Mindlark] \u2022 Dentist \u2022 %1 (Fr.)"},
        TooltipCase{"overdue since yesterday", true, true, EncodeDateTime(2002, 4, 29, 13, 0),
                    "Dentist", Now, "[Mindlark] \u2022 Dentist \u2022 %1 (Mo.)"},
        // 38 characters around the name: 25 characters fit, counted as characters (the
        // umlauts take two bytes each in UTF-8).
        TooltipCase{"longest name that fits", true, true, Today1300, "Zahnärztin Müller-Öztürk!",
                    Now, "[Mindlark] \u2022 Zahnärztin Müller-Öztürk! \u2022 %1 (today)"},
        TooltipCase{"one character more is cut", true, true, Today1300,
                    "Zahnärztin Müller-Öztürk!!", Now,
                    "[Mindlark] \u2022 Zahnärztin Müller-Öztü... \u2022 %1 (today)"},
        TooltipCase{"a very long name", true, true, EncodeDateTime(2002, 5, 2, 13, 0),
                    "Annual general meeting of the allotment society", Now,
                    "[Mindlark] \u2022 Annual genera... \u2022 %1 (after tomorrow)"}));

} // namespace

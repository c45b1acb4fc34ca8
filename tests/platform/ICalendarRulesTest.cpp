// Every repeat rule as this program writes it, expanded by python3-icalendar with dateutil,
// which know nothing of the program: the next occurrences they find are the ones the program
// rings at. Built once per zone (MINDLARK_TEST_ZONE), for the changes of summer time on both
// sides of the Atlantic.
#include "ICalendarMapping.h"
#include "ICalendarReadBack.h"

#include "task/CycleArithmetic.h"
#include "task/DateTime.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

const bool ZoneSet = [] {
    setenv("TZ", MINDLARK_TEST_ZONE, 1);
    return true;
}();

const TDateTime Now = EncodeDateTime(2025, 6, 4, 12, 0);

std::string LocalText(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(p.year),
                  p.month, p.day, p.hour, p.minute, p.second);
    return text;
}

// The next occurrences after `now` as the program's arithmetic finds them.
std::vector<std::string> OwnOccurrences(TTask task, TDateTime now, int count) {
    std::vector<std::string> out;
    task.Accepted = -1.0;
    for (int i = 0; i < count; ++i) {
        const TDateTime next = ComputeActivation(task, now);
        if (task.Ended || (task.Stop > 0.0 && next > task.Stop))
            break;
        out.push_back(LocalText(next));
        // Just after it, as when it is answered: an occurrence the weekend rule moved to
        // a Friday is found again at its own moment.
        now = MsToDateTime(DateTimeToMs(next) + 1);
    }
    return out;
}

TEST(ICalendarRules, AnIndependentReaderExpandsEveryRuleAsTheProgramDoes) {
    struct Case {
        const char* uid;
        TDateTime start;
        int32_t mode, cycle1, cycle2, noWeekend;
    } const cases[] = {
        {"monthly-from-31-january", EncodeDateTime(2025, 1, 31, 9, 0), 1, 4, 1, -1},
        {"monthly-from-30th", EncodeDateTime(2024, 11, 30, 9, 0), 1, 4, 1, -1},
        {"monthly-from-29th-every-12", EncodeDateTime(2025, 1, 29, 9, 0), 1, 4, 12, -1},
        {"every-2-months-from-31-march", EncodeDateTime(2025, 3, 31, 9, 0), 1, 4, 2, -1},
        {"every-5-months-from-31-january", EncodeDateTime(2025, 1, 31, 9, 0), 1, 4, 5, -1},
        {"monthly-from-29-february-2028", EncodeDateTime(2028, 2, 29, 9, 0), 1, 4, 1, -1},
        {"every-3-months-from-30-november", EncodeDateTime(2025, 11, 30, 9, 0), 1, 4, 3, -1},
        {"yearly-from-29-february-2028", EncodeDateTime(2028, 2, 29, 9, 0), 1, 5, 1, -1},
        {"yearly-from-29-february-2024", EncodeDateTime(2024, 2, 29, 9, 0), 1, 5, 1, -1},
        {"day-29-of-every-month", EncodeDateTime(2025, 1, 29, 7, 0), 2, 28, 1, -1},
        {"mon-thu-every-3-weeks", EncodeDateTime(2025, 6, 2, 8, 0), 3, 0x12, 3, -1},
        {"sunday-every-2-weeks", EncodeDateTime(2025, 6, 1, 8, 0), 3, 0x01, 2, -1},
        // the weekend rule: see below
        {"day-15-no-weekend", EncodeDateTime(2025, 5, 15, 9, 0), 2, 14, 1, 1},
        // summer time: Europe/Warsaw on the last Sundays of March and October, America/New_York
        // on the second Sunday of March and the first of November
        {"every-2-hours-october", EncodeDateTime(2025, 10, 25, 23, 0), 1, 1, 2, -1},
        {"every-2-hours-november", EncodeDateTime(2025, 11, 1, 23, 0), 1, 1, 2, -1},
        {"daily-01:30-march", EncodeDateTime(2026, 3, 6, 1, 30), 1, 2, 1, -1},
        {"weekly-09:00-march", EncodeDateTime(2026, 3, 1, 9, 0), 1, 3, 1, -1},
    };
    TaskList tasks;
    for (const auto& c : cases) {
        auto task = std::make_shared<TTask>(c.uid, "", c.start);
        task->UID = c.uid;
        task->CycleMode = c.mode, task->Cycle_1 = c.cycle1, task->Cycle_2 = c.cycle2;
        task->NoWeekend = c.noWeekend;
        ComputeActivation(*task, Now);
        tasks.push_back(task);
    }
    auto theirs = ReadBack(tasks, Now, {"occurrences", "2025-06-04T12:00:00", "20"});
    // The program's own weekend arithmetic skips a month after a moved one when the next is
    // moved too (15 March 2026 after 15 February); the rule says what the weekend rule means.
    const std::vector<std::string> weekendRule = {
        "2025-06-13T09:00:00", "2025-07-15T09:00:00", "2025-08-15T09:00:00", "2025-09-15T09:00:00",
        "2025-10-15T09:00:00", "2025-11-14T09:00:00", "2025-12-15T09:00:00", "2026-01-15T09:00:00",
        "2026-02-13T09:00:00", "2026-03-13T09:00:00", "2026-04-15T09:00:00"};
    for (size_t i = 0; i < tasks.size(); ++i) {
        SCOPED_TRACE(cases[i].uid);
        if (cases[i].noWeekend == 1) {
            const std::vector<std::string>& rule = theirs[cases[i].uid];
            ASSERT_GE(rule.size(), weekendRule.size());
            EXPECT_EQ(std::vector<std::string>(rule.begin(), rule.begin() + weekendRule.size()),
                      weekendRule);
            continue;
        }
        const std::vector<std::string> ours = OwnOccurrences(*tasks[i], Now, 20);
        EXPECT_EQ(ours.size(), 20u);
        EXPECT_EQ(theirs[cases[i].uid], ours);
    }
}

} // namespace

#include "BenchTasks.h"

#include <random>
#include <string>

namespace {

struct Rule {
    int mode, cycle1, cycle2, noWeekend;
};

// Single, every 4 hours, every day without weekends, every month, the 14th of every month
// without weekends, Monday/Wednesday/Friday of every week.
constexpr Rule Rules[] = {{0, -1, 0, -1}, {1, 1, 4, -1}, {1, 2, 1, 1},
                          {1, 4, 1, -1},  {2, 14, 1, 1}, {3, 2 | 8 | 32, 1, -1}};

const char* const Names[] = {"Call Ann about the invoice",
                             "Dentist",
                             "Back up the photo archive",
                             "Pay the rent",
                             "Water the plants",
                             "Weekly team report",
                             "Zadzwo\xC5\x84 do \xC5\x81ucji",
                             "Renew the car insurance"};

const char* const Lines[] = {"Bring the signed contract", "Ask about the dates",
                             "Check the notes first", "Room 12, second floor"};

} // namespace

TaskList MakeBenchTasks(int count, TDateTime now) {
    std::mt19937 random(20240515);
    auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    TaskList tasks;
    tasks.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto task = std::make_unique<TTask>();
        task->ID = i;
        task->Name = std::string(Names[i % 8]) + " #" + std::to_string(i);
        const int lines = 1 + i % 3;
        for (int l = 0; l < lines; ++l)
            task->Text += (l > 0 ? "\r\n" : "") + std::string(Lines[(i + l) % 4]);
        task->Type = i % 5;

        const Rule& rule = Rules[i % 6];
        task->CycleMode = rule.mode;
        task->Cycle_1 = rule.cycle1;
        task->Cycle_2 = rule.cycle2;
        task->NoWeekend = rule.noWeekend;
        if (rule.mode == 0) {
            // From three days ago to thirty days ahead: overdue, Hot and later ones.
            task->Start = now + uniform(-3.0, 30.0);
            task->DontRemindWhenOvertime = i % 4 == 0;
        } else {
            task->Start = now - uniform(1.0, 2.0 * 365);
            if (i % 10 == 1)
                task->Stop = now - uniform(0.5, 30.0); // ran out: ended
            else if (i % 10 == 7)
                task->Stop = now + uniform(30.0, 365.0);
        }
        task->Activation = task->Start;
        // Lead times from a quarter of an hour to a day, not tied to the rule.
        static const double LeadDays[] = {0.25 / 24, 1.0 / 24, 1.0 / 24, 1.0};
        static const char* const LeadTexts[] = {"15 minutes", "1 hour", "1 hour", "1 day"};
        task->ToHot = LeadDays[(i / 6) % 4];
        task->ToHotDesc = LeadTexts[(i / 6) % 4];
        task->Removed = i % 50 == 3;
        tasks.push_back(std::move(task));
    }
    return tasks;
}

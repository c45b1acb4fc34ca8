/*
 * Fills a task record and converts its text to and from the one-line form. "a\r\nb" is encoded as
 * "a#0b" and decoded back; an LF without a CR passes through unchanged.
 */
#include "Task.h"

#include <utility>

// Activation begins equal to Start, and members without a parameter keep their declared defaults.
// The parameters hide the members of the same name, and the strings are moved from, so a body
// added here would need this-> to reach the stored values.
TTask::TTask(std::string Name, std::string Text, TDateTime Start, TDateTime Stop,
             bool DontRemindWhenOvertime, std::string Sound, int32_t ID, int32_t CycleMode,
             int32_t Cycle_1, int32_t Cycle_2, int32_t NoWeekend, std::string Command,
             bool RunMinimized, bool MinimizeOthers, bool SendSMS, int32_t WaitForSMS,
             TDateTime Accepted, int32_t Type)
    : Name(std::move(Name)), Text(std::move(Text)), Command(std::move(Command)),
      RunMinimized(RunMinimized), MinimizeOthers(MinimizeOthers), Start(Start), Stop(Stop),
      DontRemindWhenOvertime(DontRemindWhenOvertime), Sound(std::move(Sound)), ID(ID), Type(Type),
      SendSMS(SendSMS), WaitForSMS(WaitForSMS), CycleMode(CycleMode), Cycle_1(Cycle_1),
      Cycle_2(Cycle_2), Activation(Start), Accepted(Accepted), NoWeekend(NoWeekend) {}

std::string TTask::EncodeText() const {
    std::string result;
    // CR LF and "#0" are both two bytes long, so the result has exactly this size.
    result.reserve(Text.size());
    std::string_view rest = Text;
    for (auto p = rest.find("\r\n"); p != std::string_view::npos; p = rest.find("\r\n")) {
        result.append(rest.substr(0, p));
        result.append("#0");
        rest.remove_prefix(p + 2);
    }
    result.append(rest);
    return result;
}

void TTask::DecodeText(std::string_view coded) {
    // The coded text must not be a view of this task's own Text, which is emptied before it is
    // read.
    Text.clear();
    Text.reserve(coded.size());
    for (auto p = coded.find("#0"); p != std::string_view::npos; p = coded.find("#0")) {
        Text.append(coded.substr(0, p));
        Text.append("\r\n");
        coded.remove_prefix(p + 2);
    }
    Text.append(coded);
}

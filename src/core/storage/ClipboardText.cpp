#include "ClipboardText.h"

#include "storage/RealNumber.h"
#include "storage/TaskFileFormat.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace {

// The lines of the text in order.
enum Line {
    LineID,
    LineName,
    LineText,
    LineType,
    LineNoWindow,
    LineCommand,
    LineRunMinimized,
    LineMinimizeOthers,
    LineSendSMS,
    LineWaitForSMS,
    LineStart,
    LineStop,
    LineCycleMode,
    LineCycle_1,
    LineCycle_2,
    LineNoWeekend,
    LineActivation,
    LineDontRemindWhenOvertime,
    LineSound,
    LineToHot,
    LineToHotDesc,
    LineEnded,
    LineSnoozed,
    LineAccepted,
    LineRemoved,
    LineCount
};

static_assert(TaskFileKeys.size() == LineCount);

using Values = std::array<std::string_view, LineCount>;

// Splits off the first 25 CR LF-ended lines and keeps what follows each key's "=".
// False when a line is missing or does not start with its key.
bool SplitValues(std::string_view text, Values& values, std::string_view* rest = nullptr) {
    for (size_t i = 0; i < LineCount; ++i) {
        const size_t end = text.find("\r\n");
        if (end == std::string_view::npos)
            return false;
        const std::string_view line = text.substr(0, end);
        // Line i starts with the i-th key and "=", in exactly that letter case.
        const std::string_view key = TaskFileKeys[i];
        if (!line.starts_with(key) || line.size() == key.size() || line[key.size()] != '=')
            return false;
        values[i] = line.substr(key.size() + 1);
        text.remove_prefix(end + 2);
    }
    if (rest != nullptr)
        *rest = text;
    return true;
}

// The line after the 25 that says the copied task's command is held: a copy of a task whose
// command came from a calendar must not be a way round allowing it.
constexpr std::string_view HeldLine = "CommandHeld=1\r\n";
// The line after that (or after the 25) of a task not to wake the computer for.
constexpr std::string_view NoWakeLine = "NoWake=1\r\n";

// The lines after the 25 (and the held line) that carry the task's own choices: not to wake
// the computer, and for an unanswered reminder; in any order, a line of anything else ends
// them.
void ReadTrailingChoices(std::string_view rest, TTask& task) {
    if (rest.starts_with(HeldLine))
        rest.remove_prefix(HeldLine.size());
    while (true) {
        const size_t end = rest.find("\r\n");
        if (end == std::string_view::npos)
            return;
        const std::string_view line = rest.substr(0, end);
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (line == NoWakeLine.substr(0, NoWakeLine.size() - 2))
            task.NoWake = true;
        else if (key == TaskRepeatSoundKey)
            task.RepeatSound = ReadReminderChoice(value);
        else if (key == TaskSpeakKey)
            task.Speak = ReadReminderChoice(value);
        else
            return;
        rest.remove_prefix(end + 2);
    }
}

std::string IntegerError(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

// A signed decimal in the 32-bit range with nothing around it: the value is the user's
// own text, so a blank or a hexadecimal form is an error rather than a guess.
bool ReadInteger(std::string_view text, int32_t& out, std::string& error) {
    std::string_view digits = text;
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    int32_t value = 0;
    const char* last = digits.data() + digits.size();
    const auto res = std::from_chars(digits.data(), last, value);
    if (digits.empty() || (digits[0] == '-' && digits.data() != text.data()) ||
        res.ec != std::errc() || res.ptr != last) {
        error = IntegerError(text);
        return false;
    }
    out = value;
    return true;
}

bool ReadFlag(std::string_view text, bool& out, std::string& error) {
    int32_t value = 0;
    if (!ReadInteger(text, value, error))
        return false;
    out = value != 0;
    return true;
}

bool ReadRealValue(std::string_view text, double& out, std::string& error) {
    if (!ParseReal(text, out)) {
        error = "'" + std::string(text) + "' is not a valid floating point value";
        return false;
    }
    return true;
}

} // namespace

std::string FormatClipboardTask(const TTask& task, char decimalSeparator) {
    std::string out;
    out.reserve(480 + task.Name.size() + task.Text.size() + task.Command.size() +
                task.Sound.size() + task.ToHotDesc.size());
    AppendTaskKeyLines(out, task, decimalSeparator);
    if (task.CommandHeld)
        out += HeldLine;
    if (task.NoWake)
        out += NoWakeLine;
    AppendReminderChoiceLines(out, task);
    return out;
}

bool IsClipboardTask(std::string_view text) {
    Values values;
    return SplitValues(text, values);
}

std::string CopiedTaskName(std::string_view name) {
    return "Copy: " + std::string(name);
}

bool ReadClipboardTask(std::string_view text, TTask& task, std::string& error) {
    Values v;
    std::string_view rest;
    if (!SplitValues(text, v, &rest)) {
        error = "The clipboard does not hold a task";
        return false;
    }
    // Read into a fresh record so a failure leaves the caller's task as it was.
    TTask read;
    read.Name = CopiedTaskName(v[LineName]);
    read.DecodeText(v[LineText]);
    read.Command = std::string(v[LineCommand]);
    read.CommandHeld = rest.starts_with(HeldLine);
    ReadTrailingChoices(rest, read);
    read.Sound = std::string(v[LineSound]);
    read.ToHotDesc = std::string(v[LineToHotDesc]);
    const bool ok = ReadInteger(v[LineType], read.Type, error) &&
                    ReadFlag(v[LineNoWindow], read.NoWindow, error) &&
                    ReadFlag(v[LineRunMinimized], read.RunMinimized, error) &&
                    ReadFlag(v[LineMinimizeOthers], read.MinimizeOthers, error) &&
                    ReadFlag(v[LineSendSMS], read.SendSMS, error) &&
                    ReadInteger(v[LineWaitForSMS], read.WaitForSMS, error) &&
                    ReadRealValue(v[LineStart], read.Start, error) &&
                    ReadRealValue(v[LineStop], read.Stop, error) &&
                    ReadInteger(v[LineCycleMode], read.CycleMode, error) &&
                    ReadInteger(v[LineCycle_1], read.Cycle_1, error) &&
                    ReadInteger(v[LineCycle_2], read.Cycle_2, error) &&
                    ReadInteger(v[LineNoWeekend], read.NoWeekend, error) &&
                    ReadRealValue(v[LineActivation], read.Activation, error) &&
                    ReadFlag(v[LineDontRemindWhenOvertime], read.DontRemindWhenOvertime, error) &&
                    ReadRealValue(v[LineToHot], read.ToHot, error) &&
                    ReadFlag(v[LineEnded], read.Ended, error) &&
                    ReadFlag(v[LineSnoozed], read.Snoozed, error) &&
                    ReadRealValue(v[LineAccepted], read.Accepted, error) &&
                    ReadFlag(v[LineRemoved], read.Removed, error);
    if (!ok)
        return false;
    task = std::move(read);
    return true;
}

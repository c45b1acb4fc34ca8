#include "TaskFileFormat.h"

#include "AppInfo.h"
#include "storage/RealNumber.h"
#include "storage/TextEncoding.h"
#include "task/CycleArithmetic.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <optional>
#include <thread>

namespace {

void AppendKey(std::string& out, std::string_view key) {
    out += key;
    out += '=';
}

void AppendInt(std::string& out, std::string_view key, int32_t value) {
    AppendKey(out, key);
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
    out += "\r\n";
}

void AppendBool(std::string& out, std::string_view key, bool value) {
    AppendKey(out, key);
    out += value ? "1\r\n" : "0\r\n";
}

void AppendRealLine(std::string& out, std::string_view key, double value, char separator) {
    AppendKey(out, key);
    AppendReal(out, value, separator);
    out += "\r\n";
}

// How values are written: the clipboard text takes them as they stand; the task file is
// read by the INI rules, which drop blanks around a value and one pair of enclosing quotes.
enum class ValueQuoting { None, WhereReadingWouldChangeIt };

// Encloses the value written from `start` on in double quotes when reading it by the INI
// rules would not give it back: blanks at either end, or a pair of enclosing quotes.
void QuoteWhereNeeded(std::string& out, size_t start, ValueQuoting quoting) {
    if (quoting == ValueQuoting::None || out.size() == start)
        return;
    const char first = out[start];
    const char last = out.back();
    const bool blankAtEnd = first == ' ' || first == '\t' || last == ' ' || last == '\t';
    const bool quoted = out.size() - start >= 2 && first == last && (first == '"' || first == '\'');
    if (blankAtEnd || quoted) {
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(start), '"');
        out += '"';
    }
}

// A one-line string: a line break inside it would end the value early on reading.
void AppendLine(std::string& out, std::string_view key, std::string_view value,
                ValueQuoting quoting) {
    AppendKey(out, key);
    const size_t start = out.size();
    out += value;
    for (size_t i = start; i < out.size(); ++i)
        if (out[i] == '\r' || out[i] == '\n')
            out[i] = ' ';
    QuoteWhereNeeded(out, start, quoting);
    out += "\r\n";
}

// Text on one line: CR LF, a lone CR and a lone LF all become "#0" (and so come back as
// CR LF), since the reader would take any of them for the end of the line.
void AppendText(std::string& out, std::string_view text, ValueQuoting quoting) {
    AppendKey(out, "Text");
    const size_t start = out.size();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "#0";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "#0";
        } else {
            out += c;
        }
    }
    QuoteWhereNeeded(out, start, quoting);
    out += "\r\n";
}

// The stored keys in file order.
enum Key {
    KeyID,
    KeyName,
    KeyText,
    KeyType,
    KeyNoWindow,
    KeyCommand,
    KeyRunMinimized,
    KeyMinimizeOthers,
    KeySendSMS,
    KeyWaitForSMS,
    KeyStart,
    KeyStop,
    KeyCycleMode,
    KeyCycle_1,
    KeyCycle_2,
    KeyNoWeekend,
    KeyActivation,
    KeyDontRemindWhenOvertime,
    KeySound,
    KeyToHot,
    KeyToHotDesc,
    KeyEnded,
    KeySnoozed,
    KeyAccepted,
    KeyRemoved,
    KeyCount
};

static_assert(TaskFileKeys.size() == KeyCount);
constexpr const auto& KeyNames = TaskFileKeys;

using KeyValues = std::array<std::optional<std::string_view>, KeyCount>;

// Sorts a section's entries into the key table in one pass; the first of a repeated key
// wins. Files written by the program list the keys in table order, so the key expected at
// each position is tried first.
KeyValues CollectKeys(const IniDocument::KeyList& keys) {
    KeyValues values;
    size_t expected = 0;
    for (const auto& entry : keys.Entries()) {
        size_t index = KeyCount;
        // The program writes the names as the table spells them: an exact comparison first.
        if (expected < KeyCount &&
            (entry.key == KeyNames[expected] ||
             IniDocument::EqualsIgnoringCase(entry.key, KeyNames[expected]))) {
            index = expected;
        } else {
            for (size_t k = 0; k < KeyCount; ++k)
                if (IniDocument::EqualsIgnoringCase(entry.key, KeyNames[k])) {
                    index = k;
                    break;
                }
        }
        if (index == KeyCount)
            continue; // not a key of ours
        expected = index + 1;
        if (!values[index])
            values[index] = entry.value;
    }
    return values;
}

int32_t ReadInt(std::optional<std::string_view> text, int32_t fallback) {
    int32_t value;
    return text && ParseIniInteger(*text, value) ? value : fallback;
}

bool ReadBool(std::optional<std::string_view> text) {
    return ReadInt(text, 0) != 0;
}

double ReadReal(std::optional<std::string_view> text, double fallback) {
    double value;
    return text && ParseReal(*text, value) ? value : fallback;
}

std::string ReadString(std::optional<std::string_view> text, std::string_view fallback) {
    return std::string(text.value_or(fallback));
}

} // namespace

void AppendReminderChoiceLines(std::string& out, const TTask& task) {
    if (task.RepeatSound >= 0)
        AppendBool(out, TaskRepeatSoundKey, task.RepeatSound != 0);
    if (task.Speak >= 0)
        AppendBool(out, TaskSpeakKey, task.Speak != 0);
}

int32_t ReadReminderChoice(std::string_view text) {
    // Anything but a number leaves the choice to the settings, as a missing key does.
    int32_t value;
    if (!ParseIniInteger(text, value))
        return -1;
    return value < 0 ? -1 : value != 0 ? 1 : 0;
}

namespace {

void AppendKeyLines(std::string& out, const TTask& task, char decimalSeparator,
                    ValueQuoting quoting) {
    AppendInt(out, "ID", task.ID);
    AppendLine(out, "Name", task.Name, quoting);
    AppendText(out, task.Text, quoting);
    AppendInt(out, "Type", task.Type);
    AppendBool(out, "NoWindow", task.NoWindow);
    AppendLine(out, "Command", task.Command, quoting);
    AppendBool(out, "RunMinimized", task.RunMinimized);
    AppendBool(out, "MinimizeOthers", task.MinimizeOthers);
    AppendBool(out, "SendSMS", task.SendSMS);
    AppendInt(out, "WaitForSMS", task.WaitForSMS);
    AppendRealLine(out, "Start", task.Start, decimalSeparator);
    AppendRealLine(out, "Stop", task.Stop, decimalSeparator);
    AppendInt(out, "CycleMode", task.CycleMode);
    AppendInt(out, "Cycle_1", task.Cycle_1);
    AppendInt(out, "Cycle_2", task.Cycle_2);
    AppendInt(out, "NoWeekend", task.NoWeekend);
    AppendRealLine(out, "Activation", task.Activation, decimalSeparator);
    AppendBool(out, "DontRemindWhenOvertime", task.DontRemindWhenOvertime);
    AppendLine(out, "Sound", task.Sound, quoting);
    AppendRealLine(out, "ToHot", task.ToHot, decimalSeparator);
    AppendLine(out, "ToHotDesc", task.ToHotDesc, quoting);
    AppendBool(out, "Ended", task.Ended);
    // A task held by a reminder window or the editor has a postponed activation in
    // effect; after a crash it must not be recomputed on the next start.
    AppendBool(out, "Snoozed", task.Snoozed || task.InUse);
    AppendRealLine(out, "Accepted", task.Accepted, decimalSeparator);
    AppendBool(out, "Removed", task.Removed);
}

} // namespace

void AppendTaskKeyLines(std::string& out, const TTask& task, char decimalSeparator) {
    AppendKeyLines(out, task, decimalSeparator, ValueQuoting::None);
}

void AppendTaskFileHeader(std::string& out) {
    out += "[Mindlark]\r\nVersion=";
    out += VersionText();
    out += "\r\n";
}

void AppendTaskSection(std::string& out, const TTask& task, char decimalSeparator) {
    out += "\r\n[Task ";
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, task.ID);
    out.append(buf, res.ptr);
    out += "]\r\n";
    AppendKeyLines(out, task, decimalSeparator, ValueQuoting::WhereReadingWouldChangeIt);
    // After the 25 keys: an older copy skips a key it does not know, so it still reads the
    // file (and drops the UID when it saves; the task then gets a new one in the book).
    if (!task.UID.empty())
        AppendLine(out, TaskUidKey, task.UID, ValueQuoting::WhereReadingWouldChangeIt);
    if (task.CommandHeld)
        AppendLine(out, TaskCommandHeldKey, "1", ValueQuoting::WhereReadingWouldChangeIt);
    if (task.NoWake)
        AppendLine(out, TaskNoWakeKey, "1", ValueQuoting::WhereReadingWouldChangeIt);
    AppendReminderChoiceLines(out, task);
}

std::string FormatTaskFile(const TaskList& tasks, char decimalSeparator) {
    std::string out;
    size_t estimate = 64;
    for (const auto& task : tasks)
        estimate += 480 + task->Name.size() + task->Text.size() + task->Command.size() +
                    task->Sound.size() + task->ToHotDesc.size();
    out.reserve(estimate);
    AppendTaskFileHeader(out);
    for (const auto& task : tasks)
        if (task->ID != -10)
            AppendTaskSection(out, *task, decimalSeparator);
    return out;
}

void ReadTaskKeys(const IniDocument::KeyList& keys, TTask& task) {
    const KeyValues v = CollectKeys(keys);
    task.ID = ReadInt(v[KeyID], 0);
    task.Name = ReadString(v[KeyName], "");
    task.DecodeText(v[KeyText].value_or(""));
    task.Type = ReadInt(v[KeyType], 0);
    task.NoWindow = ReadBool(v[KeyNoWindow]);
    task.Command = ReadString(v[KeyCommand], "");
    task.RunMinimized = ReadBool(v[KeyRunMinimized]);
    task.MinimizeOthers = ReadBool(v[KeyMinimizeOthers]);
    task.SendSMS = ReadBool(v[KeySendSMS]);
    task.WaitForSMS = ReadInt(v[KeyWaitForSMS], 0);
    task.Start = ReadReal(v[KeyStart], 0.0);
    task.Stop = ReadReal(v[KeyStop], 0.0);
    task.CycleMode = ReadInt(v[KeyCycleMode], 0);
    task.Cycle_1 = ReadInt(v[KeyCycle_1], -1);
    task.Cycle_2 = ReadInt(v[KeyCycle_2], 0);
    task.NoWeekend = ReadInt(v[KeyNoWeekend], -1);
    task.Activation = ReadReal(v[KeyActivation], 0.0);
    task.DontRemindWhenOvertime = ReadBool(v[KeyDontRemindWhenOvertime]);
    task.Sound = ReadString(v[KeySound], "");
    task.ToHot = ReadReal(v[KeyToHot], 1.0);
    task.ToHotDesc = ReadString(v[KeyToHotDesc], DefaultLoadedToHotDesc);
    task.Ended = ReadBool(v[KeyEnded]);
    task.Snoozed = ReadBool(v[KeySnoozed]);
    task.Accepted = ReadReal(v[KeyAccepted], -1.0);
    task.Removed = ReadBool(v[KeyRemoved]);
    std::optional<std::string_view> uid;
    for (const auto& entry : keys.Entries()) {
        if (!uid && IniDocument::EqualsIgnoringCase(entry.key, TaskUidKey))
            uid = entry.value;
        else if (IniDocument::EqualsIgnoringCase(entry.key, TaskCommandHeldKey))
            task.CommandHeld = ReadBool(entry.value);
        else if (IniDocument::EqualsIgnoringCase(entry.key, TaskNoWakeKey))
            task.NoWake = ReadBool(entry.value);
        else if (IniDocument::EqualsIgnoringCase(entry.key, TaskRepeatSoundKey))
            task.RepeatSound = ReadReminderChoice(entry.value);
        else if (IniDocument::EqualsIgnoringCase(entry.key, TaskSpeakKey))
            task.Speak = ReadReminderChoice(entry.value);
    }
    if (uid && !uid->empty())
        task.UID = std::string(*uid);
}

namespace {

// The tasks of one stretch of the file; only the stretch at the file's start can hold the
// header.
TaskList ParseSections(std::string_view text, bool atFileStart) {
    TaskList tasks;
    IniDocument ini(text);
    bool first = atFileStart;
    while (ini.NextSection()) {
        // Only a real header is skipped: a file that starts with a task keeps it.
        if (first && IniDocument::EqualsIgnoringCase(ini.SectionName(), "Mindlark")) {
            first = false;
            continue;
        }
        first = false;
        auto task = std::make_unique<TTask>();
        ReadTaskKeys(ini.Keys(), *task);
        tasks.push_back(std::move(task));
    }
    return tasks;
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The offset of the line that starts the file's first section; npos when there is none.
size_t FirstSectionStart(std::string_view text) {
    IniDocument ini(text.substr(0, text.find_first_of("\r\n")));
    if (ini.NextSection())
        return 0;
    return IniDocument::SectionStartAfter(text, 0);
}

} // namespace

TaskList ParseTaskFile(std::string_view fileBytes) {
    // Most of the time goes into building the records, which two cores do side by side.
    constexpr size_t ParallelFrom = 4 << 20;
    return ParseTaskFile(
        fileBytes, std::thread::hardware_concurrency() > 1 ? ParallelFrom : std::string_view::npos);
}

TaskList ParseTaskFile(std::string_view fileBytes, size_t splitFrom) {
    std::string_view text = fileBytes;
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());

    // A big file reads in two halves at once, split at a section start. The first section
    // of the file, which alone can be the header, stays in the first half however far in
    // it lies.
    size_t split = std::string_view::npos;
    if (text.size() >= splitFrom) {
        const size_t first = FirstSectionStart(text);
        if (first != std::string_view::npos)
            split = IniDocument::SectionStartAfter(text, std::max(text.size() / 2, first + 1));
    }
    TaskList tasks;
    if (split == std::string_view::npos) {
        std::string decoded;
        if (!IsValidUtf8(text)) {
            decoded = Windows1250ToUtf8(fileBytes);
            text = decoded;
        }
        tasks = ParseSections(text, true);
    } else {
        // Each half checks its own bytes: the split follows a line feed, so it cuts no UTF-8
        // sequence, and the text is UTF-8 when both halves are.
        const std::string_view firstHalf = text.substr(0, split);
        const std::string_view secondHalf = text.substr(split);
        TaskList second;
        bool secondValid = false;
        std::thread worker([&] {
            secondValid = IsValidUtf8(secondHalf);
            if (secondValid)
                second = ParseSections(secondHalf, false);
        });
        const bool firstValid = IsValidUtf8(firstHalf);
        if (firstValid)
            tasks = ParseSections(firstHalf, true);
        worker.join();
        // A file of an older copy: all of it is read as Windows-1250.
        if (!firstValid || !secondValid)
            return ParseTaskFile(Windows1250ToUtf8(fileBytes), splitFrom);
        tasks.reserve(tasks.size() + second.size());
        for (auto& task : second)
            tasks.push_back(std::move(task));
    }
    for (size_t i = 0; i < tasks.size(); ++i)
        tasks[i]->ID = static_cast<int32_t>(i);
    return tasks;
}

namespace {

void PrepareLoaded(TTask& task, TDateTime now) {
    if (task.Removed || task.Snoozed)
        return;
    ComputeActivation(task, now);
    if (task.Accepted != -1.0 && task.Accepted < task.Activation)
        task.Activation = task.Accepted;
}

} // namespace

void PrepareLoadedTasks(TaskList& tasks, TDateTime now) {
    // A long list is prepared in two halves at once; each task on its own.
    constexpr size_t ParallelFrom = 20'000;
    const size_t split = tasks.size() >= ParallelFrom && std::thread::hardware_concurrency() > 1
                             ? tasks.size() / 2
                             : tasks.size();
    std::thread worker;
    if (split < tasks.size())
        worker = std::thread([&] {
            for (size_t i = split; i < tasks.size(); ++i)
                PrepareLoaded(*tasks[i], now);
        });
    for (size_t i = 0; i < split; ++i)
        PrepareLoaded(*tasks[i], now);
    if (worker.joinable())
        worker.join();
}

/*
 * Turns typed values into a finished task record, or into one line saying why they were refused.
 * MakeNewTask checks the name, the text, the repeat and the lead time in that order and returns at
 * the first refusal with only Error set. The TTask is filled after all checks have passed, so a
 * caller never gets a half-made one. ReadMomentText stands apart from this path: MakeNewTask takes
 * its start as a ready TDateTime and does not check it.
 */
#include "NewTask.h"

#include "ActivationToConfirm.h"
#include "EditorRules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Exactly `length` digits from `at`; nothing when they are not all digits.
std::optional<int> Digits(std::string_view text, size_t at, size_t length) {
    // No overflow test is needed because the callers here ask for at most four digits; nine is the
    // most a 32-bit int is sure to hold.
    int value = 0;
    for (size_t i = at; i < at + length; ++i) {
        // The bound is tested before the character, so a text that ends early gives nothing
        // instead of a read past its end.
        if (i >= text.size() || !IsAsciiDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

// C0 controls, DEL and the C1 controls (C2 80 to C2 9F in UTF-8), except those allowed.
bool HasControl(std::string_view text, std::string_view allowed) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the cast, a platform with signed char would see UTF-8 bytes from 0x80 up as
        // negative and take them for controls below 0x20.
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 || c == 0x7F) && allowed.find(static_cast<char>(c)) == std::string_view::npos)
            return true;
        // C2 alone is just a UTF-8 lead byte, so the second byte decides: C2 85 is a control, C2
        // A0 (no-break space) passes.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

// Every line break (LF or CR LF) as CR LF, as the editor's text box stores them; nothing
// for a CR on its own, which would read back as something else than was given.
std::optional<std::string> CrLfLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                return std::nullopt;
            // The CR of a pair is dropped here and the LF of the next round writes both
            // characters, so "a\nb" and "a\r\nb" give the same result and no CR is doubled.
            continue;
        }
        if (text[i] == '\n')
            out += "\r\n";
        else
            out += text[i];
    }
    return out;
}

} // namespace

std::optional<TDateTime> ReadMomentText(std::string_view text) {
    if (text.size() != 16 && text.size() != 19)
        return std::nullopt;
    // The length test above makes these fixed positions valid; position 16 exists only in the
    // 19-character form.
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        (text.size() == 19 && text[16] != ':'))
        return std::nullopt;
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2);
    const auto minute = Digits(text, 14, 2);
    const auto second = text.size() == 19 ? Digits(text, 17, 2) : std::optional<int>(0);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    // The month's range is tested before DaysInMonth is called, so that function gets only months
    // 1 to 12. 2023-02-29 is refused here because 29 is above 28.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month) ||
        *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    return EncodeDateTime(*year, *month, *day, *hour, *minute, *second);
}

std::optional<TCycleValues> ReadRepeatText(std::string_view text) {
    // Only the first blank splits the text. A second one stays at the front of the unit, which
    // then matches no word.
    const size_t blank = text.find(' ');
    if (blank == std::string_view::npos || blank == 0)
        return std::nullopt;
    const std::string_view count = text.substr(0, blank);
    const std::string_view unit = text.substr(blank + 1);
    if (!std::all_of(count.begin(), count.end(), IsAsciiDigit))
        return std::nullopt;
    int64_t n = 0;
    for (const char digit : count) {
        n = n * 10 + (digit - '0');
        // Testing after each digit keeps n within 32 bits before the next multiplication, so a
        // count of any length is refused without overflowing the 64-bit value.
        if (n > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    // The count holds digits only, so this refuses zero, as in "0 days".
    if (n < 1)
        return std::nullopt;
    for (size_t index = 0; index < CycleUnitEntries.size(); ++index) {
        // "minute(s)": the word is what stands before the bracket; its plural adds the "s".
        const std::string_view entry = CycleUnitEntries[index];
        // An entry without a bracket would be taken whole, since find then gives npos and substr
        // runs to the end.
        const std::string_view singular = entry.substr(0, entry.find('('));
        const std::string plural = std::string(singular) + 's';
        if (EqualIgnoringAsciiCase(unit, singular) || EqualIgnoringAsciiCase(unit, plural)) {
            TCycleValues values;
            values.CycleMode = 1;
            // The position in CycleUnitEntries is the stored unit code, so reordering that table
            // would change the meaning of stored rules. For "15 minutes" Cycle2 becomes 15 and
            // Cycle1 the position of "minute(s)".
            values.Cycle1 = static_cast<int32_t>(index);
            values.Cycle2 = static_cast<int32_t>(n);
            values.NoWeekend = -1;
            return values;
        }
    }
    return std::nullopt;
}

TNewTask MakeNewTask(const TNewTaskRequest& request, TDateTime now) {
    TNewTask result;
    if (request.Name.empty()) {
        result.Error = "the task needs a name";
        return result;
    }
    // Nothing is allowed here, so a tab or a line break in the name is refused as well.
    if (HasControl(request.Name, {})) {
        result.Error = "the name must be one line without control characters";
        return result;
    }
    // CR passes this test because it may belong to a CR LF pair; CrLfLines below refuses the ones
    // that stand alone.
    if (HasControl(request.Text, "\r\n\t")) {
        result.Error = "the text must not hold control characters other than line breaks and tabs";
        return result;
    }
    const std::optional<std::string> text = CrLfLines(request.Text);
    if (!text) {
        result.Error = "the text must not hold a carriage return on its own";
        return result;
    }

    // Stays empty when no repeat is asked for, and the task then keeps the TTask defaults, with
    // CycleMode 0.
    std::optional<TCycleValues> cycle;
    if (!request.Repeat.empty()) {
        cycle = ReadRepeatText(request.Repeat);
        if (!cycle) {
            result.Error = "cannot read the repeat '" + request.Repeat +
                           "': expected a count from 1 and minutes, hours, days, weeks, months "
                           "or years, e.g. \"15 minutes\"";
            return result;
        }
    }
    const THotLeadTime hot = ReadHotLeadTime(request.Hot);
    // Tested before the general refusal because this status has its own message, which quotes the
    // count.
    if (hot.Result == THotLeadTime::Status::NotANumber) {
        result.Error = "'" + hot.Count + "' is not a valid integer value";
        return result;
    }
    if (hot.Result != THotLeadTime::Status::Ok) {
        result.Error = "I don't know when to show task as Hot...";
        return result;
    }

    TTask task;
    task.Name = request.Name;
    task.Text = *text;
    task.Start = request.Start;
    task.Stop = 0.0;
    task.Sound = NewTaskSound;
    task.ToHot = hot.ToHot;
    task.ToHotDesc = hot.ToHotDesc;
    if (cycle) {
        task.CycleMode = cycle->CycleMode;
        task.Cycle_1 = cycle->Cycle1;
        task.Cycle_2 = cycle->Cycle2;
        task.NoWeekend = cycle->NoWeekend;
    }
    // Replaces the TTask default of -1.0, which would mean no confirmation. ScheduleFromStart gets
    // only the record and the time, so the start, the cycle and this marker are filled in first.
    task.Accepted = NewTaskConfirmMarker;
    ScheduleFromStart(task, now);
    result.Task = std::move(task);
    return result;
}

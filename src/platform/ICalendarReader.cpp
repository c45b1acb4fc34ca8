/*
 * Turns raw calendar bytes into whole VCALENDAR texts that libical can parse, or into one refusal
 * with a line number. The bytes are first joined into logical lines, then a single pass checks
 * each line against a stack of open components and copies it, repaired where needed, to a buffer.
 * The buffer moves to the result when its outermost component closes. Notes collect what was
 * changed on the way, and a refusal discards both calendars and notes, so a caller gets either the
 * complete stream or nothing but the fault.
 */
#include "ICalendarReader.h"

#include "ICalendarLines.h"

#include <libical/ical.h>

#include <cctype>
#include <string_view>

using ICalendarLines::Upper;

namespace {

constexpr size_t MaxDepth = 64;

// The cast matters: isalnum is undefined for a negative char, which is what a byte of UTF-8 text
// can be.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
}

// Text that libical cannot parse comes back as the null time; the second check catches fields that
// parse but are out of range.
bool ValidTimeValue(const std::string& value) {
    const icaltimetype t = icaltime_from_string(value.c_str());
    return !icaltime_is_null_time(t) && icaltime_is_valid_time(t);
}

// "20210527Z": a date that some programs write with the 'Z' of a UTC time.
bool IsDateWithZ(std::string_view value) {
    // Only the shape is tested here. Whether the eight digits make a real date is left to
    // ValidTimeValue, once the 'Z' is gone.
    if (value.size() != 9 || (value[8] != 'Z' && value[8] != 'z'))
        return false;
    for (size_t i = 0; i < 8; ++i)
        if (!std::isdigit(static_cast<unsigned char>(value[i])))
            return false;
    return true;
}

bool IsTimeProperty(const std::string& name) {
    return name == "DTSTART" || name == "DTEND" || name == "DUE" || name == "EXDATE" ||
           name == "RDATE" || name == "RECURRENCE-ID";
}

// The value of a rule part, "" when the rule has none.
std::string RulePart(const std::string& rule, std::string_view part) {
    const std::string upper = Upper(rule);
    size_t from = 0;
    while (from < upper.size()) {
        size_t semi = upper.find(';', from);
        if (semi == std::string::npos)
            semi = upper.size();
        const std::string_view item(upper.data() + from, semi - from);
        if (item.size() > part.size() && item.substr(0, part.size()) == part &&
            item[part.size()] == '=')
            return std::string(item.substr(part.size() + 1));
        from = semi + 1;
    }
    return {};
}

// One unfolded line with the number of its first physical line; a fault in a continuation is
// therefore reported where the property begins.
struct Logical {
    int line;
    std::string text;
};

std::vector<Logical> LogicalLines(const QByteArray& text, int& faultLine) {
    std::vector<Logical> lines;
    int number = 0;
    qsizetype pos = 0;
    faultLine = 0;
    while (pos < text.size()) {
        qsizetype end = text.indexOf('\n', pos);
        if (end < 0)
            end = text.size();
        std::string_view physical(text.constData() + pos, static_cast<size_t>(end - pos));
        pos = end + 1;
        ++number;
        if (!physical.empty() && physical.back() == '\r')
            physical.remove_suffix(1);
        if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t')) {
            if (lines.empty()) {
                faultLine = number;
                return lines;
            }
            lines.back().text.append(physical.substr(1));
        } else if (!physical.empty()) {
            lines.push_back({number, std::string(physical)});
        }
    }
    return lines;
}

// libical looks for the end of a line afresh for every piece of it it reads, so a line of
// megabytes would take it quadratic time: long lines go to it folded.
void AppendFolded(std::string& out, const std::string& line) {
    constexpr size_t Piece = 900;
    for (size_t from = 0; from < line.size(); from += Piece) {
        if (from > 0)
            out += ' ';
        // A line of 2000 bytes goes out as 900, 900 and 200. A cut may fall inside a multi-byte
        // character; unfolding puts its bytes together again.
        out.append(line, from, Piece);
        out += "\r\n";
    }
}

} // namespace

TCalendarStream ReadCalendarStream(const QByteArray& text) {
    TCalendarStream result;
    auto refuse = [&](int line, std::string why) {
        result.Ok = false;
        result.ErrorLine = line;
        result.Error = std::move(why);
        result.Calendars.clear();
        result.Notes.clear();
        return result;
    };
    int foldFault = 0;
    const std::vector<Logical> lines = LogicalLines(text, foldFault);
    // Tested before the empty check, because a fold fault also leaves `lines` empty and would be
    // reported as an empty file.
    if (foldFault)
        return refuse(foldFault, "a folded line with no line before it");
    if (lines.empty())
        return refuse(1, "the file is empty");

    // Names of the components now open, innermost last, in upper case; empty between top-level
    // components.
    std::vector<std::string> open;
    std::string out;
    bool wrapper = false; // `out` is a VCALENDAR made around components without one
    // Where the current VTIMEZONE begins in `out`, npos outside one. It also tells whether an
    // RRULE belongs to a zone.
    size_t zoneFrom = std::string::npos;
    std::string zoneFault;
    // Bare components in a row share one wrapper, which ends only when a real VCALENDAR begins or
    // the input runs out.
    auto closeWrapper = [&] {
        if (!wrapper)
            return;
        out += "END:VCALENDAR\r\n";
        result.Calendars.push_back(std::move(out));
        out.clear();
        wrapper = false;
    };
    for (const auto& [line, content] : lines) {
        size_t i = 0;
        while (i < content.size() && IsNameChar(content[i]))
            ++i;
        if (i == 0)
            return refuse(line, "expected a property name");
        const std::string name = Upper(std::string_view(content).substr(0, i));
        bool quoted = false;
        // A ':' inside quotes belongs to a parameter, as in TZID="a:b", and does not start the
        // value. An unclosed quote runs to the end of the line and is refused below.
        while (i < content.size() && (quoted || content[i] != ':')) {
            if (content[i] == '"')
                quoted = !quoted;
            ++i;
        }
        if (i == content.size())
            return refuse(line, "'" + name + "' has no ':' before its value");
        const std::string_view params(content.data() + name.size(), i - name.size());
        std::string value = content.substr(i + 1);
        if (name == "BEGIN") {
            const std::string component = Upper(value);
            if (open.empty()) {
                if (component == "VCALENDAR") {
                    closeWrapper();
                } else if (component == "VEVENT" || component == "VTODO" ||
                           component == "VJOURNAL" || component == "VTIMEZONE") {
                    if (!wrapper) {
                        out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//wrapped//EN\r\n";
                        wrapper = true;
                        result.Notes.push_back("line " + std::to_string(line) + ": a " + component +
                                               " without a VCALENDAR around it, read as one");
                    }
                } else {
                    return refuse(line, line == lines.front().line
                                            ? "the file does not start with BEGIN:VCALENDAR"
                                            : "BEGIN:" + value + " outside a VCALENDAR");
                }
            }
            // Calendars nest three deep (VCALENDAR, VEVENT, VALARM); libical frees a tree
            // by recursion, so a file nested without end would exhaust the stack.
            if (open.size() >= MaxDepth)
                return refuse(line,
                              "components nested more than " + std::to_string(MaxDepth) + " deep");
            if (component == "VTIMEZONE") {
                // Taken before the BEGIN line is appended, so that cutting `out` back to here
                // removes the zone whole.
                zoneFrom = out.size();
                zoneFault.clear();
            }
            open.push_back(component);
        } else if (name == "END") {
            if (open.empty() || open.back() != Upper(value))
                return refuse(
                    line, "END:" + value + " does not close " +
                              (open.empty() ? std::string("anything") : "BEGIN:" + open.back()));
            open.pop_back();
        } else if (open.empty()) {
            return refuse(line, line == lines.front().line
                                    ? "the file does not start with BEGIN:VCALENDAR"
                                    : "content after END:VCALENDAR");
        } else if (name == "RRULE") {
            if (icalrecurrencetype_from_string(value.c_str()).freq == ICAL_NO_RECURRENCE)
                return refuse(line, "cannot read the rule '" + value + "'");
            // A zone changes its offset at most a few times a year; a zone rule that repeats
            // more often is absurd, and libical would expand it for ages.
            if (zoneFrom != std::string::npos && zoneFault.empty() &&
                RulePart(value, "FREQ") != "YEARLY")
                zoneFault = "line " + std::to_string(line) +
                            ": a zone whose rule is FREQ=" + RulePart(value, "FREQ") +
                            " was left out; its times are read as local times";
        } else if (IsTimeProperty(name) &&
                   Upper(params).find("VALUE=PERIOD") == std::string::npos) {
            std::string fixed;
            size_t from = 0;
            // The `<=` lets an empty value or a trailing comma yield an empty item, which is
            // refused like any other unreadable time. "20210527Z,20210528" becomes
            // "20210527,20210528" with one note.
            while (from <= value.size()) {
                size_t comma = value.find(',', from);
                if (comma == std::string::npos)
                    comma = value.size();
                std::string item = value.substr(from, comma - from);
                if (IsDateWithZ(item)) {
                    result.Notes.push_back("line " + std::to_string(line) + ": the date '" + item +
                                           "' of " + name + " was read without its 'Z'");
                    item.pop_back();
                }
                if (!ValidTimeValue(item))
                    return refuse(line, "cannot read the time '" + value + "' of " + name);
                fixed += (fixed.empty() ? "" : ",") + item;
                from = comma + 1;
            }
            value = std::move(fixed);
        }
        // Name and parameters are copied as the file spells them; only the value may have been
        // rewritten above.
        AppendFolded(out, content.substr(0, name.size() + params.size()) + ':' + value);
        // Runs after the END line is appended, so the cut takes that line too. Resetting
        // `zoneFrom` keeps the rules of later events from being judged as zone rules.
        if (name == "END" && Upper(value) == "VTIMEZONE") {
            if (!zoneFault.empty()) {
                out.resize(zoneFrom);
                result.Notes.push_back(zoneFault);
            }
            zoneFrom = std::string::npos;
        }
        // The end of a bare component empties the stack as well, but its wrapper stays open for
        // the next one.
        if (name == "END" && open.empty() && !wrapper) {
            result.Calendars.push_back(std::move(out));
            out.clear();
        }
    }
    if (!open.empty())
        return refuse(lines.back().line, "BEGIN:" + open.back() + " is never closed");
    closeWrapper();
    // Set only here, once every line has passed and nothing is left open.
    result.Ok = true;
    return result;
}

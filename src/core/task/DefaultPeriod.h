#pragma once

#include <string>
#include <string_view>

// What the settings dialog makes of the text typed into its "default task period" box.
struct TDefaultPeriod {
    enum class Status {
        Ok,           // Text holds the period to show and Stored what to keep
        Unrecognized, // warn the user; Text is the "no period" item, Stored ""
        NotANumber,   // the count is not a 32-bit whole number: report it, store nothing
    };
    Status Result = Status::Ok;
    // The text the box shows afterwards ("3 weeks" for "3 w").
    std::string Text;
    // What DefTaskPeriod gets: "" for the "no period" item.
    std::string Stored;
    // The text read as the count (for the NotANumber message).
    std::string Count;
};

// Normalises `text`, trimmed of surrounding blanks, against the box's first item
// `noPeriod` ("· uncontinous ·"). Empty text or the first item itself give the first item.
// Otherwise the text needs a blank; the count is the text before the first blank when the
// text starts with a digit, else 0; the letter right after the blank picks the unit in
// either case (d day, w week, m month, y year) and a count above 1 adds an "s".
TDefaultPeriod NormalizeDefaultPeriod(std::string_view text, std::string_view noPeriod);

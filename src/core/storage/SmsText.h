#pragma once

#include <string>
#include <string_view>

// The body of an SMS: the lines of `text` joined by "+" (each CR LF becomes "+") and the
// Polish letters written as their plain letters (Ł → L, ó → o, ...), which every phone
// shows. Everything else, other non-ASCII letters included, stays as it is.
std::string SmsText(std::string_view text);

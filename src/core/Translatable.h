#pragma once

#include <functional>
#include <string>

// Marks an English text of core that a window shows in the user's language. Core knows no Qt,
// so the text stays English here; the window that shows it translates it with
// QCoreApplication::translate(context, text). The translation build tells lupdate to read this
// macro as QT_TRANSLATE_NOOP, so the text lands in the translation files.
#define MINDLARK_TEXT(context, text) text

// Gives the text a window shows for one of core's English texts, by its context (the context and
// text that MINDLARK_TEXT marks). An empty function keeps the English text: the command line
// and the files stay English.
using TextTranslation = std::function<std::string(const char* context, const char* text)>;

// The marked text through `translate`, or as it stands without one.
inline std::string Translate(const TextTranslation& translate, const char* context,
                             const char* text) {
    return translate ? translate(context, text) : std::string(text);
}

#pragma once

// Marks an English text of core that a window shows in the user's language. Core knows no Qt,
// so the text stays English here; the window that shows it translates it with
// QCoreApplication::translate(context, text). The translation build tells lupdate to read this
// macro as QT_TRANSLATE_NOOP, so the text lands in the translation files.
#define MINDLARK_TEXT(context, text) text
